#pragma once
// The tone output that a front end owns: the sound device when it opens, else the silent
// timer, which also takes over from a device that is lost while the game runs. Going
// silent for want of a device is said in one line on standard error. While the program
// waits for input and nothing has sounded for a while, the device rests: it is closed
// with the sound library (whose watch for new devices would wake several times a second)
// and opened again at the next tone.

#include <memory>
#include <optional>

#include "console/Platform.h"

#include "platforms/audio/ToneOutput.h"

namespace zaldor {

class SdlToneDevice;

class DeviceOrSilence final : public ToneOutput {
public:
    // Asked not to open a device (muted), it runs silent without a word.
    explicit DeviceOrSilence(bool openDevice = true);
    ~DeviceOrSilence() override;
    DeviceOrSilence(const DeviceOrSilence&) = delete;
    DeviceOrSilence& operator=(const DeviceOrSilence&) = delete;

    // True while the device plays or rests.
    bool available() const { return device_ != nullptr || resting_; }
    // True while the device rests.
    bool resting() const { return resting_; }
    // The rate at which the device's player renders, in samples per second (mono).
    int sampleRate() const;

    bool audible() const override { return available(); }
    void startMusic(MusicQueue& queue) override;
    void waitForMusic(MusicQueue& queue) override;
    void stopMusic(MusicQueue& queue) override;
    void beep() override;

    // How long the device stays open with nothing to sound while the program waits.
    static constexpr Nanos restAfter = 3'000'000'000;
    // For each round of a wait for input: the device rests once `queue`'s player has been
    // idle for restAfter, as seen by these calls; until then, the time to call again.
    std::optional<Nanos> rest(const MusicQueue& queue, Nanos now);

private:
    // Replaces a lost device by the silent timer and opens a resting one again; called
    // before the calls that attach.
    void checkDevice();
    void openDevice();
    void goSilent(const char* why);

    std::unique_ptr<ToneOutput> output_;  // what plays
    SdlToneDevice* device_ = nullptr;     // output_ while it is the device
    bool resting_ = false;                // the device closed until the next tone
    std::optional<Nanos> quietSince_;     // when rest() first found the player idle
};

}  // namespace zaldor
