#pragma once
// The tone output through the sound device: the music player renders its tones, band
// limited, in SDL's audio callback.

#include <SDL.h>

#include <memory>
#include <string>

#include "console/MusicPlayer.h"
#include "platforms/audio/ToneThread.h"

namespace zaldor {

class SdlToneDevice final : public ToneThread {
public:
    // The rate asked of the device; it may give another.
    static constexpr int wantedRate = 48000;

    // Opens the sound device; without one, opened() is false and error() says why.
    SdlToneDevice();
    ~SdlToneDevice() override;
    SdlToneDevice(const SdlToneDevice&) = delete;
    SdlToneDevice& operator=(const SdlToneDevice&) = delete;

    bool opened() const { return device_ != 0; }
    const std::string& error() const { return error_; }
    // A device that went away (unplugged, the sound server ended) stops calling back.
    bool lost() const;
    // The rate at which the player renders, in samples per second (mono).
    int sampleRate() const { return player_->sampleRate(); }

    bool audible() const override { return opened(); }

private:
    void attach(MusicQueue& queue) override { player_->attach(queue); }
    void requestBeep() override { player_->requestBeep(); }

    static void SDLCALL fill(void* self, Uint8* stream, int bytes);
    void fill(float* out, std::size_t frames);

    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<MusicPlayer> player_;
    std::string error_;
};

}  // namespace zaldor
