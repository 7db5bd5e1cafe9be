/*
 * Passes the program's drawing, key reading and pauses on to the screen model, the key queue and
 * the platform. Calls that draw change screen_ first and then call drew, which does
 * present(false); waits for input go through waitFor, which does present(true) before it sleeps.
 * Keys reach the program by way of keys_, and the watcher, if one is set, is told of them as they
 * are taken. readLine feeds them to the line editor until it accepts a line or breaks off.
 */
#include "console/Console.h"

#include <cmath>

#include "console/TimerClock.h"

namespace zaldor {

namespace {

int coord(double value, const char* operation) { return roundHalfEven(value, operation); }

}  // namespace

Console::Console(Platform& platform) : platform_(platform) { platform_.attach(screen_, keys_, musicQueue_); }

// Detaching happens in the destructor's body, while the screen and queues that the platform refers
// to still exist; members are destroyed only after it.
Console::~Console() { platform_.detach(); }

// --- Screen and text ------------------------------------------------------------------

void Console::setScreenMode(ScreenMode mode) {
    screen_.setScreenMode(mode);
    drew();
}

void Console::clearScreen() {
    screen_.clearScreen();
    drew();
}

void Console::setColour(int colour) { screen_.setColour(colour); }

void Console::locate(int row, int column) { screen_.locate(row, column); }

void Console::printText(std::string_view text, bool lineEnd) {
    screen_.printText(text, lineEnd);
    drew();
}

void Console::printSpaces(int n) {
    screen_.printSpaces(n);
    drew();
}

// --- Shapes ----------------------------------------------------------------------------

void Console::drawLine(double x1, double y1, double x2, double y2, int colour) {
    screen_.drawLine(coord(x1, "drawLine"), coord(y1, "drawLine"), coord(x2, "drawLine"),
                     coord(y2, "drawLine"), colour);
    drew();
}

void Console::drawBox(double x1, double y1, double x2, double y2, int colour) {
    screen_.drawBox(coord(x1, "drawBox"), coord(y1, "drawBox"), coord(x2, "drawBox"),
                    coord(y2, "drawBox"), colour);
    drew();
}

void Console::fillBox(double x1, double y1, double x2, double y2, int colour) {
    screen_.fillBox(coord(x1, "fillBox"), coord(y1, "fillBox"), coord(x2, "fillBox"),
                    coord(y2, "fillBox"), colour);
    drew();
}

void Console::setPixel(double x, double y) {
    screen_.setPixel(coord(x, "setPixel"), coord(y, "setPixel"));
    drew();
}

void Console::setPixel(double x, double y, int colour) {
    screen_.setPixel(coord(x, "setPixel"), coord(y, "setPixel"), colour);
    drew();
}

// With no border given, the paint colour itself bounds the fill.
void Console::floodFill(double x, double y, int paint) { floodFill(x, y, paint, paint); }

void Console::floodFill(double x, double y, int paint, int border) {
    screen_.floodFill(coord(x, "floodFill"), coord(y, "floodFill"), paint, border);
    drew();
}

void Console::drawCircle(double x, double y, double radius, int colour) {
    screen_.drawCircle(coord(x, "drawCircle"), coord(y, "drawCircle"), coord(radius, "drawCircle"),
                       colour);
    drew();
}

void Console::drawCircle(double x, double y, double radius, int colour, double start,
                         double end) {
    // Only the centre and radius are rounded; start and end go on as fractions.
    screen_.drawArc(coord(x, "drawCircle"), coord(y, "drawCircle"), coord(radius, "drawCircle"),
                    colour, start, end);
    drew();
}

void Console::drawTurtle(std::string_view commands) {
    screen_.drawTurtle(commands);
    drew();
}

// --- Keyboard --------------------------------------------------------------------------

void Console::waitFor(WaitKind kind, std::optional<Nanos> deadline) {
    // Any other kind of wait breaks a run of polls, so the next empty poll counts as a first one
    // again.
    if (kind != WaitKind::Poll && kind != WaitKind::IdlePoll) polledAt_.reset();
    platform_.present(true);
    platform_.waitForInput(kind, deadline);
}

KeyPress Console::nextKey(WaitKind kind) {
    // A wait can return with nothing queued, for instance after a lone Shift, so the queue is
    // checked again each time.
    for (;;) {
        if (auto key = keys_.pop()) return *key;
        waitFor(kind, std::nullopt);
    }
}

std::string Console::waitKey() {
    KeyPress key = nextKey(WaitKind::Key);
    if (watcher_) watcher_->taken(key, false);
    // A key without a character code gives a single zero byte here and its scan code is dropped;
    // pollKey returns both bytes, so Up comes back from there as 0 and 72.
    return std::string(1, static_cast<char>(key.code));
}

std::string Console::pollKey() {
    auto key = keys_.pop();
    if (!key) {
        // A poll that follows a poll with nothing drawn in between is a wait: a program
        // that only asks again has nothing to show until a key comes.
        const std::uint64_t drawn = screen_.generation();
        // An empty polledAt_ equals no generation. At generation 7 the first empty poll waits as
        // Poll and stores 7, the second finds 7 and waits as IdlePoll; once a drawing has changed
        // the generation, the next is Poll again.
        const bool idle = polledAt_ == drawn;
        polledAt_ = drawn;
        waitFor(idle ? WaitKind::IdlePoll : WaitKind::Poll, std::nullopt);
        key = keys_.pop();
        if (!key) return {};
    }
    if (watcher_) watcher_->taken(*key, false);
    if (key->isExtended()) return std::string{'\0', static_cast<char>(key->scan)};
    return std::string(1, static_cast<char>(key->code));
}

std::string Console::readLine(std::string_view prompt) {
    editor_.begin(screen_, prompt);
    drew();
    if (watcher_) watcher_->lineBegins();
    for (;;) {
        KeyPress key = nextKey(WaitKind::Line);
        if (watcher_) {
            // A key the watcher keeps reaches neither the editor nor taken.
            if (watcher_->takesLineKey(key)) continue;
            watcher_->taken(key, true);
        }
        LineEditor::Status status = editor_.press(screen_, key);
        drew();
        if (editor_.takeBeep()) beep();
        // A rejected line leaves the status at Editing, because the editor has already asked
        // again, and the loop simply goes on.
        if (status == LineEditor::Status::Accepted) return editor_.result();
        if (status == LineEditor::Status::Break) {
            // "Hit any key to return to system": one key, then the program ends.
            nextKey(WaitKind::Key);
            platform_.stopMusic();
            throw ProgramExit{130};
        }
    }
}

// --- Services --------------------------------------------------------------------------

int Console::pauseTicks(int seconds) {
    // 18 ticks a second plus a fifth of a tick a second, rounded to the nearest tick.
    return 18 * seconds + static_cast<int>(std::lround(seconds / 5.0));
}

void Console::pauseSeconds(int n) {
    if (n < 0) throw ConsoleError("pauseSeconds: " + std::to_string(n) + " seconds is negative");
    // Counting presses instead of looking at the queue means that keys typed earlier do not end
    // the pause, and the key that does end it stays queued for the next read.
    const std::uint64_t pressesAtStart = keys_.pressCount();
    std::optional<Nanos> deadline;
    // Zero seconds sets no deadline, so the pause lasts until a press. For 3 seconds pauseTicks
    // gives 54 + lround(0.6) = 55 ticks.
    if (n > 0)
        deadline = platform_.now() + clockTickNanos(pauseTicks(n));
    while (keys_.pressCount() == pressesAtStart) {
        if (deadline && platform_.now() >= *deadline) return;
        waitFor(WaitKind::Pause, deadline);
    }
}

std::string Console::formatClock(const TimeOfDay& time) {
    int h = time.hours, m = time.minutes, s = time.seconds;
    // The carries must run from seconds up to hours: 23:59:59 with 50 hundredths becomes second
    // 60, then minute 60, then hour 24, and ends as 00:00:00.
    if (time.hundredths >= 50) ++s;
    if (s >= 60) { s -= 60; ++m; }
    if (m >= 60) { m -= 60; ++h; }
    if (h >= 24) h -= 24;
    auto two = [](int value) {
        return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
    };
    return two(h) + ":" + two(m) + ":" + two(s);
}

std::string Console::clockText() { return formatClock(platform_.timeOfDay()); }

void Console::runShell() {
    platform_.stopMusic();
    platform_.present(true);
    // The shell works on the same screen model, hence the drew afterwards.
    platform_.runShell(screen_);
    drew();
}

void Console::exitProgram() {
    platform_.stopMusic();
    throw ProgramExit{0};
}

}  // namespace zaldor
