#include "console/sdl/SdlAudio.h"

// A silent placeholder until the player is written: records are dropped at once.
namespace zaldor {

struct SdlAudio::Impl {};

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {}
SdlAudio::~SdlAudio() = default;
bool SdlAudio::available() const { return false; }
void SdlAudio::startMusic(MusicQueue& queue) { queue.clear(); }
void SdlAudio::waitForMusic(MusicQueue& queue) { queue.clear(); }
void SdlAudio::stopMusic(MusicQueue& queue) { queue.clear(); }
void SdlAudio::beep() {}

}  // namespace zaldor
