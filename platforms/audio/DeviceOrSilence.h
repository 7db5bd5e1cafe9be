#pragma once
// The tone output that a front end owns: the sound device when it opens, else the silent
// timer, which also takes over from a device that is lost while the game runs. Going
// silent for want of a device is said in one line on standard error.

#include <memory>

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

    // True while the device plays.
    bool available() const { return device_ != nullptr; }
    // The rate at which the device's player renders, in samples per second (mono).
    int sampleRate() const;

    bool audible() const override { return available(); }
    void startMusic(MusicQueue& queue) override;
    void waitForMusic(MusicQueue& queue) override;
    void stopMusic(MusicQueue& queue) override;
    void beep() override;

private:
    // Replaces a lost device by the silent timer; called before the calls that attach.
    void checkDevice();
    void goSilent(const char* why);

    std::unique_ptr<ToneOutput> output_;  // what plays
    SdlToneDevice* device_ = nullptr;     // output_ while it is the device
};

}  // namespace zaldor
