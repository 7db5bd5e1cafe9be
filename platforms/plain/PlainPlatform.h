#pragma once
// The game as plain text: lines in on standard input, UTF-8 text out on standard output,
// no escape sequence and no cursor movement. Each time the game waits it writes what
// changed on the screen, then the prompt, and reads a line. Nothing waits on the clock:
// pauses and the music take no time on its own clock, unless the tunes are asked for.

#include <optional>
#include <string>
#include <string_view>

#include "console/MusicSequencer.h"
#include "console/StandardOutput.h"
#include "platforms/audio/TonePlatform.h"
#include "platforms/plain/PlainInput.h"
#include "platforms/plain/PlainNarrator.h"
#include "shell/Signals.h"

namespace zaldor {

struct PlainSettings {
    bool tunes = false;  // the tunes and the warning tone through the sound device
};

class PlainPlatform : public TonePlatform {
public:
    explicit PlainPlatform(const PlainSettings& settings = {});
    ~PlainPlatform() override;
    PlainPlatform(const PlainPlatform&) = delete;
    PlainPlatform& operator=(const PlainPlatform&) = delete;

    void present(bool) override {}
    void waitForInput(WaitKind kind, std::optional<Nanos> deadline) override;
    Nanos now() override { return clock_; }
    TimeOfDay timeOfDay() override;
    void startMusic() override;
    void waitForMusic() override;
    void stopMusic() override;
    void beep() override;
    void runShell(ScreenModel& screen) override;
    // Ends the output with a newline, whatever the game was waiting for.
    void shutdown() override;

private:
    void attached() override;
    void detaching() override;
    void beforeMusicWait() override;
    void write(std::string_view text);
    // Ends the game with status 130 when a break (SIGINT) has come.
    void checkBreak();
    void advanceTo(Nanos when);

    bool tunes_;
    bool inputIsTerminal_;
    bool outputIsTerminal_;
    // Only holds the place of a closed standard output, so that no descriptor opened later
    // (the interpreter's pipe) becomes it; the text goes out unbuffered (writeAll).
    StandardOutput placeOfOutput_;
    char lastWritten_ = '\n';
    SignalCatcher breaks_;
    PlainInput input_;
    PlainNarrator narrator_;
    Nanos clock_ = 0;
    // The music on its own clock, when nothing is heard: its frames are nanoseconds.
    MusicSequencer player_{1'000'000'000};
};

}  // namespace zaldor
