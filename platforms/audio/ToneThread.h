#pragma once
// What the device and the silent timer share: each plays on a thread of its own that
// sleeps while nothing sounds, and the program's tone calls wake it.

#include <condition_variable>
#include <mutex>

#include "platforms/audio/ToneOutput.h"

namespace zaldor {

class ToneThread : public ToneOutput {
public:
    void startMusic(MusicQueue& queue) final;
    void waitForMusic(MusicQueue& queue) final;
    void stopMusic(MusicQueue& queue) final;
    void beep() final;

protected:
    // The player's side: the queue it plays from (called before each start and wait, from
    // the program's thread) and the warning tone's request.
    virtual void attach(MusicQueue& queue) = 0;
    virtual void requestBeep() = 0;

    // Wakes the player's thread from its sleep on `wake_`.
    void wakeUp();
    // Tells the player's thread to stop sleeping for good (the device closes, the timer ends).
    void stopThread();

    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;  // under wakeMutex_
};

}  // namespace zaldor
