// The line editor under random key sequences: the line never passes 255 characters, the
// screen shows the prompt and the line as they stand, an ended line becomes exactly the
// text that the conversion rules give (or "Redo from start" and a fresh line), and the
// interrupt key leaves its two messages.
//
// Input: the screen mode, the cursor's start, the text colour and the prompt, then keys.
// A byte is a character key, except 0xEB-0xEE (Backspace, Escape, Tab, Enter, to make them
// common), 0xEF (a run: a count and a character, typed that many times), 0xF0-0xFE (the
// editing keys without a character) and 0xFF (the key of the next byte's scan code).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/Font.h"
#include "console/LineEditor.h"
#include "console/ScreenModel.h"
#include "tests/fuzz/FuzzInput.h"

namespace zaldor::fuzz {
namespace {

constexpr std::array<std::uint8_t, 15> editingKeys = {
    scan::Left, scan::Right, scan::CtrlLeft, scan::CtrlRight, scan::Home,
    scan::End,  scan::CtrlEnd, scan::Insert, scan::Delete,    scan::Up,
    scan::Down, scan::F1,      scan::PageUp, scan::PageDown,  scan::F1 + 9,
};

constexpr std::array<const char*, 4> prompts = {
    "Co udelas ted ",
    "",
    "A prompt long enough to wrap on the narrow screen of forty columns ...",
    "\"quoted, with a comma\" ",
};

// The conversion of an ended line, written from its rules: blanks (space, tab, line feed)
// before the text are skipped; a text opening with a double quote runs to the next double
// quote (or the end), and only blanks may follow it; any other text runs to the end of
// the line and loses its trailing spaces, and a comma in it rejects the line.
std::optional<std::string> converted(const std::string& line) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    auto it = line.begin();
    while (it != line.end() && blank(*it)) ++it;
    if (it != line.end() && *it == '"') {
        std::string text;
        ++it;
        while (it != line.end() && *it != '"') text += *it++;
        if (it == line.end()) return text;
        for (++it; it != line.end(); ++it)
            if (!blank(*it)) return std::nullopt;
        return text;
    }
    std::string text(it, line.end());
    for (char c : text)
        if (c == ',') return std::nullopt;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Whether the cell at `linear` (counted from 0 at the top left, row by row) shows `code`
// in `colour` on colour 0.
bool cellShows(const ScreenModel& screen, int linear, std::uint8_t code, int colour) {
    const ModeInfo& m = screen.info();
    const int x0 = (linear % m.columns) * m.cellWidth;
    const int y0 = (linear / m.columns) * m.cellHeight;
    const std::uint8_t* glyph = glyphRows(code, m.cellHeight);
    for (int y = 0; y < m.cellHeight; ++y)
        for (int x = 0; x < m.cellWidth; ++x) {
            const bool ink = glyph && (glyph[y] & (0x80u >> x));
            if (screen.pixel(x0 + x, y0 + y) != (ink ? colour : 0)) return false;
        }
    return true;
}

bool textShows(const ScreenModel& screen, int linear, std::string_view text, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!cellShows(screen, linear + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), colour))
            return false;
    return true;
}

int cursorLinear(const ScreenModel& screen) {
    return (screen.cursorRow() - 1) * screen.info().columns + screen.cursorColumn() - 1;
}

class Run {
public:
    Run(FuzzInput& in) : in_(in) {
        constexpr std::array<ScreenMode, 4> modes = {ScreenMode::Graphics640x350, ScreenMode::Graphics640x480,
                                                     ScreenMode::Graphics320x200, ScreenMode::Text};
        screen_.setScreenMode(modes[in_.byte() % modes.size()]);
        const ModeInfo& m = screen_.info();
        screen_.locate(in_.range(1, m.rows), in_.range(1, m.columns));
        if (m.colours == 16) screen_.setColour(in_.range(1, 15));
        colour_ = screen_.textColour();
        prompt_ = prompts[in_.byte() % prompts.size()];
        editor_.begin(screen_, prompt_);
        checkScreen();
    }

    void play() {
        // The editor repaints its whole line at every key; a cap on the keys keeps a run short.
        while (!in_.empty() && status_ == LineEditor::Status::Editing && presses_ < maxPresses) {
            const std::uint8_t b = in_.byte();
            if (b == 0xEF) {
                const int count = in_.byte() + 1;
                const auto c = static_cast<std::uint8_t>(in_.byte() | 0x20);  // a printing character
                for (int i = 0; i < count && status_ == LineEditor::Status::Editing; ++i, ++presses_)
                    press(KeyPress::character(c));
            } else if (b >= 0xF0 && b <= 0xFE) {
                press(KeyPress::extended(editingKeys[static_cast<std::size_t>(b - 0xF0)]));
            } else if (b == 0xFF) {
                press(KeyPress::extended(in_.byte()));
            } else if (b >= 0xEB) {
                constexpr std::uint8_t common[] = {keys::Backspace, keys::Escape, keys::Tab, keys::Enter};
                press(KeyPress::character(common[b - 0xEB]));
            } else {
                press(KeyPress::character(b));
            }
            if (++presses_ % 32 == 0 && status_ == LineEditor::Status::Editing) checkScreen();
        }
        if (status_ == LineEditor::Status::Editing) checkScreen();
    }

private:
    void press(KeyPress key) {
        const std::string before = editor_.line();
        const std::size_t at = editor_.position();
        const bool inserting = editor_.inserting();
        status_ = editor_.press(screen_, key);
        const std::string& line = editor_.line();
        const std::size_t position = editor_.position();
        const bool beeped = editor_.takeBeep();

        require(line.size() <= LineEditor::maxLength, "the line passes 255 characters");
        require(position <= line.size(), "the cursor stands past the end of the line");
        require(screen_.cursorRow() >= 1 && screen_.cursorRow() <= screen_.info().rows &&
                    screen_.cursorColumn() >= 1 && screen_.cursorColumn() <= screen_.info().columns,
                "the text cursor left the screen");

        if (status_ == LineEditor::Status::Break) {
            require(key == KeyPress::character(keys::CtrlC), "a break without the interrupt key");
            constexpr std::string_view hint = "Hit any key to return to system";
            const int hintAt = cursorLinear(screen_) - static_cast<int>(hint.size());
            require(hintAt % screen_.info().columns == 0 && textShows(screen_, hintAt, hint, colour_),
                    "after the interrupt key the screen does not end in \"Hit any key to return to system\"");
            constexpr std::string_view breakText = "*Break*";
            // "*Break*" follows the line and ends its row.
            bool found = false;
            for (int at2 = hintAt - static_cast<int>(breakText.size()); at2 >= 0 && at2 > hintAt - 2 * screen_.info().columns; --at2)
                if (textShows(screen_, at2, breakText, colour_)) found = true;
            require(found, "after the interrupt key the row above the hint does not show \"*Break*\"");
            return;
        }
        if (key == KeyPress::character(keys::Enter)) {
            const std::optional<std::string> expected = converted(before);
            if (expected) {
                require(status_ == LineEditor::Status::Accepted, "an acceptable line was not accepted");
                require(editor_.result() == *expected, "the accepted text is not the converted line");
                require(screen_.cursorColumn() == 1, "after Enter the cursor is not in column 1");
            } else {
                require(status_ == LineEditor::Status::Editing, "a rejected line ended the editing");
                require(line.empty() && position == 0, "after \"Redo from start\" the line is not empty");
                const int columns = screen_.info().columns;
                const int promptAt = cursorLinear(screen_) - static_cast<int>(prompt_.size() + 2);
                require(promptAt % columns == 0, "the repeated prompt does not start in column 1");
                require(textShows(screen_, promptAt - columns, "Redo from start", colour_),
                        "the row above the repeated prompt does not show \"Redo from start\"");
                checkScreen();
            }
            return;
        }
        require(status_ == LineEditor::Status::Editing, "a key other than Enter ended the line");

        if (!key.isExtended() && key.code >= 32) {
            const bool grows = inserting || at == before.size();
            if (grows && before.size() == LineEditor::maxLength) {
                require(line == before && beeped, "a character typed into a full line was not refused with a beep");
            } else {
                require(line.size() == before.size() + (grows ? 1 : 0), "a typed character did not take one cell");
                require(line[at] == static_cast<char>(key.code) && position == at + 1,
                        "a typed character is not at the cursor");
                require(line.compare(0, at, before, 0, at) == 0, "typing changed the text before the cursor");
            }
        } else if (key == KeyPress::character(keys::Escape)) {
            require(line.empty() && position == 0, "Escape did not erase the line");
        } else if (key == KeyPress::extended(scan::Home)) {
            require(position == 0 && line == before, "Home did not go to the start");
        } else if (key == KeyPress::extended(scan::End)) {
            require(position == line.size() && line == before, "End did not go to the end");
        } else if (key == KeyPress::extended(scan::CtrlEnd)) {
            require(line == before.substr(0, at) && position == at, "Ctrl+End did not cut the line at the cursor");
        } else if (key == KeyPress::extended(scan::Delete)) {
            require(line == (at < before.size() ? before.substr(0, at) + before.substr(at + 1) : before),
                    "Delete did not take the character at the cursor");
        } else if (key == KeyPress::character(keys::Backspace)) {
            if (at > 0)
                require(line == before.substr(0, at - 1) + before.substr(at) && position == at - 1,
                        "Backspace did not take the character left of the cursor");
            else
                require(line == before.substr(std::min<std::size_t>(1, before.size())) && position == 0,
                        "Backspace at the start did not take the character at the cursor");
        } else if (key == KeyPress::character(keys::Tab)) {
            // Blanks from the cursor to the next multiple of 8, inserted or over the text; a
            // Tab that would make the line longer than its limit changes nothing and beeps.
            const std::size_t end = at + 8 - at % 8;
            std::string expected = before;
            if (inserting) {
                expected.insert(at, end - at, ' ');
            } else {
                if (expected.size() < end) expected.resize(end);
                expected.replace(at, end - at, end - at, ' ');
            }
            if (expected.size() > LineEditor::maxLength)
                require(line == before && position == at && beeped,
                        "a Tab past the line's limit was not refused whole with a beep");
            else
                require(line == expected && position == end && !beeped,
                        "Tab did not put blanks up to the next multiple of 8");
        } else if (key == KeyPress::extended(scan::Up) || key == KeyPress::extended(scan::Down)) {
            require(beeped && line == before && position == at, "Up or Down did not just beep");
        }
    }

    // The prompt, "? " and the line stand on consecutive cells that end at the cursor's
    // position in the line, in the text colour.
    void checkScreen() {
        const int start = cursorLinear(screen_) - static_cast<int>(editor_.position());
        require(start >= 0, "the start of the line has left the screen");
        require(textShows(screen_, start, editor_.line(), colour_), "the screen does not show the line");
        const std::string question = prompt_ + "? ";
        const int promptAt = start - static_cast<int>(question.size());
        if (promptAt >= 0)
            require(textShows(screen_, promptAt, question, colour_), "the screen does not show the prompt");
    }

    static constexpr int maxPresses = 1500;

    FuzzInput& in_;
    int presses_ = 0;
    ScreenModel screen_;
    LineEditor editor_;
    std::string prompt_;
    int colour_ = 15;
    LineEditor::Status status_ = LineEditor::Status::Editing;
};

}  // namespace
}  // namespace zaldor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zaldor::fuzz::FuzzInput in(data, size);
    zaldor::fuzz::Run run(in);
    run.play();
    return 0;
}
