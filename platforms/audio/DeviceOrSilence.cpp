#include "platforms/audio/DeviceOrSilence.h"

#include <string>

#include "console/Printable.h"
#include "platforms/audio/SdlToneDevice.h"
#include "platforms/audio/SilentTimer.h"

namespace zaldor {

DeviceOrSilence::DeviceOrSilence(bool openDevice) {
    if (!openDevice) {
        output_ = std::make_unique<SilentTimer>();
        return;
    }
    auto device = std::make_unique<SdlToneDevice>();
    if (!device->opened()) {
        const std::string why = device->error();
        device.reset();
        goSilent(why.c_str());
        return;
    }
    device_ = device.get();
    output_ = std::move(device);
}

DeviceOrSilence::~DeviceOrSilence() = default;

int DeviceOrSilence::sampleRate() const {
    return device_ ? device_->sampleRate() : SdlToneDevice::wantedRate;
}

void DeviceOrSilence::goSilent(const char* why) {
    printMessage("zaldor", std::string("no sound (") + (*why ? why : "no audio device") +
                               "); the music plays silently");
    device_ = nullptr;
    output_ = std::make_unique<SilentTimer>();
}

void DeviceOrSilence::checkDevice() {
    if (!device_ || !device_->lost()) return;
    output_.reset();
    goSilent("the audio device was lost");
}

void DeviceOrSilence::startMusic(MusicQueue& queue) {
    checkDevice();
    output_->startMusic(queue);
}

void DeviceOrSilence::waitForMusic(MusicQueue& queue) {
    checkDevice();
    output_->waitForMusic(queue);
}

void DeviceOrSilence::stopMusic(MusicQueue& queue) { output_->stopMusic(queue); }

void DeviceOrSilence::beep() { output_->beep(); }

}  // namespace zaldor
