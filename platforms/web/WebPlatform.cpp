/*
 * Runs the program's waits on top of the browser's own loop. sleepUntil() is where they meet: it
 * brings the tones up to date, shows the picture, then sleeps. The key callbacks fill the key
 * queue and wake that sleep, and the waiting loops test their own condition again after each one.
 * tones_ exists only from attached() to detaching(), and the music methods use it unchecked, so
 * they must be called between the two.
 */
#include "platforms/web/WebPlatform.h"

#include <algorithm>

#include "console/Deadline.h"
#include "console/KeyCodes.h"
#include "platforms/web/ShellNotice.h"

namespace zaldor {

void WebPlatform::attached() { tones_.emplace(music(), static_cast<ToneSink&>(*this), now()); }

// The page's audio plays what was sent to it on its own; only the scheduler reads the queue.
void WebPlatform::detaching() { tones_.reset(); }

void WebPlatform::show() {
    if (!isAttached()) return;
    if (picture_.update(screen()))
        browser::showPicture(picture_.rgba().data(), picture_.width(), picture_.height());
    std::optional<CursorMark> cursor;
    if (cursor_) cursor = WebPicture::cursorOf(screen());
    // cursorKnown_ is false until the first call, so the page is told once even if there is no
    // cursor.
    if (!cursorKnown_ || cursor != cursorShown_) {
        browser::showCursor(cursor ? &*cursor : nullptr);
        cursorShown_ = cursor;
        cursorKnown_ = true;
    }
}

void WebPlatform::present(bool) {
    // The browser shows the canvas only when the program sleeps; until then the picture
    // waits, and is put on the canvas before the next sleep.
    tones_->advance(now());
}

void WebPlatform::sleepUntil(std::optional<Nanos> deadline) {
    const Nanos t = now();
    tones_->advance(t);
    show();
    std::optional<Nanos> wake = deadline;
    if (std::optional<Nanos> music = tones_->nextChange()) earliest(wake, *music);
    if (!wake) {
        browser::sleep(-1);
    } else {
        // Nanoseconds to milliseconds: a wake 2,500,000 ns ahead sleeps 2.5 ms, and one already
        // past gives 0, not a negative number, which would be taken for the -1 of a sleep without
        // a deadline.
        browser::sleep(static_cast<double>(std::max<Nanos>(0, *wake - t)) / 1e6);
    }
    tones_->advance(now());
}

void WebPlatform::waitForInput(WaitKind kind, std::optional<Nanos> deadline) {
    cursor_ = kind == WaitKind::Line;
    waitKind_ = kind;
    // The wait ends when the press count moves, not when a key is queued, so that Shift alone can
    // end a pause.
    const std::uint64_t presses = keys().pressCount();
    if (keys().empty()) {
        show();
        browser::waiting(static_cast<int>(kind));
    }
    while (keys().pressCount() == presses && !(deadline && now() >= *deadline)) sleepUntil(deadline);
    cursor_ = false;
    waitKind_.reset();
}

void WebPlatform::startMusic() { tones_->start(now()); }

void WebPlatform::waitForMusic() {
    tones_->advance(now());
    // With nothing playing there is no change to wait for, so the music is started and the call
    // returns without sleeping.
    if (!tones_->playing()) {
        startMusic();
        return;
    }
    sleepUntil(std::nullopt);
}

void WebPlatform::stopMusic() { tones_->stop(now()); }

void WebPlatform::runShell(ScreenModel& screen) {
    const ShellNotice notice(screen);
    // Keys typed earlier would otherwise dismiss the notice at once.
    keys().clear();
    show();
    browser::waiting(static_cast<int>(WaitKind::Key));
    waitKind_ = WaitKind::Key;
    while (!keys().pop()) sleepUntil(std::nullopt);
    waitKind_.reset();
}

void WebPlatform::shutdown() {
    // detaching() may already have dropped the scheduler.
    if (tones_) tones_->stop(now());
    cursor_ = false;
    show();
    ended_ = true;
}

bool WebPlatform::keyDown(std::string_view key, WebModifiers modifiers) {
    // Answering false leaves the browser its own use of the key once the program has ended.
    if (ended_ || !isAttached()) return false;
    const WebKeyDown down = translateWebKey(key, modifiers);
    switch (down.effect) {
    case WebKeyEffect::None: break;
    case WebKeyEffect::Queue:
        for (KeyPress k : down.keys) keys().push(k);
        browser::wake();
        break;
    case WebKeyEffect::Press:
        keys().noteModifierPress();
        browser::wake();
        break;
    case WebKeyEffect::ToggleFullscreen: toggleFullscreen(); break;
    }
    return down.preventDefault;
}

void WebPlatform::typed(std::string_view text) {
    if (ended_ || !isAttached()) return;
    const std::vector<KeyPress> typedKeys = translateWebText(text);
    if (typedKeys.empty()) return;
    for (KeyPress k : typedKeys) keys().push(k);
    browser::wake();
}

void WebPlatform::tapped() {
    if (ended_ || !isAttached() || !waitKind_ || *waitKind_ == WaitKind::Line) return;
    keys().push(KeyPress::character(keys::Enter));
    browser::wake();
}

}  // namespace zaldor
