#include "platforms/terminal/TerminalSession.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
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

// The signals that end the game as when it is left.
constexpr SignalSet endingSignals{SIGINT, SIGTERM, SIGHUP};

// How long giving the terminal back waits for a terminal that takes nothing.
constexpr int restorePatienceMs = 300;

// The terminal of `fd` opened anew, for writing without blocking; -1 when it cannot be.
int openForWriting(int fd) {
    // By its name, else through the process's own link to it (a terminal whose name is not
    // in this file system, as in a container).
    std::string names[2] = {"", "/proc/self/fd/" + std::to_string(fd)};
    char name[256];
    if (ttyname_r(fd, name, sizeof name) == 0) names[0] = name;
    for (const std::string& path : names) {
        if (path.empty()) continue;
        const int reopened = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (reopened < 0) continue;
        if (isatty(reopened) == 1) return reopened;
        ::close(reopened);
    }
    return -1;
}

// A fault of the program's own: the terminal is given back in the handler, as the program
// ends at once.
void giveBackOnFault(int) {
    HandlerState& state = handlerState();
    if (state.active) {
        [[maybe_unused]] const ssize_t written = ::write(state.output, leaveSequence.data(), leaveSequence.size());
        tcsetattr(state.input, TCSANOW, &state.saved);
    }
}

// Stopped from outside (kill -TSTP): the terminal is given back while the game stands, and
// taken again when it continues (SIGCONT).
void onStopSignal(int) {
    HandlerState& state = handlerState();
    const int saved = errno;
    if (state.active) {
        [[maybe_unused]] const ssize_t written = ::write(state.output, leaveSequence.data(), leaveSequence.size());
        tcsetattr(state.input, TCSANOW, &state.saved);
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
    if (const int reopened = openForWriting(output_); reopened >= 0) {
        output_ = reopened;
        ownOutput_ = true;
    }
    HandlerState& state = handlerState();
    state.saved = saved_;
    state.input = input_;
    state.output = output_;
    endsGame_ = endingSignals | fatalSignals();
    try {
        // No restart: a wait, and a write to a terminal that takes nothing, wake up. A
        // program started to ignore a signal that would end it keeps ignoring it, but the
        // termination signal. A fault of the program's own gives the terminal back in
        // the handler.
        catcher_.emplace(endsGame_.without(faultSignals()) | SignalSet{SIGWINCH, SIGCONT}, 0,
                         sentFatalSignals().without({SIGTERM}), faultSignals(), giveBackOnFault);
    } catch (const std::system_error& error) {
        if (ownOutput_) ::close(output_);
        throw NoTerminal(error.what());
    }
    stop_.emplace(std::initializer_list<int>{SIGTSTP, SIGTTIN, SIGTTOU}, onStopSignal, SA_RESTART);
    enter();
}

TerminalSession::~TerminalSession() {
    restore();
    // The handlers go with the members, after the descriptor that theirs writes to.
    handlerState().output = 1;
    if (ownOutput_) ::close(output_);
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
    send(enterSequence, false, restorePatienceMs);
    active_ = true;
    handlerState().active = 1;
}

void TerminalSession::suspend() {
    if (!active_) return;
    handlerState().active = 0;
    if (!send(leaveSequence, false, restorePatienceMs)) {
        // What the terminal has not taken yet is dropped, so that this much gets through.
        tcflush(output_, TCOFLUSH);
        send(leaveSequence, false, restorePatienceMs);
    }
    // At once: waiting for the output to drain could be forever.
    tcsetattr(input_, TCSANOW, &saved_);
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
    // A terminal that tells no size (a serial line says 0 x 0) is taken as the standard one.
    constexpr TerminalSize standard{80, 24};
    winsize window{};
    if (ioctl(output_, TIOCGWINSZ, &window) != 0) return standard;
    return {window.ws_col != 0 ? window.ws_col : standard.columns, window.ws_row != 0 ? window.ws_row : standard.rows};
}

int TerminalSession::signals() const { return catcher_->descriptor(); }

bool TerminalSession::endRequested() {
    taken_ = taken_ | catcher_->take();
    return taken_.hasAnyOf(endsGame_);
}

TerminalSession::Signals TerminalSession::takeSignals() {
    const SignalSet came = taken_ | catcher_->take();
    taken_ = {};
    Signals got;
    if (came.empty()) return got;
    got.end = came.hasAnyOf(endingSignals);
    got.fatal = (came & endsGame_).without(endingSignals).first();
    got.resized = came.hasAnyOf({SIGWINCH, SIGCONT});
    // After a stop and a continue the terminal may have been set otherwise meanwhile.
    if (came.has(SIGCONT) && active_) {
        active_ = false;
        enter();
    }
    return got;
}

void TerminalSession::endBy(int signal) {
    restore();
    catcher_->raiseAgain(signal);
}

bool TerminalSession::write(std::string_view bytes) { return send(bytes, true, std::nullopt); }

bool TerminalSession::send(std::string_view bytes, bool stopOnEnd, std::optional<int> patienceMs) {
    using Clock = std::chrono::steady_clock;
    auto until = [patienceMs] { return Clock::now() + std::chrono::milliseconds(patienceMs.value_or(0)); };
    Clock::time_point giveUp = until();
    while (!bytes.empty()) {
        if (stopOnEnd && endRequested()) return false;
        const ssize_t n = ::write(output_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            giveUp = until();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return false;  // the terminal is gone
        // The terminal takes nothing now: wait until it does, or a signal comes.
        int timeout = -1;
        if (patienceMs) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUp - Clock::now()).count();
            if (left <= 0) return false;
            timeout = static_cast<int>(left);
        }
        pollfd fds[2] = {{output_, POLLOUT, 0}, {stopOnEnd ? catcher_->descriptor() : -1, POLLIN, 0}};
        ::poll(fds, 2, timeout);
    }
    return true;
}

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
