#include "console/LineEditor.h"

#include <algorithm>

namespace zaldor {

namespace {

constexpr std::string_view redoText = "Redo from start";
constexpr std::string_view breakText = "*Break*";
constexpr std::string_view returnText = "Hit any key to return to system";

// Blanks that the conversion skips before the text and allows after a closing quote.
bool isConversionBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Words for Ctrl+Left and Ctrl+Right are runs of anything but the blank.
bool isWordBlank(char c) { return c == ' '; }

// Floor division, so that cells above the top of the screen get rows below 1.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void LineEditor::begin(ScreenModel& screen, std::string_view prompt) {
    prompt_ = std::string(prompt);
    screen.printText(prompt_, false);
    screen.printText("? ", false);
    startRow_ = screen.cursorRow();
    startColumn_ = screen.cursorColumn();
    line_.clear();
    result_.clear();
    position_ = 0;
    inserting_ = false;
    beep_ = false;
    drawnLength_ = 0;
    status_ = Status::Editing;
}

bool LineEditor::takeBeep() {
    const bool sounded = beep_;
    beep_ = false;
    return sounded;
}

// --- Cells of the line ---------------------------------------------------------------------

LineEditor::Cell LineEditor::cellOf(const ScreenModel& screen, std::size_t index) const {
    const int columns = screen.info().columns;
    const int linear = (startRow_ - 1) * columns + (startColumn_ - 1) + static_cast<int>(index);
    const int row = floorDiv(linear, columns);
    return Cell{row + 1, linear - row * columns + 1};
}

void LineEditor::makeRoom(ScreenModel& screen, std::size_t index) {
    // The line keeps its cells consecutive: when one would fall below the last row the
    // whole picture moves up a row, and the line's start with it.
    while (cellOf(screen, index).row > screen.info().rows) {
        screen.scrollUp();
        --startRow_;
    }
}

void LineEditor::redraw(ScreenModel& screen) {
    // The cursor may stand one past the last character, so that cell must be on screen too.
    makeRoom(screen, line_.size());
    const int colour = screen.textColour();
    const std::size_t cells = std::max(line_.size(), drawnLength_);
    for (std::size_t i = 0; i < cells; ++i) {
        const Cell cell = cellOf(screen, i);
        if (cell.row < 1) continue;  // scrolled off the top
        const char c = i < line_.size() ? line_[i] : ' ';
        screen.paintCell(cell.row, cell.column, static_cast<std::uint8_t>(c), colour);
    }
    drawnLength_ = line_.size();
    const Cell cursor = cellOf(screen, position_);
    screen.locate(std::max(cursor.row, 1), cursor.column);
}

// --- Keys --------------------------------------------------------------------------------

void LineEditor::type(char c) {
    if (inserting_ || position_ == line_.size()) {
        if (line_.size() >= maxLength) {
            beep_ = true;
            return;
        }
        line_.insert(position_, 1, c);
    } else {
        line_[position_] = c;
    }
    ++position_;
}

void LineEditor::tab() {
    const std::size_t end = position_ + 8 - position_ % 8;
    // The whole Tab or nothing: blanks that would carry the line past its limit are refused.
    const std::size_t length = inserting_ ? line_.size() + (end - position_) : std::max(line_.size(), end);
    if (length > maxLength) {
        beep_ = true;
        return;
    }
    if (inserting_) {
        line_.insert(position_, end - position_, ' ');
    } else {
        line_.resize(length, ' ');
        std::fill(line_.begin() + static_cast<std::ptrdiff_t>(position_),
                  line_.begin() + static_cast<std::ptrdiff_t>(end), ' ');
    }
    position_ = end;
}

void LineEditor::moveTo(std::size_t position) {
    position_ = position;
    inserting_ = false;
}

std::size_t LineEditor::previousWord() const {
    std::size_t i = position_;
    while (i > 0 && isWordBlank(line_[i - 1])) --i;
    while (i > 0 && !isWordBlank(line_[i - 1])) --i;
    return i;
}

std::size_t LineEditor::nextWord() const {
    std::size_t i = position_;
    while (i < line_.size() && !isWordBlank(line_[i])) ++i;
    while (i < line_.size() && isWordBlank(line_[i])) ++i;
    return i;
}

void LineEditor::pressExtended(std::uint8_t key) {
    switch (key) {
    case scan::Left:
        moveTo(position_ > 0 ? position_ - 1 : 0);
        break;
    case scan::Right:
        moveTo(std::min(position_ + 1, line_.size()));
        break;
    case scan::CtrlLeft: moveTo(previousWord()); break;
    case scan::CtrlRight: moveTo(nextWord()); break;
    case scan::Home: moveTo(0); break;
    case scan::End: moveTo(line_.size()); break;
    case scan::CtrlEnd: line_.erase(position_); break;
    case scan::Insert: inserting_ = !inserting_; break;
    case scan::Delete:
        if (position_ < line_.size()) line_.erase(position_, 1);
        break;
    case scan::Up:
    case scan::Down: beep_ = true; break;
    default: break;  // function keys, Page Up and the like mean nothing here
    }
}

LineEditor::Status LineEditor::press(ScreenModel& screen, KeyPress key) {
    if (status_ != Status::Editing) return status_;
    const std::string before = line_;
    const std::size_t positionBefore = position_;
    if (key.isExtended()) {
        pressExtended(key.scan);
    } else if (key.code == keys::Enter) {
        return endLine(screen);
    } else if (key.code == keys::CtrlC) {
        return interrupt(screen);
    } else if (key.code == keys::Backspace) {
        if (position_ > 0) {
            --position_;
            line_.erase(position_, 1);
        } else if (!line_.empty()) {
            line_.erase(0, 1);  // at the start it takes the character under the cursor
        }
    } else if (key.code == keys::Escape) {
        line_.clear();
        moveTo(0);
    } else if (key.code == keys::Tab) {
        tab();
    } else if (key.code >= 32) {
        type(static_cast<char>(key.code));
    }
    // Other control codes are ignored. A key that changes nothing (one past the limit, say)
    // leaves the picture as it stands.
    if (line_ != before || position_ != positionBefore || drawnLength_ != line_.size())
        redraw(screen);
    return status_;
}

void LineEditor::leaveLine(ScreenModel& screen) {
    // Column 1 of the row after the line's last row (the start row for an empty line).
    const Cell last = cellOf(screen, line_.empty() ? 0 : line_.size() - 1);
    screen.locate(std::max(last.row, 1), 1);
    screen.newLine();
}

LineEditor::Status LineEditor::endLine(ScreenModel& screen) {
    leaveLine(screen);
    std::string text;
    if (convert(line_, text)) {
        result_ = std::move(text);
        status_ = Status::Accepted;
        return status_;
    }
    // Rejected: the message on a row of its own, then the same question again.
    if (screen.cursorColumn() != 1) screen.newLine();
    screen.printText(redoText, true);
    const std::string prompt = prompt_;
    begin(screen, prompt);
    return status_;
}

LineEditor::Status LineEditor::interrupt(ScreenModel& screen) {
    // The message follows the line's last character.
    const Cell end = cellOf(screen, line_.size());
    screen.locate(std::max(end.row, 1), end.column);
    screen.printText(breakText, true);
    screen.printText(returnText, false);
    status_ = Status::Break;
    return status_;
}

// --- Conversion ---------------------------------------------------------------------------

bool LineEditor::convert(std::string_view line, std::string& out) {
    std::size_t i = 0;
    while (i < line.size() && isConversionBlank(line[i])) ++i;
    if (i < line.size() && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) {
            out = std::string(line.substr(i + 1));  // an unclosed quote runs to the end
            return true;
        }
        for (std::size_t k = close + 1; k < line.size(); ++k)
            if (!isConversionBlank(line[k])) return false;
        out = std::string(line.substr(i + 1, close - i - 1));
        return true;
    }
    const std::string_view rest = line.substr(i);
    if (rest.find(',') != std::string_view::npos) return false;
    const std::size_t last = rest.find_last_not_of(' ');
    out = last == std::string_view::npos ? std::string() : std::string(rest.substr(0, last + 1));
    return true;
}

}  // namespace zaldor
