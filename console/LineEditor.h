#pragma once
// The line editor of readLine as a state machine: begin() shows the prompt, each key
// press edits the line on the screen, and Enter either accepts the converted line or
// prints "Redo from start" and begins again.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/KeyQueue.h"
#include "console/ScreenModel.h"

namespace zaldor {

class LineEditor {
public:
    static constexpr std::size_t maxLength = 255;

    enum class Status {
        Editing,   // the line is still being edited
        Accepted,  // Enter ended an acceptable line: result() holds it
        Break,     // the interrupt key: "*Break*" and the return message are on the screen
    };

    // Prints the prompt and "? " at the cursor and starts an empty line in overwrite mode.
    void begin(ScreenModel& screen, std::string_view prompt);
    // Handles one key press, drawing the change on the screen.
    Status press(ScreenModel& screen, KeyPress key);

    // The accepted text after Status::Accepted.
    const std::string& result() const { return result_; }
    // True once after a key that sounds the warning tone (the line is full, Up, Down).
    bool takeBeep();

    const std::string& line() const { return line_; }
    std::size_t position() const { return position_; }
    bool inserting() const { return inserting_; }

    // The conversion of an ended line: the text, or nothing when the line is rejected.
    static bool convert(std::string_view line, std::string& out);

private:
    struct Cell {
        int row;
        int column;
    };
    // The screen cell of the line's character at `index` (rows below 1 have scrolled off).
    Cell cellOf(const ScreenModel& screen, std::size_t index) const;
    void makeRoom(ScreenModel& screen, std::size_t index);
    void redraw(ScreenModel& screen);
    void type(char c);
    void tab();
    void moveTo(std::size_t position);
    std::size_t previousWord() const;
    std::size_t nextWord() const;
    void pressExtended(std::uint8_t key);
    void leaveLine(ScreenModel& screen);
    Status endLine(ScreenModel& screen);
    Status interrupt(ScreenModel& screen);

    std::string prompt_;
    std::string line_;
    std::string result_;
    std::size_t position_ = 0;
    bool inserting_ = false;
    bool beep_ = false;
    int startRow_ = 1;
    int startColumn_ = 1;
    std::size_t drawnLength_ = 0;
    Status status_ = Status::Editing;
};

}  // namespace zaldor
