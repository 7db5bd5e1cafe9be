#include "console/sdl/SdlAudio.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "console/MusicPlayer.h"

namespace zaldor {

namespace {

constexpr int wantedRate = 48000;
constexpr int wantedSamples = 1024;
// The longest that a wait for the music sleeps before it lets the window fetch its events.
constexpr auto musicWaitSlice = std::chrono::milliseconds(50);

}  // namespace

struct SdlAudio::Impl {
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
    std::unique_ptr<MusicPlayer> player;

    // Without a device: the player runs on this thread, its samples thrown away.
    std::thread silentClock;
    std::mutex clockMutex;
    std::condition_variable clockWake;
    bool stopping = false;
    std::array<float, 480> scratch{};

    explicit Impl(bool openDevice);
    ~Impl();

    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->player->render(reinterpret_cast<float*>(stream),
                                                 static_cast<std::size_t>(bytes) / sizeof(float));
    }

    void goSilent(const std::string& why);
    void startSilentClock();
    void runSilent();
    void checkDevice();
};

namespace {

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

SdlAudio::Impl::Impl(bool openDevice) {
    if (!openDevice) {
        startSilentClock();
        return;
    }
    quietSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        goSilent(SDL_GetError());
        return;
    }
    subsystem = true;
    SDL_AudioSpec wanted{};
    wanted.freq = wantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = wantedSamples;
    wanted.callback = &Impl::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        goSilent(SDL_GetError());
        return;
    }
    // The device opens paused: the player exists before the first callback.
    player = std::make_unique<MusicPlayer>(obtained.freq);
    SDL_PauseAudioDevice(device, 0);
}

SdlAudio::Impl::~Impl() {
    if (device != 0) SDL_CloseAudioDevice(device);
    if (silentClock.joinable()) {
        {
            std::lock_guard lock(clockMutex);
            stopping = true;
        }
        clockWake.notify_all();
        silentClock.join();
    }
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Impl::goSilent(const std::string& why) {
    std::fprintf(stderr, "zaldor: no sound (%s); the music plays silently\n",
                 why.empty() ? "no audio device" : why.c_str());
    startSilentClock();
}

void SdlAudio::Impl::startSilentClock() {
    if (!player) player = std::make_unique<MusicPlayer>(wantedRate);
    silentClock = std::thread([this] { runSilent(); });
}

void SdlAudio::Impl::runSilent() {
    // Block after block on the real clock, counted in samples so that it never drifts.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point origin = Clock::now();
    const double nanosPerSample = 1e9 / player->sampleRate();
    std::int64_t rendered = 0;
    std::unique_lock lock(clockMutex);
    while (!stopping) {
        const auto due = origin + std::chrono::nanoseconds(static_cast<std::int64_t>(
                                      static_cast<double>(rendered + static_cast<std::int64_t>(
                                                                         scratch.size())) *
                                      nanosPerSample));
        if (clockWake.wait_until(lock, due, [this] { return stopping; })) break;
        lock.unlock();
        player->render(scratch.data(), scratch.size());
        rendered += static_cast<std::int64_t>(scratch.size());
        lock.lock();
    }
}

void SdlAudio::Impl::checkDevice() {
    // A device that went away (unplugged, the sound server ended) stops calling back.
    if (device == 0 || SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    goSilent("the audio device was lost");
}

SdlAudio::SdlAudio(bool openDevice) : impl_(std::make_unique<Impl>(openDevice)) {}
SdlAudio::~SdlAudio() = default;

bool SdlAudio::available() const { return impl_->device != 0; }

int SdlAudio::sampleRate() const { return impl_->player->sampleRate(); }

void SdlAudio::startMusic(MusicQueue& queue) {
    impl_->checkDevice();
    impl_->player->attach(queue);
    queue.start();
}

void SdlAudio::waitForMusic(MusicQueue& queue) {
    impl_->checkDevice();
    impl_->player->attach(queue);
    queue.waitChange(musicWaitSlice);
}

void SdlAudio::stopMusic(MusicQueue& queue) { queue.clear(); }

void SdlAudio::beep() { impl_->player->requestBeep(); }

}  // namespace zaldor
