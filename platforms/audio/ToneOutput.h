#pragma once
// The tone output of a front end on the real clock (the window, the terminal): it keeps the
// promises of Platform.h's tone calls for the music queue it is given. Two play the tones:
// the sound device (SdlToneDevice) and, without one, a silent timer (SilentTimer); which one
// plays is chosen by DeviceOrSilence.

#include "console/Music.h"

namespace zaldor {

class ToneOutput {
public:
    virtual ~ToneOutput() = default;

    // True while the tones are heard; false when they only take their time.
    virtual bool audible() const = 0;
    // Starts the queue and wakes the player.
    virtual void startMusic(MusicQueue& queue) = 0;
    // Sleeps until the player has taken a record or gone idle, at most a slice short enough
    // for the front end to keep fetching its events between the calls.
    virtual void waitForMusic(MusicQueue& queue) = 0;
    // Stops the player at once and drops what is queued.
    virtual void stopMusic(MusicQueue& queue) = 0;
    // A short warning tone; the caller has waited until the player is idle.
    virtual void beep() = 0;
};

}  // namespace zaldor
