#pragma once
// The game in a window on SDL2. The platform owns and wires the window's parts: the window
// itself (SdlWindow), what it shows (SdlDisplay), its events (SdlInput), the tone output
// (TonePlatform's) and the command interpreter's loop (SdlShellLoop); it decides when the
// program's waits show the picture and how long they sleep.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platforms/audio/TonePlatform.h"
#include "platforms/window/SdlWindow.h"

namespace zaldor {

class SdlDisplay;
class SdlInput;

class SdlPlatform : public TonePlatform {
public:
    // Opens the window and the audio device; throws NoDisplay when there is no window.
    explicit SdlPlatform(const WindowSettings& settings = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Platform.
    void present(bool waiting) override;
    void waitForInput(WaitKind kind, std::optional<Nanos> deadline) override;
    Nanos now() override;
    TimeOfDay timeOfDay() override;
    void runShell(ScreenModel& screen) override;
    void shutdown() override;
    // In the window's title, after the game's name.
    void notice(const std::string& text, bool problem) override;

private:
    void attached() override;
    void beforeMusicWait() override;
    void detaching() override;
    bool isOpen() const { return window_ && window_->isOpen(); }
    // The command interpreter cannot be started: says so on the screen and on standard
    // error, waits for a key and ends the program.
    [[noreturn]] void failShell(ScreenModel& screen, const std::string& reason);

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlDisplay> display_;
    std::unique_ptr<SdlInput> input_;

    bool lastWaitWasLine_ = false;
};

}  // namespace zaldor
