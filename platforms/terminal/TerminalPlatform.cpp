#include "platforms/terminal/TerminalPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

#include "console/Console.h"
#include "console/Deadline.h"
#include "console/Font.h"
#include "console/KeyCodes.h"
#include "shell/Interpreter.h"
#include "shell/PtyShell.h"
#include "console/SystemClock.h"
#include "console/TextCursor.h"
#include "platforms/terminal/TerminalKeys.h"
#include "platforms/terminal/TerminalPicture.h"
#include "platforms/terminal/TerminalSession.h"
#include "platforms/terminal/TerminalShell.h"

namespace zaldor {

namespace {

constexpr Nanos millisecond = 1'000'000;
// The picture is written at most 60 times a second.
constexpr Nanos framePeriod = 1'000'000'000 / 60;
// While the program draws, the terminal's input is read at most this often.
constexpr Nanos readPeriod = 2 * millisecond;
// The longest that pollKey waits with an empty queue while the program draws between its
// polls; an idle poll sleeps in the terminal's input until a key comes.
constexpr Nanos pollWait = 100 * millisecond;

int timeoutUntil(Nanos now, Nanos when) {
    const Nanos left = std::max<Nanos>(0, when - now);
    return static_cast<int>(std::min<Nanos>((left + millisecond - 1) / millisecond, 60'000));
}

}  // namespace

bool TerminalPlatform::available() { return TerminalSession::available(); }

TerminalPlatform::TerminalPlatform(const TerminalSettings& settings)
    : frame_(colourDepthFrom(std::getenv("NO_COLOR"), std::getenv("COLORTERM"), std::getenv("TERM"))) {
    if (!TerminalSession::available()) throw NoTerminal("standard input and output are not a terminal");
    const bool shapesOnly = colourDepthFrom(std::getenv("NO_COLOR"), nullptr, nullptr) == ColourDepth::None;
    picture_ = std::make_unique<TerminalPicture>(settings.drawings, shapesOnly);
    keys_ = std::make_unique<TerminalKeys>(std::getenv("TERM"));
    // The sound first: a line saying that there is none stays on the terminal's main screen.
    openTones(!settings.mute);
    session_ = std::make_unique<TerminalSession>();
}

TerminalPlatform::~TerminalPlatform() { shutdown(); }

void TerminalPlatform::shutdown() {
    closeTones();
    if (titled_ && session_) send("\x1b[23;2t");  // the title put aside comes back
    titled_ = false;
    session_.reset();
}

void TerminalPlatform::notice(const std::string& text, bool problem) {
    if (!session_) return;
    if (text.empty()) {
        if (titled_) send("\x1b[23;2t");  // the terminal's own title again
        titled_ = false;
        return;
    }
    std::string out;
    if (!titled_) out += "\x1b[22;2t";  // the terminal's title is put aside first
    titled_ = true;
    out += "\x1b]2;Kral Zaldor - ";
    for (const char c : text)
        if (c >= ' ' && c <= '~') out += c;
    out += "\x07\a";
    send(out);
    (void)problem;
}

Nanos TerminalPlatform::now() { return steadyNanos(); }

TimeOfDay TerminalPlatform::timeOfDay() { return localTimeOfDay(); }

// --- Signals and input ------------------------------------------------------------------

void TerminalPlatform::checkSignals() {
    if (!session_) return;
    const TerminalSession::Signals signals = session_->takeSignals();
    // Any other signal that ends a program ends it as itself, once the terminal is back.
    if (signals.fatal) session_->endBy(signals.fatal);
    // A terminating signal ends the game as the window's close button does.
    if (signals.end) throw ProgramExit{0};
    if (signals.resized) frame_.invalidate();
}

void TerminalPlatform::deliverKeys(bool force) {
    for (const TerminalKey& key : keys_->take(force)) {
        if (key.kind == TerminalKey::Kind::Queue)
            keys().push(key.key);
        else
            keys().noteModifierPress();
    }
    if (!keys_->pending())
        pendingSince_ = 0;
    else if (pendingSince_ == 0)
        pendingSince_ = now();
}

void TerminalPlatform::readInput(int timeoutMs) {
    pollfd fds[2] = {{session_->input(), POLLIN, 0}, {session_->signals(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    lastRead_ = now();
    if (ready <= 0) return;
    if (fds[1].revents & POLLIN) checkSignals();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        std::string bytes;
        try {
            bytes = session_->read();
        } catch (const TerminalClosed&) {
            throw ProgramExit{0};  // the terminal closed: as a hang-up
        }
        keys_->push(bytes);
        deliverKeys(false);
    }
}

// --- The picture ------------------------------------------------------------------------

bool TerminalPlatform::frameNeeded(bool cursor) const {
    if (!isAttached()) return false;
    const ScreenModel& screen = this->screen();
    if (!frame_.valid() || pictured_ != screen.generation() || cursor != cursorShown_) return true;
    return cursor && cursorAt_ != std::pair{screen.cursorRow(), screen.cursorColumn()};
}

void TerminalPlatform::showFrame(bool cursor) {
    if (!isAttached() || !session_) return;
    const ScreenModel& screen = this->screen();
    if (pictured_ != screen.generation()) {
        picture_->update(screen);
        pictured_ = screen.generation();
    }
    if (session_->size().columns < picture_->columns() || session_->size().rows < picture_->rows()) waitForRoom();

    // The terminal's own cursor stands in the line editor's cursor cell.
    std::optional<std::pair<int, int>> at;
    if (const auto mark = cursor ? textCursorOf(screen) : std::nullopt)
        at = std::pair{mark->row, mark->column * picture_->cellColumns()};
    std::string out = frame_.frame(*picture_, session_->size(), at);
    if (bellPending_) out += '\a';
    bellPending_ = false;
    send(out);
    cursorShown_ = cursor;
    cursorAt_ = {screen.cursorRow(), screen.cursorColumn()};
    lastFrame_ = now();
}

void TerminalPlatform::send(std::string_view bytes) {
    // Stopped by a signal that ends the game: it ends here.
    if (!bytes.empty() && !session_->write(bytes)) checkSignals();
}

void TerminalPlatform::waitForRoom() {
    const TerminalSize needed{picture_->columns(), picture_->rows()};
    TerminalSize size = session_->size();
    while (size.columns < needed.columns || size.rows < needed.rows) {
        send(frame_.tooSmall(needed, size));
        // Keys typed meanwhile are read and dropped: nothing they would act on can be seen.
        // But Ctrl+C, which ends the game as the line editor's break does (without its
        // screen, which has no room).
        pollfd fds[2] = {{session_->input(), POLLIN, 0}, {session_->signals(), POLLIN, 0}};
        if (::poll(fds, 2, -1) > 0) {
            if (fds[1].revents & POLLIN) checkSignals();
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                try {
                    keys_->push(session_->read());
                } catch (const TerminalClosed&) {
                    throw ProgramExit{0};
                }
                for (const TerminalKey& key : keys_->take(false))
                    if (key.kind == TerminalKey::Kind::Queue && key.key.code == keys::CtrlC) throw ProgramExit{130};
            }
        }
        size = session_->size();
    }
    frame_.invalidate();
}

void TerminalPlatform::present(bool waiting) {
    checkSignals();
    // Before a wait the wait itself shows the picture (with the line editor's cursor when
    // it is the line editor that waits).
    if (waiting) return;
    const Nanos t = now();
    if (t - lastFrame_ >= framePeriod && frameNeeded(false)) showFrame(false);
    if (t - lastRead_ >= readPeriod) readInput(0);
}

void TerminalPlatform::waitForInput(WaitKind kind, std::optional<Nanos> deadline) {
    if (!session_) return;
    KeyQueue& queue = keys();
    const std::uint64_t pressesAtStart = queue.pressCount();
    const bool line = kind == WaitKind::Line;
    std::optional<Nanos> end = deadline;
    // A poll waits a little, for whatever the program draws next.
    if (kind == WaitKind::Poll) earliest(end, now() + pollWait);

    // Each round shows the picture if it is due, then sleeps in the terminal's input
    // until a key, a signal, the next allowed frame or the end of the wait.
    for (;;) {
        checkSignals();
        if (queue.pressCount() != pressesAtStart) break;
        const Nanos t = now();
        if (end && t >= *end) break;

        std::optional<Nanos> wake = end;
        if (frameNeeded(line)) {
            if (t - lastFrame_ >= framePeriod)
                showFrame(line);
            else
                earliest(wake, lastFrame_ + framePeriod);
        }
        if (keys_->pending()) {
            // A lone Escape: once the terminal stays quiet, it is the Escape key.
            const Nanos due = pendingSince_ + keys_->pendingMilliseconds() * millisecond;
            if (t >= due) {
                deliverKeys(true);
                continue;
            }
            earliest(wake, due);
        }
        readInput(wake ? timeoutUntil(now(), *wake) : -1);
    }
}

// --- Sound ------------------------------------------------------------------------------

void TerminalPlatform::beforeMusicWait() {
    checkSignals();
    if (frameNeeded(false)) showFrame(false);
    if (session_) readInput(0);
}

void TerminalPlatform::beep() {
    // The tone keeps its time either way; without a sound device the terminal's bell
    // rings with the next picture.
    TonePlatform::beep();
    if (tonesSilent()) {
        bellPending_ = true;
        if (isAttached() && !frameNeeded(false)) showFrame(cursorShown_);
    }
}

// --- The command interpreter ------------------------------------------------------------

void TerminalPlatform::runShell(ScreenModel& screen) {
    if (!session_) return;
    std::string path;
    try {
        path = interpreterToStart();
    } catch (const ShellStartError& error) {
        interpreterCannotStart(error.what());
    }

    // The interpreter gets the terminal as the game found it, below the lines the program
    // printed for it (the banner).
    std::string banner;
    for (int row = 1; row < screen.cursorRow() && row <= screen.info().rows; ++row) {
        banner += readRowText(screen, row, 1, screen.info().columns) + "\r\n";
    }
    session_->suspend();
    send(banner);

    std::string error;
    const ShellEnd end = runShellOnTerminal(
        path, session_->input(), session_->signals(), [this] { return session_->endRequested(); }, error);

    session_->resume();
    frame_.invalidate();
    cursorShown_ = false;
    if (end == ShellEnd::NotStarted) {
        session_.reset();  // the message below the game, on the terminal as it was
        interpreterCannotStart(error);
    }
    checkSignals();
    if (end == ShellEnd::HungUp) throw ProgramExit{0};
}

}  // namespace zaldor
