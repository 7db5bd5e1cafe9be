#pragma once
// The window's events. Key presses become PC keys in the console's key queue (SdlKeys),
// or, while the command interpreter runs, the bytes of its terminal; F11 and Alt+Enter
// toggle full screen (those of one batch of events folded into one switch after it) and
// never reach the program; the close button, and SIGINT and SIGTERM
// (which SDL turns into a quit), end the program with status 0 (ProgramExit); changes of
// the window go to the display, and every key restarts the cursor's blink. It fetches the
// events from the window system, and sleeps until one may have come.

#include <cstdint>
#include <optional>

#include "console/KeyQueue.h"
#include "console/Platform.h"
#include "platforms/window/SdlKeys.h"

union SDL_Event;

namespace zaldor {

class SdlDisplay;
class SdlWindow;
class ShellSession;

class SdlInput {
public:
    // Both must outlive it.
    SdlInput(SdlWindow& window, SdlDisplay& display);

    // The queue that key presses go into; before it is given, none are handled.
    void attach(KeyQueue& keys) { keys_ = &keys; }
    void detach() { keys_ = nullptr; }
    // From now on typed keys go to this interpreter's terminal (null: to the key queue).
    void routeTo(ShellSession* shell) { shell_ = shell; }

    // Handles the events that SDL already holds.
    void handleFetched();
    // Fetches the window system's events into SDL and handles them.
    void fetch();
    // While the program draws: fetches if the last fetch is a while ago.
    void fetchIfDue(Nanos at);
    // Whether events may be waiting unseen in SDL's hands (showing the picture reads the
    // connection): fetch before sleeping on the connection.
    bool fetchNeeded() const;
    // When events are fetched next even if the connection stays quiet.
    Nanos nextQuietFetch() const;
    // The file descriptor to sleep on for the window system's events, -1 when unknown.
    int connection() const;

    // Sleeps until an event may have come, at most `milliseconds` (none: no limit), and
    // handles what came.
    void sleep(std::optional<int> milliseconds);

private:
    void handle(const SDL_Event& event);
    // The full screen switch that the presses handled so far call for, if any.
    void switchIfPressed();
    void deliver(KeyPress key);

    SdlWindow& window_;
    SdlDisplay& display_;
    KeyQueue* keys_ = nullptr;
    ShellSession* shell_ = nullptr;
    FullscreenPresses fullscreenPresses_;
    Nanos lastFetch_ = 0;    // when events were last fetched from the window system
    Nanos lastKeyEvent_ = 0; // when the last key or text came
    std::uint16_t lastKeyModifiers_ = 0;  // of the last key down, for the text it types
};

}  // namespace zaldor
