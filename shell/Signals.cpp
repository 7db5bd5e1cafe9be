#include "shell/Signals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace zaldor {

int SignalSet::first() const { return bits_ == 0 ? 0 : __builtin_ctzll(bits_) + 1; }

std::vector<int> SignalSet::list() const {
    std::vector<int> signals;
    for (int signal = 1; signal <= 64; ++signal)
        if (has(signal)) signals.push_back(signal);
    return signals;
}

SignalSet fatalSignals() {
    SignalSet set{SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
                  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
                  SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};
#ifdef SIGSTKFLT
    set.add(SIGSTKFLT);
#endif
    // The real-time signals that the C library leaves to programs (it keeps a few below
    // SIGRTMIN for its threads).
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) set.add(signal);
    return set;
}

SignalSet faultSignals() { return {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}; }

SignalHandlers::SignalHandlers(SignalSet signals, void (*handler)(int), int flags, SignalSet keepIgnored) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    install(signals, action, keepIgnored);
}

SignalHandlers::SignalHandlers(SignalSet signals, void (*handler)(int, siginfo_t*, void*), int flags,
                               SignalSet keepIgnored) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = flags | SA_SIGINFO;
    install(signals, action, keepIgnored);
}

void SignalHandlers::install(SignalSet signals, const struct sigaction& prepared, SignalSet keepIgnored) {
    struct sigaction action = prepared;
    sigemptyset(&action.sa_mask);
    for (int signal : signals.list()) {
        Saved& saved = saved_.emplace_back();
        saved.signal = signal;
        sigaction(signal, nullptr, &saved.previous);
        if (keepIgnored.has(signal) && saved.previous.sa_handler == SIG_IGN) continue;
        saved.installed = sigaction(signal, &action, nullptr) == 0;
    }
}

void SignalHandlers::restore() {
    if (restored_) return;
    restored_ = true;
    for (const Saved& saved : saved_)
        if (saved.installed) sigaction(saved.signal, &saved.previous, nullptr);
}

bool SignalHandlers::handles(int signal) const {
    if (restored_) return false;
    for (const Saved& saved : saved_)
        if (saved.signal == signal) return saved.installed;
    return false;
}

// What a handler shares with its catcher: a handler can reach nothing but globals, so the
// catchers are found through `routes` below, one for each signal number.
struct SignalCatcher::Shared {
    int pipe[2] = {-1, -1};
    std::atomic<std::uint64_t> came{0};
    // Set after each byte is written and cleared before the pipe is drained: a byte left in
    // the pipe always has it set, so that the next take drains it.
    std::atomic<bool> unread{false};
    SignalCatcher::FaultAction onFault = nullptr;
    ~Shared() {
        for (int fd : pipe)
            if (fd >= 0) ::close(fd);
    }
};

namespace {

static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<SignalCatcher::Shared*>::is_always_lock_free,
              "a signal handler may use only lock-free atomics");

std::array<std::atomic<SignalCatcher::Shared*>, 65> routes{};

SignalCatcher::Shared* routeOf(int signal) {
    return signal > 0 && signal < static_cast<int>(routes.size()) ? routes[static_cast<std::size_t>(signal)].load()
                                                                    : nullptr;
}

void note(SignalCatcher::Shared& shared, int signal) {
    shared.came.fetch_or(SignalSet::bit(signal));
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(shared.pipe[1], &byte, 1);
    shared.unread.store(true);
}

void onCaught(int signal) {
    const int saved = errno;
    if (SignalCatcher::Shared* shared = routeOf(signal)) note(*shared, signal);
    errno = saved;
}

void onFaultSignal(int signal, siginfo_t* info, void*) {
    const int saved = errno;
    SignalCatcher::Shared* shared = routeOf(signal);
    // Sent by another process (a fault has a positive code): it waits to be taken.
    if (shared && info && info->si_code <= 0 && info->si_pid != getpid()) {
        note(*shared, signal);
        errno = saved;
        return;
    }
    if (shared && shared->onFault) shared->onFault(signal);
    // The default action from now on; the signal raised here comes as soon as the handler
    // returns (a fault at an instruction would come again there anyway).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
    errno = saved;
}

std::unique_ptr<SignalCatcher::Shared> makeShared(SignalCatcher::FaultAction onFault) {
    auto shared = std::make_unique<SignalCatcher::Shared>();
    shared->onFault = onFault;
    if (::pipe2(shared->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make the signal pipe");
    return shared;
}

// Routes `signals` to `shared`; what each had before is returned, to be put back.
std::vector<std::pair<int, SignalCatcher::Shared*>> route(SignalSet signals, SignalCatcher::Shared* shared) {
    std::vector<std::pair<int, SignalCatcher::Shared*>> previous;
    for (int signal : signals.list())
        if (signal > 0 && signal < static_cast<int>(routes.size()))
            previous.emplace_back(signal, routes[static_cast<std::size_t>(signal)].exchange(shared));
    return previous;
}

}  // namespace

SignalCatcher::SignalCatcher(SignalSet signals, int flags, SignalSet keepIgnored, SignalSet faults,
                             FaultAction onFault)
    : shared_(makeShared(onFault)),
      routes_(route(signals | faults, shared_.get())),
      handlers_(signals.without(faults), onCaught, flags, keepIgnored),
      faultHandlers_(faults, onFaultSignal, flags, keepIgnored) {}

SignalCatcher::~SignalCatcher() {
    faultHandlers_.restore();
    handlers_.restore();
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) routes[static_cast<std::size_t>(it->first)].store(it->second);
}

int SignalCatcher::descriptor() const { return shared_->pipe[0]; }

SignalSet SignalCatcher::take() {
    if (!shared_->unread.exchange(false)) return {};
    unsigned char drain[64];
    while (::read(shared_->pipe[0], drain, sizeof drain) > 0) {
    }
    // Only now: a signal that came during the drain is given here even when its byte
    // stayed behind (the next take drains that byte and finds nothing).
    return SignalSet::fromBits(shared_->came.exchange(0));
}

bool SignalCatcher::pending(int signal) const { return (shared_->came.load() & SignalSet::bit(signal)) != 0; }

void SignalCatcher::raiseAgain(int signal) {
    faultHandlers_.restore();
    handlers_.restore();
    ::raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace zaldor
