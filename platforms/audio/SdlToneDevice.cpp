#include "platforms/audio/SdlToneDevice.h"

#include <algorithm>
#include <dlfcn.h>

namespace zaldor {

namespace {

constexpr int wantedSamples = 1024;

void ignoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

// The system's sound library reports on standard error every device it fails to open;
// the game says in one line of its own that it plays silently. The library is loaded
// here once and stays loaded, so the audio driver that opens it later shares the handler.
void quietSoundLibrary() {
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!library) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(&ignoreSoundLibraryError);
}

}  // namespace

SdlToneDevice::SdlToneDevice() {
    quietSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = wantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = wantedSamples;
    wanted.callback = &SdlToneDevice::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        error_ = SDL_GetError();
        return;
    }
    // The device opens paused: the player exists before the first callback.
    player_ = std::make_unique<MusicPlayer>(obtained.freq);
    SDL_PauseAudioDevice(device_, 0);
}

SdlToneDevice::~SdlToneDevice() {
    if (device_ != 0) {
        // A callback asleep holds the device's lock, which closing it takes: wake it first.
        stopThread();
        SDL_CloseAudioDevice(device_);
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlToneDevice::lost() const {
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SDLCALL SdlToneDevice::fill(void* self, Uint8* stream, int bytes) {
    static_cast<SdlToneDevice*>(self)->fill(reinterpret_cast<float*>(stream),
                                            static_cast<std::size_t>(bytes) / sizeof(float));
}

void SdlToneDevice::fill(float* out, std::size_t frames) {
    {
        // Idle, the audio thread sleeps here instead of rendering silence buffer after buffer
        // (the library's own pause would still wake it for each). It renders the buffer in
        // which the next record starts from its first sample, the voices rising from silence.
        std::unique_lock lock(wakeMutex_);
        wake_.wait(lock, [&] { return stopping_ || !player_->idle(); });
        if (stopping_) {
            std::fill(out, out + frames, 0.0f);
            return;
        }
    }
    player_->render(out, frames);
}

}  // namespace zaldor
