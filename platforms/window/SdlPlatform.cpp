#include "platforms/window/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "console/Console.h"
#include "console/Deadline.h"
#include "console/SystemClock.h"
#include "platforms/window/SdlClock.h"
#include "platforms/window/SdlDisplay.h"
#include "platforms/window/SdlInput.h"
#include "platforms/window/SdlShellLoop.h"
#include "shell/Interpreter.h"
#include "shell/ShellSession.h"

namespace zaldor {

namespace {

// The longest that pollKey waits for a key when the queue is empty and the program drew
// since its last poll (a loop that polls and draws keeps its pace)...
constexpr Nanos pollWait = 2 * oneMillisecond;
// ...and in an idle poll: the program waits, and sleeps until an input event or something
// due, at the latest after this long.
constexpr Nanos idlePollWait = 250 * oneMillisecond;
// The terminal type that the command interpreter is told; its terminal speaks it.
constexpr const char* shellTerminalType = "xterm";

}  // namespace

SdlPlatform::SdlPlatform(const WindowSettings& settings)
    : window_(std::make_unique<SdlWindow>(settings)),
      display_(std::make_unique<SdlDisplay>(window_->handle(), settings.wholeMultiples, window_->refreshPeriod(),
                                            window_->blackUntilShown())),
      input_(std::make_unique<SdlInput>(*window_, *display_)) {
    openTones(!settings.mute);
}

SdlPlatform::~SdlPlatform() { shutdown(); }

void SdlPlatform::attached() {
    display_->setScreen(&screen());
    input_->attach(keys());
}

void SdlPlatform::detaching() {
    TonePlatform::detaching();
    input_->detach();
    display_->setScreen(nullptr);
}

void SdlPlatform::shutdown() {
    closeTones();
    if (display_) display_->release();
    if (window_) window_->close();
}

// --- Clocks ----------------------------------------------------------------------------

Nanos SdlPlatform::now() { return monotonicNanos(); }

TimeOfDay SdlPlatform::timeOfDay() { return localTimeOfDay(); }

// --- The picture and the waits ------------------------------------------------------------

void SdlPlatform::present(bool waiting) {
    if (!isOpen()) return;
    // Before a wait the wait itself shows the picture (with the line editor's cursor when
    // it is the line editor that waits).
    if (waiting) return;
    const Nanos t = now();
    display_->drawing(t);
    input_->fetchIfDue(t);
}

void SdlPlatform::waitForInput(WaitKind kind, std::optional<Nanos> deadline) {
    if (!isOpen()) return;
    KeyQueue& keys = this->keys();
    const std::uint64_t pressesAtStart = keys.pressCount();
    const bool line = kind == WaitKind::Line;
    Nanos t = now();
    if (line && !lastWaitWasLine_) display_->restartBlink(t);
    lastWaitWasLine_ = line;
    std::optional<Nanos> end = deadline;
    if (kind == WaitKind::Poll) earliest(end, t + pollWait);
    if (kind == WaitKind::IdlePoll) earliest(end, t + idlePollWait);

    // Each round handles the events already fetched, shows the picture if it is due and
    // sleeps until the next event, the next blink or the end of the wait.
    for (;;) {
        input_->handleFetched();
        if (keys.pressCount() != pressesAtStart) break;
        t = now();
        if (end && t >= *end) break;

        std::optional<Nanos> wake = end;
        if (auto due = display_->showIfDue(line && display_->cursorVisible(t), t)) earliest(wake, *due);
        if (display_->lastShown() != 0) window_->showIcon();
        if (auto due = restTones(t)) earliest(wake, *due);
        if (line) earliest(wake, display_->nextBlink(t));

        if (!wake)
            input_->sleep(std::nullopt);
        else
            input_->sleep(std::min(sleepMilliseconds(*wake - now()), 1000));
    }
}

// --- Sound ------------------------------------------------------------------------------

void SdlPlatform::beforeMusicWait() {
    if (!isOpen()) return;
    // The latest picture is shown before the wait, as soon as the refresh allows.
    if (auto due = display_->showIfDue(false, now())) {
        const int left = sleepMilliseconds(*due - now());
        if (left > 0) SDL_Delay(static_cast<Uint32>(left));
        display_->show(false);
    }
    input_->fetch();
}

// --- The command interpreter ------------------------------------------------------------

void SdlPlatform::runShell(ScreenModel& screen) {
    if (!isOpen()) return;  // the window is gone: nowhere to run it

    // The terminal covers the mode's text grid and starts at the console's cursor, below
    // whatever the program printed before.
    std::optional<ShellSession> session;
    try {
        session.emplace(screen, shellTerminalType);
    } catch (const ShellStartError& error) {
        failShell(screen, error.what());
    }

    // Keys typed before the terminal took over (and not read by the program) go first.
    // Should the window be closed, the exception leaves through here and the session hangs
    // the interpreter up. Should the window system's server end, the program ends where it
    // notices, with no way back through here: the session is ended there.
    struct EndOnLoss {
        SdlWindow& window;
        ~EndOnLoss() { window.whenConnectionLost(nullptr); }
    } endOnLoss{*window_};
    window_->whenConnectionLost([&session] { session->hangUp(); });
    session->typeKeys(keys());
    lastWaitWasLine_ = false;
    runShellInWindow(*session, *input_, *display_, [this] { beep(); });
}

void SdlPlatform::failShell(ScreenModel& screen, const std::string& reason) {
    interpreterCannotStart(reason, [&] {
        if (!isOpen()) return;
        KeyQueue& keys = this->keys();
        try {
            screen.printText("The command interpreter cannot be started:", true);
            screen.printText(reason, true);
            screen.printText("Hit any key to return to system", false);
            const std::uint64_t presses = keys.pressCount();
            while (isOpen() && keys.pressCount() == presses) waitForInput(WaitKind::Key, std::nullopt);
        } catch (const ProgramExit&) {
            // The window was closed instead.
        }
    });
}

void SdlPlatform::notice(const std::string& text, bool problem) {
    if (!isOpen()) return;
    const std::string title = text.empty() ? "Kral Zaldor" : "Kral Zaldor - " + text;
    SDL_SetWindowTitle(window_->handle(), title.c_str());
    (void)problem;
}

}  // namespace zaldor
