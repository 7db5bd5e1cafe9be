/*
 * Forwards the platform's tone calls to the output that openTones makes; before that and after
 * closeTones they reach none.
 */
#include "platforms/audio/TonePlatform.h"

#include "platforms/audio/DeviceOrSilence.h"

namespace zaldor {

void TonePlatform::openTones(bool openDevice) { tones_ = std::make_unique<DeviceOrSilence>(openDevice); }

void TonePlatform::closeTones() { tones_.reset(); }

// False with no output open, and also while a device rests, since that counts as audible.
bool TonePlatform::tonesSilent() const { return tones_ && !tones_->audible(); }

void TonePlatform::startMusic() {
    if (tones_) tones_->startMusic(music());
}

void TonePlatform::waitForMusic() {
    beforeMusicWait();
    if (tones_) tones_->waitForMusic(music());
}

void TonePlatform::stopMusic() {
    if (tones_) tones_->stopMusic(music());
}

void TonePlatform::beep() {
    if (tones_) tones_->beep();
}

}  // namespace zaldor
