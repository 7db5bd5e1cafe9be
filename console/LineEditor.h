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
    std::string prompt_;
    std::string line_;
    std::string result_;
    std::size_t position_ = 0;
    bool inserting_ = false;
    bool beep_ = false;
    int startRow_ = 1;
    int startColumn_ = 1;
    std::size_t drawnLength_ = 0;
};

}  // namespace zaldor
