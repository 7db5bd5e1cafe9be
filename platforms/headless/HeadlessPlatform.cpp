#include "platforms/headless/HeadlessPlatform.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "shell/Processes.h"
#include "shell/ScriptedShell.h"
#include "shell/ShellSession.h"

namespace zaldor {

namespace {
// How long what is left of the interpreter's session may take to end on the hang-up.
constexpr std::chrono::milliseconds shellEndGrace{300};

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

// The schedule's keys for the command interpreter: a key's wait is real time there, the
// virtual clock moves on by as much when it is pressed.
class HeadlessPlatform::ShellKeys : public KeyScript {
public:
    explicit ShellKeys(HeadlessPlatform& platform) : platform_(platform) {}
    std::optional<std::chrono::nanoseconds> nextWait() const override {
        const auto key = platform_.schedule_->next();
        if (!key) return std::nullopt;
        return std::chrono::nanoseconds(key->waitBefore);
    }
    void press() override {
        platform_.advanceTo(std::max(platform_.clock_, platform_.lastPress_ + platform_.schedule_->next()->waitBefore));
        platform_.press();
    }
    void beat() override { platform_.beat(); }

private:
    HeadlessPlatform& platform_;
};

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

void HeadlessPlatform::detaching() {
    player_.detach();
    player_.advance(0);  // the record being played goes now, not when the clock moves on
}

void HeadlessPlatform::beat() {
    heartbeat_.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count());
}

void HeadlessPlatform::present(bool waiting) {
    // While the program draws, a key whose time has come goes into the queue at once; before
    // a wait, the wait itself presses it.
    if (!waiting) pressDueKeys(clock_);
}

void HeadlessPlatform::press() {
    KeyQueue& keys = this->keys();
    if (beforeKey_ && isAttached()) beforeKey_(next_, screen());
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

    ShellKeys script(*this);
    ScriptedShell(*session, keys(), script).run();
}

void HeadlessPlatform::endShellSession() const {
    const pid_t session = shellSession_.load();
    if (session > 0) endSession(session, shellEndGrace);
}

}  // namespace zaldor
