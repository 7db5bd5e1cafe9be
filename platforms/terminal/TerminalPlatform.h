#pragma once
// The game in the terminal it was started from: the picture as character cells, keys
// from the terminal's input, tones through the sound device (or the terminal's bell), and
// the command interpreter on the terminal itself.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platforms/audio/TonePlatform.h"
#include "platforms/terminal/TerminalFrame.h"
#include "platforms/terminal/TerminalPicture.h"
#include "platforms/terminal/TerminalProbe.h"

namespace zaldor {

class PixelPicture;
class TerminalKeys;
class TerminalSession;

struct TerminalSettings {
    GraphicsRequest graphics = GraphicsRequest::Symbols;
    bool mute = false;  // no sound device is opened
};

class TerminalPlatform : public TonePlatform {
public:
    // Takes the terminal over; throws NoTerminal when standard input and output are not one.
    explicit TerminalPlatform(const TerminalSettings& settings = {});
    ~TerminalPlatform() override;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    // True when the game can play in the terminal it was started from.
    static bool available();

    void present(bool waiting) override;
    void waitForInput(WaitKind kind, std::optional<Nanos> deadline) override;
    Nanos now() override;
    TimeOfDay timeOfDay() override;
    void beep() override;
    void runShell(ScreenModel& screen) override;
    void shutdown() override;
    // In the terminal's title, with its bell; the title before the game comes back after it.
    void notice(const std::string& text, bool problem) override;

private:
    void beforeMusicWait() override;
    // Asks the terminal what the request needs to know, and makes the picture it chooses.
    void chooseDrawings(GraphicsRequest request);
    // The terminal's bytes without its late answers to the question at the start.
    std::string withoutAnswers(const std::string& bytes);
    // The terminal has room for the picture; the room it needs.
    bool roomFor(TerminalSize size) const;
    TerminalSize roomNeeded() const;
    void showPixels(bool cursor);
    // Ends the game when a terminating signal has come; redraws after a resize.
    void checkSignals();
    // Reads what the terminal sent and delivers its keys; waits at most `timeoutMs` for
    // it (0: only what is there, -1: until something comes).
    void readInput(int timeoutMs);
    void deliverKeys(bool force);
    // Shows the picture now if it changed; with the line editor's cursor when asked.
    void showFrame(bool cursor);
    bool frameNeeded(bool cursor) const;
    // While the terminal is too small for the picture, asks for the size and waits.
    void waitForRoom();
    // Writes to the terminal; ends the game when a signal that ends it stops the write.
    void send(std::string_view bytes);

    std::unique_ptr<TerminalSession> session_;
    std::unique_ptr<TerminalKeys> keys_;
    std::unique_ptr<TerminalPicture> picture_;
    std::unique_ptr<PixelPicture> pixels_;  // the exact picture, where the terminal shows pixels
    std::optional<TerminalReplies> replies_;  // until the terminal has given all its answers
    TerminalFrame frame_;

    std::optional<std::uint64_t> pictured_;  // the screen generation the picture was made from
    bool cursorShown_ = false;
    std::pair<int, int> cursorAt_{-1, -1};
    Nanos lastFrame_ = 0;
    Nanos lastRead_ = 0;
    Nanos pendingSince_ = 0;  // when the decoder began to hold back an unfinished sequence
    bool bellPending_ = false;
    // The line editor's cursor blinks from this moment on (as in the window).
    Nanos blinkOrigin_ = 0;
    bool blinkShown_ = false;  // the last picture of pixels showed the cursor
    bool lastWaitWasLine_ = false;
    bool titled_ = false;  // the terminal's own title was put aside for a notice
};

}  // namespace zaldor
