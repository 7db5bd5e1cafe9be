#pragma once
// The page around the program: everything the web platform asks of the browser, as plain
// calls. This unit alone talks to the browser (the page's script in index.html does the
// browser's side).

#include <cstdint>
#include <string_view>

#include "console/Platform.h"
#include "platforms/web/WebKeys.h"
#include "platforms/web/WebPicture.h"

namespace zaldor::browser {

// Puts a picture of width x height RGBA pixels on the canvas.
void showPicture(const std::uint8_t* rgba, int width, int height);
// Shows the line editor's cursor (blinking) over the picture, or hides it.
void showCursor(const CursorMark* cursor);

// Lets the browser run for `milliseconds` (no limit when negative), or until wake().
void sleep(double milliseconds);
// Ends the current sleep soon (from a key handler).
void wake();
// The program waits for input (0 a key, 1 a poll, 2 a line, 3 a pause) with no key
// queued: the page counts these waits, so that a driver can tell when a key was taken.
void waiting(int kind);
// The browser's monotonic clock.
Nanos now();
TimeOfDay localTime();

// The tone output (see ToneSink); times in seconds on the clock of now().
void beginRun(double latencySeconds);
void record(int frequency, int ticks, double atSeconds);
void beep(double atSeconds);
void endRun();
void cancelRun();

// One of the page's own words (PageWords.h) in the program's language.
void pageWord(std::string_view id, std::string_view text);
// The page's language, and the one its language button offers, by its code and its name.
void offerLanguage(std::string_view current, std::string_view next, std::string_view nextName);

// The program has ended: the page says so and offers to play again.
void ended(int status, std::string_view message);

// Receives the page's keydown events while it lives.
class KeyListener {
public:
    KeyListener();
    virtual ~KeyListener();
    KeyListener(const KeyListener&) = delete;
    KeyListener& operator=(const KeyListener&) = delete;

    // True when the browser must not act on the key itself.
    virtual bool keyDown(std::string_view key, WebModifiers modifiers) = 0;
    // Alt+Enter and F11.
    static void toggleFullscreen();
};

}  // namespace zaldor::browser
