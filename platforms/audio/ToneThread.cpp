#include "platforms/audio/ToneThread.h"

#include <chrono>

namespace zaldor {

namespace {

// The longest that a wait for the music sleeps before the front end fetches its events.
constexpr auto musicWaitSlice = std::chrono::milliseconds(50);

}  // namespace

void ToneThread::startMusic(MusicQueue& queue) {
    attach(queue);
    queue.start();
    wakeUp();
}

void ToneThread::waitForMusic(MusicQueue& queue) {
    attach(queue);
    queue.waitChange(musicWaitSlice);
}

void ToneThread::stopMusic(MusicQueue& queue) {
    queue.clear();
    wakeUp();
}

void ToneThread::beep() {
    requestBeep();
    wakeUp();
}

void ToneThread::wakeUp() {
    // Taking the lock orders the change that the thread is woken for before its next look.
    { std::lock_guard lock(wakeMutex_); }
    wake_.notify_all();
}

void ToneThread::stopThread() {
    {
        std::lock_guard lock(wakeMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

}  // namespace zaldor
