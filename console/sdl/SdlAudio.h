#pragma once
// The tone output in the window: the music player runs in the audio device's callback.

#include <memory>

#include "console/Music.h"

namespace zaldor {

class SdlAudio {
public:
    // Opens the audio device; without one the game runs silent, saying so on standard error.
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool available() const;
    void startMusic(MusicQueue& queue);
    void waitForMusic(MusicQueue& queue);
    void stopMusic(MusicQueue& queue);
    void beep();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zaldor
