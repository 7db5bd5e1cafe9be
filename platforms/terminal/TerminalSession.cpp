#include "platforms/terminal/TerminalSession.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zaldor {

namespace {

// Entering: the alternate screen, the cursor hidden, plain colours, cleared.
constexpr std::string_view enterSequence = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// Leaving: plain colours, the cursor shown, the main screen back.
constexpr std::string_view leaveSequence = "\x1b[0m\x1b[?25h\x1b[?1049l";

constexpr std::array<int, 5> handledSignals{SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT};
constexpr std::array<int, 5> fatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array<int, 3> stopSignals{SIGTSTP, SIGTTIN, SIGTTOU};

// What the signal handlers share with the session. A handler can reach nothing else, so
// this is the one place of the program that holds state outside an object: there is
// only ever one terminal to give back.
struct HandlerState {
    int pipe[2] = {-1, -1};
    volatile std::sig_atomic_t end = 0;
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t continued = 0;
    // For giving the terminal back from a crash.
    volatile std::sig_atomic_t active = 0;
    int output = 1;
    int input = 0;
    termios saved{};
    std::array<struct sigaction, handledSignals.size()> previous{};
    std::array<struct sigaction, fatalSignals.size()> previousFatal{};
    std::array<struct sigaction, stopSignals.size()> previousStop{};
    bool installed = false;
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

void onSignal(int signal) {
    HandlerState& state = handlerState();
    const int saved = errno;
    if (signal == SIGCONT) state.continued = 1;
    if (signal == SIGWINCH || signal == SIGCONT)
        state.resized = 1;
    else
        state.end = 1;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(state.pipe[1], &byte, 1);
    errno = saved;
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

void setHandler(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

void installHandlers() {
    HandlerState& state = handlerState();
    if (state.installed) return;
    if (::pipe2(state.pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw NoTerminal(std::string("cannot make the signal pipe: ") + std::strerror(errno));
    for (std::size_t i = 0; i < handledSignals.size(); ++i) {
        const int signal = handledSignals[i];
        sigaction(signal, nullptr, &state.previous[i]);
        // A program started to ignore interrupts or hang-ups keeps ignoring them.
        if ((signal == SIGINT || signal == SIGHUP) && state.previous[i].sa_handler == SIG_IGN) continue;
        setHandler(signal, onSignal, 0);  // no restart: a wait for the command interpreter wakes up
    }
    for (std::size_t i = 0; i < fatalSignals.size(); ++i) {
        sigaction(fatalSignals[i], nullptr, &state.previousFatal[i]);
        setHandler(fatalSignals[i], onFatalSignal, SA_RESETHAND);
    }
    for (std::size_t i = 0; i < stopSignals.size(); ++i) {
        sigaction(stopSignals[i], nullptr, &state.previousStop[i]);
        setHandler(stopSignals[i], onStopSignal, SA_RESTART);
    }
    state.installed = true;
}

void removeHandlers() {
    HandlerState& state = handlerState();
    if (!state.installed) return;
    for (std::size_t i = 0; i < handledSignals.size(); ++i) sigaction(handledSignals[i], &state.previous[i], nullptr);
    for (std::size_t i = 0; i < fatalSignals.size(); ++i) sigaction(fatalSignals[i], &state.previousFatal[i], nullptr);
    for (std::size_t i = 0; i < stopSignals.size(); ++i) sigaction(stopSignals[i], &state.previousStop[i], nullptr);
    ::close(state.pipe[0]);
    ::close(state.pipe[1]);
    state.pipe[0] = state.pipe[1] = -1;
    state.installed = false;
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
    installHandlers();
    enter();
}

TerminalSession::~TerminalSession() {
    restore();
    removeHandlers();
}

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

int TerminalSession::signals() const { return handlerState().pipe[0]; }

bool TerminalSession::endPending() { return handlerState().end != 0; }

TerminalSession::Signals TerminalSession::takeSignals() {
    HandlerState& state = handlerState();
    Signals got;
    if (!state.end && !state.resized) return got;
    char drain[64];
    while (::read(state.pipe[0], drain, sizeof drain) > 0) {
    }
    if (state.resized) {
        state.resized = 0;
        got.resized = true;
        // After a stop and a continue the terminal may have been set otherwise meanwhile.
        if (state.continued && active_) {
            active_ = false;
            enter();
        }
        state.continued = 0;
    }
    if (state.end) {
        state.end = 0;
        got.end = true;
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
