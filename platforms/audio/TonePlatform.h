#pragma once
// A front end that owns a tone output of its own (the window, the terminal): the platform's
// tone calls go to it here, once for all of them.

#include <memory>

#include "console/Platform.h"
#include "platforms/audio/DeviceOrSilence.h"

namespace zaldor {

class TonePlatform : public Platform {
public:
    void startMusic() override;
    void waitForMusic() override;
    void stopMusic() override;
    void beep() override;

protected:
    // Opens the tone output (DeviceOrSilence): a front end calls it where a line saying
    // that there is no sound may be printed.
    void openTones(bool openDevice);
    // The player stops using the music queue; for shutdown(). The tone calls do nothing after.
    void closeTones();
    // The console goes with its music queue: the tone output closes.
    void detaching() override { closeTones(); }
    // True when the tones only take their time: the output is open and nothing is heard.
    bool tonesSilent() const;
    // For each round of a wait for input: lets a device that has sounded nothing for a
    // while rest; the time at which to call again, if any.
    std::optional<Nanos> restTones(Nanos now) { return tones_ ? tones_->rest(music(), now) : std::nullopt; }
    // Waiting for the music is waiting too: the front end shows its picture and takes keys
    // before each wait.
    virtual void beforeMusicWait() = 0;

private:
    std::unique_ptr<DeviceOrSilence> tones_;
};

}  // namespace zaldor
