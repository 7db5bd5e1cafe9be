#pragma once
// The terminal that the command interpreter talks to while the game runs: a terminal
// emulator as large as the text grid of the mode in force, which draws its cells into the
// console's screen in the mode's font and the mode's colours, and turns typed keys into
// the bytes a terminal sends.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/KeyQueue.h"
#include "console/ScreenModel.h"

struct VTerm;
struct VTermScreen;

namespace zaldor {

// The modifier keys that a front end saw held with a key. Alt is the terminal's Meta key.
struct TerminalModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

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

    // --- Typed keys.
    // A key press in the console's codes: a character (code page 437) as UTF-8, a control
    // code as itself, an extended key as the terminal's key. The modifiers a scan code
    // stands for (Ctrl+Left, Shift+Tab, Alt+F1...) are sent with it, unless the front end
    // says which it saw held; with Alt held a character goes with Escape in front.
    void typeKeyPress(KeyPress key, std::optional<TerminalModifiers> held = std::nullopt);
    // Text as a keyboard's text input gives it (UTF-8); with `alt` each character is sent
    // with Escape in front, as a terminal's Meta key does.
    void typeText(std::string_view utf8, bool alt);
    // Ctrl with the key of a character: the control character it gives on a terminal
    // (Ctrl+C the interrupt, Ctrl+D the end of input, Ctrl+Space the null character). False
    // for characters that give none.
    bool typeControl(char32_t character, bool alt);

    // What the terminal has to send to the interpreter: typed keys and the answers to the
    // interpreter's queries, in order. Taking it empties it. Like a real terminal's input
    // buffer, it holds at most `answerLimit` bytes of answers: an answer that does not fit
    // is dropped whole (a job that floods the terminal with queries and reads nothing
    // cannot make them pile up). Typed keys are never dropped and do not count.
    std::string takeInput();
    static constexpr std::size_t answerLimit = 4096;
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
    void output(const char* bytes, std::size_t length);

private:
    void paintCell(int row, int column);
    void sendKey(int vtermKey, int vtermModifiers);

    ScreenModel& screen_;
    struct FreeVTerm {
        void operator()(VTerm* vterm) const;
    };
    std::unique_ptr<VTerm, FreeVTerm> vterm_;
    VTermScreen* vtermScreen_ = nullptr;
    int rows_ = 0;
    int columns_ = 0;
    int defaultForeground_ = 15;
    bool drawing_ = false;  // off while the emulator is being set up
    bool cursorVisible_ = true;
    int bells_ = 0;
    bool answering_ = false;       // while the interpreter's output is read: what the emulator sends are answers
    std::size_t answerBytes_ = 0;  // of the answers in input_
    std::string input_;
};

}  // namespace zaldor
