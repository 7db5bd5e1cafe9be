#pragma once
// The terminal that the command interpreter talks to while the game runs in a window: a
// terminal emulator as large as the text grid of the mode in force, which draws its cells
// into the console's screen in the mode's font and the mode's colours, and turns the keys
// typed in the window into the bytes a terminal sends.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/KeyQueue.h"
#include "console/ScreenModel.h"

struct VTerm;
struct VTermScreen;

namespace zaldor {

class ShellTerminal {
public:
    // The terminal covers the whole text grid of the screen's mode. Its cursor starts where
    // the console's cursor stands; what the screen shows stays until the terminal writes
    // over it or scrolls it away. Text without colours of its own is drawn in the console's
    // text colour on colour 0.
    explicit ShellTerminal(ScreenModel& screen);
    ~ShellTerminal();
    ShellTerminal(const ShellTerminal&) = delete;
    ShellTerminal& operator=(const ShellTerminal&) = delete;

    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // Output of the interpreter (UTF-8 with the terminal's control sequences): drawn at once.
    void write(std::string_view bytes);

    // --- Keys typed in the window.
    // Text as the window's text input gives it (UTF-8); with `alt` each character is sent
    // with Escape in front, as a terminal's Meta key does.
    void typeText(std::string_view utf8, bool alt);
    // A key going down (SDL key code and SDL_Keymod bits) whose meaning is not in the text
    // input: Enter, Backspace, Tab, Escape, the cursor block, function keys, the keypad's
    // cursor keys without Num Lock, and Ctrl with a letter. False for keys that send nothing
    // (their characters, if any, come as text).
    bool typeKey(std::int32_t keyCode, std::uint16_t modifiers);
    // A key press of the console's keyboard queue (typed before the terminal took over).
    void typeKeyPress(KeyPress key);

    // What the terminal has to send to the interpreter: typed keys and the answers to the
    // interpreter's queries, in order. Taking it empties it.
    std::string takeInput();
    bool inputPending() const { return !input_.empty(); }

    // The terminal's cursor, counted from 1 like the console's; and whether it is shown.
    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    // Bells rung so far.
    int bells() const { return bells_; }

    // The palette index of the mode that a terminal colour is drawn in: 0 to 15 in the
    // usual terminal order (black, red, green, yellow, blue, magenta, cyan, white, then the
    // bright ones), or an RGB colour.
    int indexedColour(int terminalIndex) const;
    int rgbColour(Rgb colour) const;

    // Callbacks of the emulator; public for its C interface only.
    void damaged(int startRow, int endRow, int startColumn, int endColumn);
    void moved(int destRow, int destColumn, int srcRow, int srcColumn, int rows, int columns);
    void propertyChanged(int property, bool value);
    void rang() { ++bells_; }
    void output(const char* bytes, std::size_t length) { input_.append(bytes, length); }

private:
    void paintCell(int row, int column);
    void sendKey(int vtermKey, int vtermModifiers);

    ScreenModel& screen_;
    VTerm* vterm_ = nullptr;
    VTermScreen* vtermScreen_ = nullptr;
    int rows_ = 0;
    int columns_ = 0;
    int defaultForeground_ = 15;
    bool drawing_ = false;  // off while the emulator is being set up
    bool cursorVisible_ = true;
    int bells_ = 0;
    std::string input_;
};

}  // namespace zaldor
