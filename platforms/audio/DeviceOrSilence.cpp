/*
 * Passes the tone calls to one output, which is the sound device or a silent timer. A device that
 * fails to open or is lost gives way to the timer for good; one that stays quiet long enough is
 * closed and leaves output_ empty until the next call that goes through checkDevice. device_
 * points into output_ and is null for the timer and at rest.
 */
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
    this->openDevice();
}

void DeviceOrSilence::openDevice() {
    resting_ = false;
    auto device = std::make_unique<SdlToneDevice>();
    if (!device->opened()) {
        const std::string why = device->error();
        // The reason is copied first because error() refers to a string inside the device.
        device.reset();
        goSilent(why.c_str());
        return;
    }
    device_ = device.get();
    output_ = std::move(device);
}

DeviceOrSilence::~DeviceOrSilence() = default;

int DeviceOrSilence::sampleRate() const {
    // A resting device opens again at the same rate.
    return device_ ? device_->sampleRate() : SdlToneDevice::wantedRate;
}

void DeviceOrSilence::goSilent(const char* why) {
    printMessage("zaldor", std::string("no sound (") + (*why ? why : "no audio device") +
                               "); the music plays silently");
    device_ = nullptr;
    output_ = std::make_unique<SilentTimer>();
}

void DeviceOrSilence::checkDevice() {
    quietSince_.reset();
    if (resting_) {
        openDevice();
        return;
    }
    // With the timer in place device_ is null, so no new opening is tried.
    if (!device_ || !device_->lost()) return;
    output_.reset();
    goSilent("the audio device was lost");
}

std::optional<Nanos> DeviceOrSilence::rest(const MusicQueue& queue, Nanos now) {
    if (!device_) return std::nullopt;
    if (!queue.playerIdle()) {
        // A tune still plays: look again when it may have ended and the rest be due.
        quietSince_.reset();
        return now + restAfter;
    }
    if (!quietSince_) quietSince_ = now;
    // Quiet since 10 s, a call at 12 s returns 13 s, and a call at 13 s closes the device.
    if (now - *quietSince_ < restAfter) return *quietSince_ + restAfter;
    device_ = nullptr;
    output_.reset();
    resting_ = true;
    quietSince_.reset();
    return std::nullopt;
}

void DeviceOrSilence::startMusic(MusicQueue& queue) {
    checkDevice();
    output_->startMusic(queue);
}

void DeviceOrSilence::waitForMusic(MusicQueue& queue) {
    checkDevice();
    output_->waitForMusic(queue);
}

void DeviceOrSilence::stopMusic(MusicQueue& queue) {
    quietSince_.reset();
    // At rest output_ is null, and stopping is no reason to open the device again.
    if (resting_) {
        queue.clear();  // no player to stop
        return;
    }
    output_->stopMusic(queue);
}

void DeviceOrSilence::beep() {
    checkDevice();
    output_->beep();
}

}  // namespace zaldor
