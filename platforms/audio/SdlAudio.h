#pragma once
// The tone output in the window: the music player runs in the audio device's callback.
// Without a device the player runs on a silent timer instead, so that the music still
// takes its time and every wait for it ends as it would with sound.

#include <memory>

#include "console/Music.h"

namespace zaldor {

class SdlAudio {
public:
    // Opens the audio device; without one the game runs silent, saying so on standard error.
    // Asked not to open one, it runs silent without a word.
    explicit SdlAudio(bool openDevice = true);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool available() const;
    // The rate at which the player renders, in samples per second (mono).
    int sampleRate() const;

    void startMusic(MusicQueue& queue);
    void waitForMusic(MusicQueue& queue);
    void stopMusic(MusicQueue& queue);
    void beep();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zaldor
