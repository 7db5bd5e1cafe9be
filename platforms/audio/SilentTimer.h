#pragma once
// The tone output without a sound device: only the music's timing, on a timer thread, so
// that the music still takes its time and every wait for it ends as it would with sound.

#include <thread>

#include "console/MusicSequencer.h"
#include "platforms/audio/ToneThread.h"

namespace zaldor {

class SilentTimer final : public ToneThread {
public:
    SilentTimer();
    ~SilentTimer() override;
    SilentTimer(const SilentTimer&) = delete;
    SilentTimer& operator=(const SilentTimer&) = delete;

    bool audible() const override { return false; }

private:
    void attach(MusicQueue& queue) override { timing_.attach(queue); }
    void requestBeep() override { timing_.requestBeep(); }
    void run();

    // Its frames are nanoseconds of the real clock.
    MusicSequencer timing_{1'000'000'000};
    std::thread thread_;
};

}  // namespace zaldor
