#include "platforms/window/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <poll.h>

#include "console/Console.h"
#include "platforms/window/SdlClock.h"
#include "platforms/window/SdlDisplay.h"
#include "platforms/window/SdlKeys.h"
#include "platforms/window/SdlWindow.h"
#include "shell/ShellSession.h"

namespace zaldor {

namespace {

// While the program draws, window events and keys are fetched at most this often.
constexpr Nanos drawingFetchPeriod = oneMillisecond;
// While it waits, SDL fetches them at least this often, whatever the connection shows
// (events that the window system library has already read)...
constexpr Nanos quietFetchPeriod = 250 * oneMillisecond;
// ...and this often for a while after a key, whose text an input method may send later.
constexpr Nanos typingFetchPeriod = 50 * oneMillisecond;
constexpr Nanos typingSpan = 500 * oneMillisecond;

}  // namespace

SdlInput::SdlInput(SdlWindow& window, SdlDisplay& display) : window_(window), display_(display) {}

int SdlInput::connection() const { return window_.connection(); }

bool SdlInput::fetchNeeded() const { return display_.lastShown() >= lastFetch_; }

Nanos SdlInput::nextQuietFetch() const {
    return lastFetch_ + (lastFetch_ - lastKeyEvent_ < typingSpan ? typingFetchPeriod : quietFetchPeriod);
}

void SdlInput::deliver(KeyPress key) {
    display_.restartBlink(monotonicNanos());
    keys_->push(key);
}

void SdlInput::handle(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT) lastKeyEvent_ = monotonicNanos();
    switch (event.type) {
    case SDL_QUIT:
        throw ProgramExit{0};
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            throw ProgramExit{0};
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            display_.windowChanged();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN: {
        const KeyDown down = translateKeyDown(event.key.keysym.sym, event.key.keysym.mod);
        if (down.effect == KeyEffect::ToggleFullscreen) {
            if (!event.key.repeat) fullscreenPresses_.press();
            break;
        }
        if (shell_) {
            // The interpreter's terminal takes every key but the window's own.
            lastKeyModifiers_ = event.key.keysym.mod;
            if (typeIntoTerminal(shell_->terminal(), event.key.keysym.sym, event.key.keysym.mod))
                display_.restartBlink(monotonicNanos());
            break;
        }
        switch (down.effect) {
        case KeyEffect::Queue:
            deliver(down.key);
            break;
        case KeyEffect::Press:
            // A held Shift, Ctrl or Alt counts once.
            if (!(event.key.repeat && isModifierKey(event.key.keysym.sym))) keys_->noteModifierPress();
            break;
        case KeyEffect::ToggleFullscreen:
        case KeyEffect::None:
            break;
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (shell_) {
            // The terminal speaks UTF-8, as the text input comes.
            shell_->terminal().typeText(event.text.text, (lastKeyModifiers_ & KMOD_LALT) != 0);
            display_.restartBlink(monotonicNanos());
            break;
        }
        for (std::uint8_t code : textToCp437(event.text.text)) deliver(KeyPress::character(code));
        break;
    default:
        break;
    }
}

void SdlInput::switchIfPressed() {
    if (!fullscreenPresses_.take()) return;
    window_.toggleFullscreen();
    display_.windowChanged();
}

void SdlInput::handleFetched() {
    if (!keys_ || !window_.isOpen()) return;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
    switchIfPressed();
}

void SdlInput::fetch() {
    if (!keys_ || !window_.isOpen()) return;
    SDL_PumpEvents();
    lastFetch_ = monotonicNanos();
    handleFetched();
}

void SdlInput::fetchIfDue(Nanos at) {
    // Not before the first picture: handling the window's first events (its mapping, the
    // focus) takes SDL several round trips to the window system, and the picture goes first.
    if (display_.lastShown() == 0) return;
    if (at - lastFetch_ >= drawingFetchPeriod) fetch();
}

void SdlInput::sleep(std::optional<int> milliseconds) {
    if (!keys_ || !window_.isOpen()) return;
    const Nanos t = monotonicNanos();
    const int fd = connection();
    if (milliseconds && fd >= 0 && !fetchNeeded() && t < nextQuietFetch()) {
        // A short sleep on the window system's connection costs next to nothing; SDL's own
        // wait fetches events several times over, too much for the menu's poll loop.
        const int timeout = std::min(*milliseconds, sleepMilliseconds(nextQuietFetch() - t));
        pollfd watched{fd, POLLIN, 0};
        // Something to read, or a signal (SDL turns SIGINT and SIGTERM into SDL_QUIT).
        if (::poll(&watched, 1, timeout) != 0) fetch();
        return;
    }
    SDL_Event event;
    const int got = milliseconds ? SDL_WaitEventTimeout(&event, *milliseconds) : SDL_WaitEvent(&event);
    lastFetch_ = monotonicNanos();
    if (got) handle(event);
    // The rest of the batch before a switch that the event may call for.
    handleFetched();
}

}  // namespace zaldor
