#include "platforms/audio/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <cstdio>
#include <mutex>
#include <pthread.h>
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
    // With a device: the tone renderer in its callback.
    std::unique_ptr<MusicPlayer> player;
    // Without one: only the music's timing, on a timer thread, so that nothing is rendered.
    std::unique_ptr<MusicSequencer> timing;
    std::thread silentClock;

    // The callback sleeps while nothing sounds and the timer between the moments that the
    // program could see; the program wakes them when it starts music, beeps or stops.
    std::mutex wakeMutex;
    std::condition_variable wake;
    bool stopping = false;  // under wakeMutex: the device closes or the timer ends

    explicit Impl(bool openDevice);
    ~Impl();

    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->fill(reinterpret_cast<float*>(stream),
                                       static_cast<std::size_t>(bytes) / sizeof(float));
    }
    void fill(float* out, std::size_t frames);

    void attach(MusicQueue& queue);
    void wakeUp();
    void goSilent(const std::string& why);
    void startSilentClock();
    void runSilent();
    void closeDevice();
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
    closeDevice();
    if (silentClock.joinable()) {
        {
            std::lock_guard lock(wakeMutex);
            stopping = true;
        }
        wake.notify_all();
        silentClock.join();
    }
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Impl::fill(float* out, std::size_t frames) {
    {
        // Idle, the audio thread sleeps here instead of rendering silence buffer after buffer
        // (the library's own pause would still wake it for each). It renders the buffer in
        // which the next record starts from its first sample, the voices rising from silence.
        std::unique_lock lock(wakeMutex);
        wake.wait(lock, [&] { return stopping || !player->idle(); });
        if (stopping) {
            std::fill(out, out + frames, 0.0f);
            return;
        }
    }
    player->render(out, frames);
}

void SdlAudio::Impl::attach(MusicQueue& queue) {
    if (player) player->attach(queue);
    if (timing) timing->attach(queue);
}

void SdlAudio::Impl::wakeUp() {
    { std::lock_guard lock(wakeMutex); }
    wake.notify_all();
}

void SdlAudio::Impl::goSilent(const std::string& why) {
    std::fprintf(stderr, "zaldor: no sound (%s); the music plays silently\n",
                 why.empty() ? "no audio device" : why.c_str());
    startSilentClock();
}

void SdlAudio::Impl::startSilentClock() {
    timing = std::make_unique<MusicSequencer>(1'000'000'000);
    silentClock = std::thread([this] { runSilent(); });
}

void SdlAudio::Impl::runSilent() {
    // The timing's frames are nanoseconds of the real clock: each wake moves it on by the
    // time that really passed, so that it never drifts however late the thread wakes.
    using Clock = std::chrono::steady_clock;
    pthread_setname_np(pthread_self(), "zaldor-timer");
    std::unique_lock lock(wakeMutex);
    Clock::time_point at = Clock::now();
    while (!stopping) {
        const Clock::time_point now = Clock::now();
        timing->advance(std::chrono::duration_cast<std::chrono::nanoseconds>(now - at).count());
        at = now;
        if (timing->idle()) {
            wake.wait(lock, [&] { return stopping || !timing->idle(); });
            // The next tune starts now, not when the timer last woke.
            at = Clock::now();
        } else {
            wake.wait_until(lock, at + std::chrono::nanoseconds(timing->framesToNextChange()));
        }
    }
}

void SdlAudio::Impl::closeDevice() {
    if (device == 0) return;
    // A callback asleep holds the device's lock, which closing it takes: wake it first.
    {
        std::lock_guard lock(wakeMutex);
        stopping = true;
    }
    wake.notify_all();
    SDL_CloseAudioDevice(device);
    device = 0;
    std::lock_guard lock(wakeMutex);
    stopping = false;
}

void SdlAudio::Impl::checkDevice() {
    // A device that went away (unplugged, the sound server ended) stops calling back.
    if (device == 0 || SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED) return;
    closeDevice();
    player.reset();
    goSilent("the audio device was lost");
}

SdlAudio::SdlAudio(bool openDevice) : impl_(std::make_unique<Impl>(openDevice)) {}
SdlAudio::~SdlAudio() = default;

bool SdlAudio::available() const { return impl_->device != 0; }

int SdlAudio::sampleRate() const {
    return impl_->player ? impl_->player->sampleRate() : wantedRate;
}

void SdlAudio::startMusic(MusicQueue& queue) {
    impl_->checkDevice();
    impl_->attach(queue);
    queue.start();
    impl_->wakeUp();
}

void SdlAudio::waitForMusic(MusicQueue& queue) {
    impl_->checkDevice();
    impl_->attach(queue);
    queue.waitChange(musicWaitSlice);
}

void SdlAudio::stopMusic(MusicQueue& queue) {
    queue.clear();
    impl_->wakeUp();
}

void SdlAudio::beep() {
    if (impl_->player) impl_->player->requestBeep();
    if (impl_->timing) impl_->timing->requestBeep();
    impl_->wakeUp();
}

}  // namespace zaldor
