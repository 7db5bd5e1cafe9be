#include "platforms/terminal/TerminalSession.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace zaldor {

namespace {

// Entering: the alternate screen, the cursor hidden, plain colours, cleared.
constexpr std::string_view enterSequence = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// Leaving: plain colours, the cursor shown, the main screen back.
constexpr std::string_view leaveSequence = "\x1b[0m\x1b[?25h\x1b[?1049l";

// What the fatal and stop handlers need to give the terminal back. A handler can reach
// nothing else, so this is the one place of the program that holds state outside an
// object: there is only ever one terminal to give back.
struct HandlerState {
    volatile std::sig_atomic_t active = 0;
    int output = 1;
    int input = 0;
    termios saved{};
};

HandlerState& handlerState() {
    static HandlerState state;
    return state;
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd out{fd, POLLOUT, 0};
                ::poll(&out, 1, 100);
                continue;
            }
            return;  // the terminal is gone
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void onFatalSignal(int signal) {
    HandlerState& state = handlerState();
    if (state.active) {
        [[maybe_unused]] const ssize_t written = ::write(state.output, leaveSequence.data(), leaveSequence.size());
        tcsetattr(state.input, TCSANOW, &state.saved);
    }
    // The handler was reset to the default on entry: the signal now does what it does.
    raise(signal);
}

// Stopped from outside (kill -TSTP): the terminal is given back while the game stands, and
// taken again when it continues (SIGCONT).
void onStopSignal(int) {
    HandlerState& state = handlerState();
    const int saved = errno;
    if (state.active) {
        [[maybe_unused]] const ssize_t written = ::write(state.output, leaveSequence.data(), leaveSequence.size());
        tcsetattr(state.input, TCSADRAIN, &state.saved);
    }
    raise(SIGSTOP);
    errno = saved;
}

}  // namespace

bool TerminalSession::available() { return isatty(0) == 1 && isatty(1) == 1; }

TerminalSession::TerminalSession() {
    if (!available()) throw NoTerminal("standard input and output are not a terminal");
    if (tcgetattr(input_, &saved_) != 0)
        throw NoTerminal(std::string("cannot read the terminal's settings: ") + std::strerror(errno));
    HandlerState& state = handlerState();
    state.saved = saved_;
    state.input = input_;
    state.output = output_;
    try {
        // No restart: a wait for the command interpreter wakes up. A program started to
        // ignore interrupts or hang-ups keeps ignoring them.
        catcher_.emplace(std::initializer_list<int>{SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT}, 0,
                         SignalSet{SIGINT, SIGHUP});
    } catch (const std::system_error& error) {
        throw NoTerminal(error.what());
    }
    fatal_.emplace(std::initializer_list<int>{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}, onFatalSignal, SA_RESETHAND);
    stop_.emplace(std::initializer_list<int>{SIGTSTP, SIGTTIN, SIGTTOU}, onStopSignal, SA_RESTART);
    enter();
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::enter() {
    termios raw = saved_;
    raw.c_iflag &= static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
    raw.c_cflag = static_cast<tcflag_t>((raw.c_cflag & ~(CSIZE | PARENB)) | CS8);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // What was typed before the game started is kept for it.
    tcsetattr(input_, TCSADRAIN, &raw);
    writeAll(output_, enterSequence);
    active_ = true;
    handlerState().active = 1;
}

void TerminalSession::suspend() {
    if (!active_) return;
    handlerState().active = 0;
    writeAll(output_, leaveSequence);
    tcsetattr(input_, TCSADRAIN, &saved_);
    active_ = false;
}

void TerminalSession::resume() {
    if (active_ || restored_) return;
    enter();
}

void TerminalSession::restore() {
    if (restored_) return;
    suspend();
    restored_ = true;
}

TerminalSize TerminalSession::size() const {
    winsize window{};
    if (ioctl(output_, TIOCGWINSZ, &window) != 0 || window.ws_col == 0) return {80, 24};
    return {window.ws_col, window.ws_row};
}

int TerminalSession::signals() const { return catcher_->descriptor(); }

bool TerminalSession::endPending() const {
    return catcher_->pending(SIGINT) || catcher_->pending(SIGTERM) || catcher_->pending(SIGHUP);
}

TerminalSession::Signals TerminalSession::takeSignals() {
    const SignalSet came = catcher_->take();
    Signals got;
    got.end = came.hasAnyOf({SIGINT, SIGTERM, SIGHUP});
    got.resized = came.hasAnyOf({SIGWINCH, SIGCONT});
    // After a stop and a continue the terminal may have been set otherwise meanwhile.
    if (came.has(SIGCONT) && active_) {
        active_ = false;
        enter();
    }
    return got;
}

void TerminalSession::write(std::string_view bytes) { writeAll(output_, bytes); }

std::string TerminalSession::read() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(input_, buffer, sizeof buffer);
        if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
        if (n < 0 && errno == EINTR) return {};
        if (n < 0 && errno == EAGAIN) return {};
        throw TerminalClosed(n == 0 ? "the terminal's input ended" : std::string("cannot read the terminal: ") +
                                                                          std::strerror(errno));
    }
}

}  // namespace zaldor
