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
#include "platforms/terminal/PixelPicture.h"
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
    keys_ = std::make_unique<TerminalKeys>(std::getenv("TERM"));
    // The sound first: a line saying that there is none stays on the terminal's main screen.
    openTones(!settings.mute);
    session_ = std::make_unique<TerminalSession>();
    chooseDrawings(settings.graphics);
}

void TerminalPlatform::chooseDrawings(GraphicsRequest request) {
    const char* term = std::getenv("TERM");
    const char* tmux = std::getenv("TMUX");
    const TerminalEnvironment environment{term ? term : "", tmux && *tmux};
    const std::optional<CellSize> cell = cellSizeOfTerminal(session_->input());
    TerminalAnswers answers;
    // Asked in raw mode, so that the answers are not echoed.
    if (const std::string query = terminalQuery(request, environment, cell.has_value()); !query.empty()) {
        replies_.emplace();
        const auto read = [this](int timeoutMs) {
            pollfd fd{session_->input(), POLLIN, 0};
            if (::poll(&fd, 1, timeoutMs) <= 0) return std::string();
            try {
                return session_->read();
            } catch (const TerminalClosed&) {
                throw ProgramExit{0};
            }
        };
        keys_->push(askTerminal(query, *replies_, [this](std::string_view bytes) { return session_->write(bytes); },
                                read, terminalQueryMilliseconds));
        answers = replies_->answers();
        if (answers.attributes && !replies_->holding()) replies_.reset();
    }
    const Graphics graphics = chooseGraphics(request, environment, answers, cell);
    if (graphics == Graphics::Sixel || graphics == Graphics::Kitty)
        pixels_ = std::make_unique<PixelPicture>(graphics == Graphics::Sixel ? PixelProtocol::Sixel : PixelProtocol::Kitty,
                                                 cell ? *cell : *answers.cell);
    const bool shapesOnly = colourDepthFrom(std::getenv("NO_COLOR"), nullptr, nullptr) == ColourDepth::None;
    picture_ = std::make_unique<TerminalPicture>(graphics == Graphics::None ? Drawings::None : Drawings::Symbols, shapesOnly);
}

std::string TerminalPlatform::withoutAnswers(const std::string& bytes) {
    if (!replies_) return bytes;
    std::string keys = replies_->take(bytes, false);
    if (replies_->answers().attributes && !replies_->holding()) replies_.reset();
    return keys;
}

TerminalPlatform::~TerminalPlatform() { shutdown(); }

void TerminalPlatform::shutdown() {
    closeTones();
    // Nothing of the picture stays, and the title put aside comes back (written as they
    // are: no signal ends these writes early).
    if (session_ && session_->active()) {
        if (pixels_) session_->write(pixels_->clear());
        if (titled_) session_->write("\x1b[23;2t");
    }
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
    if (signals.resized) {
        frame_.invalidate();
        if (pixels_) {
            // A new font size comes as a resize.
            const auto cell = cellSizeOfTerminal(session_->input());
            if (cell && *cell != pixels_->cell()) pixels_ = std::make_unique<PixelPicture>(pixels_->protocol(), *cell);
            pixels_->invalidate();
        }
    }
}

void TerminalPlatform::deliverKeys(bool force) {
    for (const TerminalKey& key : keys_->take(force)) {
        if (key.kind == TerminalKey::Kind::Queue) {
            keys().push(key.key);
            blinkOrigin_ = now();
        } else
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
        keys_->push(withoutAnswers(bytes));
        deliverKeys(false);
    }
}

// --- The picture ------------------------------------------------------------------------

bool TerminalPlatform::frameNeeded(bool cursor) const {
    if (!isAttached()) return false;
    const ScreenModel& screen = this->screen();
    if (pixels_) {
        if (!pixels_->valid() || pictured_ != screen.generation() || cursor != cursorShown_) return true;
        return cursor && (cursorAt_ != std::pair{screen.cursorRow(), screen.cursorColumn()} ||
                          textCursorVisible(blinkOrigin_, steadyNanos()) != blinkShown_);
    }
    if (!frame_.valid() || pictured_ != screen.generation() || cursor != cursorShown_) return true;
    return cursor && cursorAt_ != std::pair{screen.cursorRow(), screen.cursorColumn()};
}

bool TerminalPlatform::roomFor(TerminalSize size) const {
    if (pixels_) return pixels_->fits(screen(), size);
    return size.columns >= picture_->columns() && size.rows >= picture_->rows();
}

TerminalSize TerminalPlatform::roomNeeded() const {
    if (pixels_) return pixels_->needed(screen());
    return {picture_->columns(), picture_->rows()};
}

void TerminalPlatform::showPixels(bool cursor) {
    const ScreenModel& screen = this->screen();
    if (!roomFor(session_->size())) waitForRoom();
    const Nanos t = now();
    std::optional<TextCursor> mark;
    if (cursor && textCursorVisible(blinkOrigin_, t)) mark = textCursorOf(screen);
    std::string out = pixels_->frame(screen, mark, session_->size());
    if (bellPending_) out += '\a';
    bellPending_ = false;
    send(out);
    pictured_ = screen.generation();
    cursorShown_ = cursor;
    cursorAt_ = {screen.cursorRow(), screen.cursorColumn()};
    blinkShown_ = mark.has_value();
    lastFrame_ = t;
}

void TerminalPlatform::showFrame(bool cursor) {
    if (!isAttached() || !session_) return;
    if (pixels_) return showPixels(cursor);
    const ScreenModel& screen = this->screen();
    // The grid is laid out for the terminal's rows: anew when they change.
    for (;;) {
        const TerminalSize size = session_->size();
        if (pictured_ != screen.generation() || picture_->rowsAvailable() != size.rows) {
            picture_->update(screen, size.rows);
            pictured_ = screen.generation();
        }
        if (size.columns >= picture_->columns() && size.rows >= picture_->rows()) break;
        waitForRoom();
    }

    // The terminal's own cursor stands in the line editor's cursor cell.
    std::optional<std::pair<int, int>> at;
    if (const auto mark = cursor ? textCursorOf(screen) : std::nullopt)
        if (const auto row = picture_->shownRow(mark->row)) at = std::pair{*row, mark->column * picture_->cellColumns()};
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
    const TerminalSize needed = roomNeeded();
    TerminalSize size = session_->size();
    // Images stand over the text: the line asking for the size shows only without them.
    if (pixels_ && !roomFor(size)) send(pixels_->clear());
    while (!roomFor(size)) {
        send(frame_.tooSmall(needed, size));
        // Keys typed meanwhile are read and dropped: nothing they would act on can be seen.
        // But Ctrl+C, which ends the game as the line editor's break does (without its
        // screen, which has no room).
        pollfd fds[2] = {{session_->input(), POLLIN, 0}, {session_->signals(), POLLIN, 0}};
        if (::poll(fds, 2, -1) > 0) {
            if (fds[1].revents & POLLIN) checkSignals();
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                try {
                    keys_->push(withoutAnswers(session_->read()));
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
    if (pixels_) pixels_->invalidate();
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
    if (line && !lastWaitWasLine_) blinkOrigin_ = now();
    lastWaitWasLine_ = line;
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
        // The cursor drawn into the picture blinks as the window's does.
        if (line && pixels_) earliest(wake, nextTextCursorBlink(blinkOrigin_, t));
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
        if (auto due = restTones(t)) earliest(wake, *due);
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
    if (pixels_) send(pixels_->clear());
    session_->suspend();
    send(banner);

    std::string error;
    const ShellEnd end = runShellOnTerminal(
        path, session_->input(), session_->signals(), [this] { return session_->endRequested(); }, error);

    session_->resume();
    frame_.invalidate();
    if (pixels_) pixels_->invalidate();
    cursorShown_ = false;
    if (end == ShellEnd::NotStarted) {
        session_.reset();  // the message below the game, on the terminal as it was
        interpreterCannotStart(error);
    }
    checkSignals();
    if (end == ShellEnd::HungUp) throw ProgramExit{0};
}

}  // namespace zaldor
