#include "platforms/headless/HeadlessPlatform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <unistd.h>

#include "shell/Processes.h"
#include "shell/ShellSession.h"

namespace zaldor {

namespace {
// A scripted key goes to the command interpreter when it waits for input, has answered the
// previous key (or let this long pass without) and its terminal has been quiet a moment.
constexpr std::chrono::milliseconds shellQuiet{30};
constexpr std::chrono::milliseconds shellReplyWait{300};
// How often to look again whether the interpreter waits for input: the more rarely
// the longer it has not been, up to the longest.
constexpr std::chrono::milliseconds shellLookPeriod{5};
constexpr std::chrono::milliseconds shellLongestLook{40};
// How long what is left of the interpreter's session may take to end on the hang-up.
constexpr std::chrono::milliseconds shellEndGrace{300};

// The write end of the pipe that the signal catcher below writes to. A signal handler has
// no other way to reach the program; it is set only while a SignalsEndTheSession lives.
std::atomic<int> signalPipe{-1};

void noteSignal(int signal) {
    const int fd = signalPipe.load();
    const auto number = static_cast<unsigned char>(signal);
    if (fd >= 0) [[maybe_unused]] ssize_t n = ::write(fd, &number, 1);
}

// While the interpreter runs, the signals that end the program (an interrupt, a
// termination, a hang-up) are caught, so that its session is ended first; `raise` then
// ends the program as the signal would have.
class SignalsEndTheSession {
public:
    SignalsEndTheSession() {
        if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
            fds_[0] = fds_[1] = -1;
            return;
        }
        signalPipe.store(fds_[1]);
        struct sigaction catcher {};
        catcher.sa_handler = noteSignal;
        sigemptyset(&catcher.sa_mask);
        for (std::size_t i = 0; i < std::size(signals); ++i) {
            struct sigaction& previous = previous_[i];
            sigaction(signals[i], nullptr, &previous);
            // A signal the program was started to ignore stays ignored.
            if (previous.sa_handler != SIG_IGN) sigaction(signals[i], &catcher, nullptr);
        }
    }
    ~SignalsEndTheSession() {
        restore();
        signalPipe.store(-1);
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }
    SignalsEndTheSession(const SignalsEndTheSession&) = delete;
    SignalsEndTheSession& operator=(const SignalsEndTheSession&) = delete;

    int descriptor() const { return fds_[0]; }
    // The signal caught, if one was.
    std::optional<int> caught() const {
        unsigned char number = 0;
        if (fds_[0] < 0 || ::read(fds_[0], &number, 1) != 1) return std::nullopt;
        return number;
    }
    // Puts the program's own handling back and gives it the signal.
    [[noreturn]] void raiseAgain(int signal) {
        restore();
        ::raise(signal);
        std::_Exit(128 + signal);  // a handler of the program's own that came back
    }

private:
    void restore() {
        if (fds_[0] < 0) return;
        for (std::size_t i = 0; i < std::size(signals); ++i) sigaction(signals[i], &previous_[i], nullptr);
    }

    static constexpr int signals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction previous_[std::size(signals)] {};
    int fds_[2] = {-1, -1};
};

class ListedKeys : public KeySchedule {
public:
    explicit ListedKeys(std::vector<ScheduledKey> keys) : keys_(std::move(keys)) {}
    std::optional<ScheduledKey> next() const override {
        if (next_ >= keys_.size()) return std::nullopt;
        return keys_[next_];
    }
    void take() override { ++next_; }

private:
    std::vector<ScheduledKey> keys_;
    std::size_t next_ = 0;
};
}  // namespace

HeadlessPlatform::HeadlessPlatform(std::vector<ScheduledKey> schedule, TimeOfDay start)
    : ownSchedule_(std::make_unique<ListedKeys>(std::move(schedule))),
      schedule_(ownSchedule_.get()),
      start_(start) {
    beat();
}

HeadlessPlatform::HeadlessPlatform(KeySchedule& schedule, TimeOfDay start)
    : schedule_(&schedule), start_(start) {
    beat();
}

void HeadlessPlatform::attached() { player_.attach(music()); }

void HeadlessPlatform::beat() {
    heartbeat_.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count());
}

void HeadlessPlatform::present(const ScreenModel& screen, bool waiting) {
    screen_ = &screen;
    // While the program draws, a key whose time has come goes into the queue at once; before
    // a wait, the wait itself presses it.
    if (!waiting) pressDueKeys(clock_);
}

void HeadlessPlatform::press() {
    KeyQueue& keys = this->keys();
    if (beforeKey_ && screen_) beforeKey_(next_, *screen_);
    const ScheduledKey scheduled = *schedule_->next();
    schedule_->take();
    ++next_;
    lastPress_ = clock_;
    if (scheduled.modifier)
        keys.noteModifierPress();
    else
        keys.push(scheduled.key);
}

Nanos HeadlessPlatform::dueTime(const ScheduledKey& key) const {
    return std::max(clock_, lastPress_ + key.waitBefore);
}

void HeadlessPlatform::pressDueKeys(Nanos when) {
    for (auto key = schedule_->next(); key && key->atTime && dueTime(*key) <= when;
         key = schedule_->next()) {
        advanceTo(dueTime(*key));
        press();
    }
}

void HeadlessPlatform::waitForInput(WaitKind kind, std::optional<Nanos> deadline) {
    beat();
    KeyQueue& keys = this->keys();
    if (const auto key = schedule_->next()) {
        // A key at a time comes at its time. Any other scripted key comes when the queue is
        // empty; a pause without a time limit takes it even with keys pending, since nothing
        // else could end it.
        const bool mayPress =
            key->atTime || keys.empty() || (kind == WaitKind::Pause && !deadline);
        if (mayPress || !deadline) {
            const Nanos due = dueTime(*key);
            if (!deadline || due <= *deadline) {
                advanceTo(due);
                press();
                return;
            }
        }
        advanceTo(*deadline);
        return;
    }
    if (deadline) {
        advanceTo(std::max(clock_, *deadline));
        return;
    }
    throw InputExhausted{};
}

TimeOfDay HeadlessPlatform::timeOfDay() {
    const std::int64_t startHundredths =
        ((start_.hours * 60LL + start_.minutes) * 60 + start_.seconds) * 100 + start_.hundredths;
    std::int64_t t = (startHundredths + clock_ / 10'000'000) % (24LL * 3600 * 100);
    TimeOfDay now;
    now.hundredths = static_cast<int>(t % 100);
    t /= 100;
    now.seconds = static_cast<int>(t % 60);
    t /= 60;
    now.minutes = static_cast<int>(t % 60);
    now.hours = static_cast<int>(t / 60);
    return now;
}

// --- The player on the virtual clock -------------------------------------------------

void HeadlessPlatform::log(Nanos at, const std::string& what) {
    if (!sound_) return;
    sound_(std::to_string(at / 1'000'000) + " " + what);
}

void HeadlessPlatform::advanceTo(Nanos when) {
    const Nanos from = clock_;
    clock_ = std::max(clock_, when);
    player_.advance(clock_ - from, [&](const MusicEntry& r, Nanos frame) {
        log(from + frame, r.isSilence() ? "silence " + std::to_string(r.ticks)
                                        : "tone " + std::to_string(r.frequency) + " " +
                                              std::to_string(r.ticks));
    });
}

void HeadlessPlatform::startMusic() {
    music().start();
    advanceTo(clock_);
}

void HeadlessPlatform::waitForMusic() {
    beat();
    if (!player_.playing()) {
        if (music().size() > 0) startMusic();
        return;
    }
    const Nanos target = clock_ + player_.framesToNextChange();
    pressDueKeys(target);
    advanceTo(target);
}

void HeadlessPlatform::stopMusic() {
    music().clear();
    advanceTo(clock_);
}

void HeadlessPlatform::finishMusic() {
    while (player_.playing()) advanceTo(clock_ + player_.framesToRecordEnd());
}

void HeadlessPlatform::beep() { log(clock_, "beep"); }

void HeadlessPlatform::runShell(ScreenModel& screen) {
    ++shellRuns_;
    screen_ = &screen;
    std::optional<ShellSession> session;
    try {
        session.emplace(screen);
    } catch (const ShellStartError& error) {
        throw ConsoleError(std::string("runShell: the command interpreter could not be started: ") + error.what());
    }
    struct Active {
        std::atomic<pid_t>& session;
        ~Active() { session.store(0); }
    } active{shellSession_};
    shellSession_.store(session->session());

    // Keys the program left unread go first. A scripted key with a wait before it goes when
    // that much real time has passed since the previous one; a key without goes when the
    // interpreter (or its job in the foreground) waits for input, has answered what it was
    // sent (most keys echo) and its terminal has been quiet for a moment. When the script
    // has run out there, the interpreter's input ends.
    SignalsEndTheSession signals;
    using Clock = ShellSession::Clock;
    Clock::time_point handed;
    Clock::time_point replyBy;  // until then a key's answer is waited for
    auto sent = [&] {
        handed = Clock::now();
        replyBy = session->terminal().inputPending() ? handed + shellReplyWait : handed;
    };
    auto hand = [&](Nanos wait) {
        advanceTo(std::max(clock_, lastPress_ + wait));
        press();
        session->typeKeys(keys());
        sent();
    };
    session->typeKeys(keys());
    sent();
    bool inputEnded = false;
    std::chrono::milliseconds look = shellLookPeriod;
    std::vector<pollfd> fds;
    for (;;) {
        session->step();
        if (session->finished()) break;
        const Clock::time_point t = Clock::now();
        const bool quiet = t >= session->lastActivity() + shellQuiet;
        const bool answered = session->lastOutput() > handed || t >= replyBy;
        const bool ready = quiet && answered && session->waitingForInput();
        std::optional<Clock::time_point> wake = session->deadline();
        auto earliest = [&wake](Clock::time_point when) { wake = wake ? std::min(*wake, when) : when; };

        if (const auto next = schedule_->next(); next && next->waitBefore > 0) {
            beat();  // the script waits, not the interpreter
            const Clock::time_point due = handed + std::chrono::nanoseconds(next->waitBefore);
            if (t >= due) {
                hand(next->waitBefore);
                continue;
            }
            earliest(due);
        } else if (ready) {
            beat();
            if (!scheduleDone()) {
                hand(0);
                continue;
            }
            if (inputEnded) {
                session->hangUp();
                break;
            }
            session->endInput();
            sent();
            inputEnded = true;
            continue;
        }
        if (!quiet)
            earliest(session->lastActivity() + shellQuiet);
        else if (!answered)
            earliest(replyBy);
        else
            earliest(t + look);
        // A job that runs a while is looked at more rarely; any activity starts anew.
        look = quiet && answered ? std::min(2 * look, std::chrono::milliseconds(shellLongestLook)) : shellLookPeriod;

        fds.clear();
        session->addDescriptors(fds);
        if (signals.descriptor() >= 0) fds.push_back(pollfd{signals.descriptor(), POLLIN, 0});
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now());
        ::poll(fds.data(), fds.size(), static_cast<int>(std::max<std::int64_t>(0, left.count())));
        if (const auto signal = signals.caught()) {
            session->hangUp();
            signals.raiseAgain(*signal);
        }
    }
}

void HeadlessPlatform::endShellSession() const {
    const pid_t session = shellSession_.load();
    if (session > 0) endSession(session, shellEndGrace);
}

}  // namespace zaldor
