#pragma once
// The page around the program: everything the web platform asks of the browser, as plain
// calls. This unit alone talks to the browser (the page's script in index.html does the
// browser's side).

#include <cstdint>
#include <optional>
#include <string>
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

// The screen as text for the page's live region, a line each ("\n" after each).
void showText(std::string_view text);

// The query of the page's address ("?skip-title&mute"), as outside input to be read.
std::string addressQuery();
// The page's sound off (its button says so) or on.
void setMuted(bool muted);

// A line beside the picture (a save, a restore, or why one could not be done); a problem
// also goes to the browser's console.
void notice(const std::string& text, bool problem);

// The browser's storage for the page: an entry's text, nothing when there is none.
std::optional<std::string> storageRead(const std::string& name);
// Replaces an entry whole (the storage keeps the old one when it cannot); the reason when
// it cannot: the storage is full, or the browser gives the page none.
std::optional<std::string> storageWrite(const std::string& name, const std::string& text);
void storageRemove(const std::string& name);

// Receives the page's keys while it lives: its keydown events, the on-screen keys (by the
// key values of their keys), the text typed into its text field, and taps on the picture.
class KeyListener {
public:
    KeyListener();
    virtual ~KeyListener();
    KeyListener(const KeyListener&) = delete;
    KeyListener& operator=(const KeyListener&) = delete;

    // True when the browser must not act on the key itself.
    virtual bool keyDown(std::string_view key, WebModifiers modifiers) = 0;
    // Text with no key of its own (a phone's keyboard, an input method, a paste).
    virtual void typed(std::string_view text) = 0;
    // A tap or a click on the picture.
    virtual void tapped() = 0;
    // Alt+Enter and F11.
    static void toggleFullscreen();
};

}  // namespace zaldor::browser
