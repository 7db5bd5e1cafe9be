/*
 * Drives the line editor key by key on a screen model and compares its line, position and mode
 * with what the pixels show. Scripts such as "abc{L}x" become key presses, which the editor gets
 * together with the screen it draws on; cells are then turned back into text by matching glyphs.
 * The editor must be begun with a prompt before its first key. Enter converts the line and either
 * accepts it or asks again further down, and an interrupt ends the editing for good. The fixture
 * and its tables cover single keys, and longer runs cover the length limit, wrapping and
 * scrolling.
 */
#include "console/LineEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/Font.h"

namespace zaldor {
namespace {

// Fourteen characters; with the "? " that the editor adds, the prompt takes 16 cells, so from
// column 3 the typing starts in column 19.
constexpr std::string_view prompt = "Co udelas ted ";

// --- Reading the screen back ---------------------------------------------------------

// The character whose glyph a cell shows (codes 32 to 126), or '\x01' when none matches.
char cellChar(const ScreenModel& s, int row, int column) {
    // Rows and columns count from 1, pixels from 0: with cells 14 high, row 9, column 19 starts at
    // x = 144, y = 112. Only lit or unlit is compared, not the colour, so text in any colour but 0
    // is recognised. The highest bit of a glyph byte is the leftmost pixel. A blank cell matches
    // the space, which is tried first.
    const int h = s.info().cellHeight;
    const int x0 = 8 * (column - 1);
    const int y0 = h * (row - 1);
    for (int code = 32; code <= 126; ++code) {
        const std::uint8_t* glyph = glyphRows(static_cast<std::uint8_t>(code), h);
        if (!glyph) continue;
        bool same = true;
        for (int y = 0; y < h && same; ++y)
            for (int x = 0; x < 8 && same; ++x)
                same = ((glyph[y] & (0x80 >> x)) != 0) == (s.pixel(x0 + x, y0 + y) != 0);
        if (same) return static_cast<char>(code);
    }
    return '\x01';
}

// Both ends are included: columns 19 to 31 give 13 characters.
std::string rowText(const ScreenModel& s, int row, int first = 1, int last = 80) {
    std::string text;
    for (int c = first; c <= last; ++c) text += cellChar(s, row, c);
    return text;
}

// `count` consecutive cells from (row, column), continuing on the next rows.
std::string cellsFrom(const ScreenModel& s, int row, int column, std::size_t count) {
    const int columns = s.info().columns;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // Cells are numbered from 0 across the whole screen, so a row's end needs no special case.
        // From row 9, column 19, the cell with i = 62 is 640 + 18 + 62 = 720, which is row 10,
        // column 1.
        const int linear = (row - 1) * columns + (column - 1) + static_cast<int>(i);
        text += cellChar(s, linear / columns + 1, linear % columns + 1);
    }
    return text;
}

// --- Keys ------------------------------------------------------------------------------

// Typed text with braced key names: {L} {R} {CL} {CR} {H} {E} {CE} {I} {D} {B} {T} {X}
// (Escape) {U} {DN} {F1} {PU} {C1} (control code 1) {LF} (code 10) {N} (Enter).
std::vector<KeyPress> keysOf(std::string_view text) {
    // The names are compared whole, so {C1} and {CL} do not clash. An opening brace always starts
    // a name and therefore cannot be typed as text.
    static const std::vector<std::pair<std::string_view, KeyPress>> names = {
        {"L", KeyPress::extended(scan::Left)},       {"R", KeyPress::extended(scan::Right)},
        {"CL", KeyPress::extended(scan::CtrlLeft)},  {"CR", KeyPress::extended(scan::CtrlRight)},
        {"H", KeyPress::extended(scan::Home)},       {"E", KeyPress::extended(scan::End)},
        {"CE", KeyPress::extended(scan::CtrlEnd)},   {"I", KeyPress::extended(scan::Insert)},
        {"D", KeyPress::extended(scan::Delete)},     {"U", KeyPress::extended(scan::Up)},
        {"DN", KeyPress::extended(scan::Down)},      {"F1", KeyPress::extended(scan::F1)},
        {"PU", KeyPress::extended(scan::PageUp)},    {"B", KeyPress::character(keys::Backspace)},
        {"T", KeyPress::character(keys::Tab)},       {"X", KeyPress::character(keys::Escape)},
        {"N", KeyPress::character(keys::Enter)},     {"C1", KeyPress::character(1)},
        {"LF", KeyPress::character(10)},
    };
    std::vector<KeyPress> result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            result.push_back(KeyPress::character(static_cast<std::uint8_t>(text[i])));
            continue;
        }
        // For "{CL}" the closing brace is three further on and the name has 3 - 1 = 2 characters.
        // Setting i to the brace lets the loop's own step move past it.
        const std::size_t close = text.find('}', i);
        const std::string_view name = text.substr(i + 1, close - i - 1);
        bool found = false;
        for (const auto& [n, key] : names)
            if (n == name) {
                result.push_back(key);
                found = true;
            }
        // An EXPECT, because googletest's ASSERT cannot be used in a function that returns a
        // value. The unknown key is left out and the test is marked as failed.
        EXPECT_TRUE(found) << "unknown key name " << name;
        i = close;
    }
    return result;
}

// The play screen's question: the prompt from row 9, column 3.
struct EditorFixture : ::testing::Test {
    ScreenModel screen;
    LineEditor editor;

    // The cursor is placed before begin, since the prompt is drawn from wherever the cursor
    // stands.
    void SetUp() override {
        screen.setScreenMode(ScreenMode::Graphics640x350);
        screen.locate(9, 3);
        editor.begin(screen, prompt);
    }

    // Presses the keys; returns the last status and whether any of them beeped.
    LineEditor::Status press(std::string_view text, bool* beeped = nullptr) {
        // Text without keys reports Editing, as if the editor were still waiting.
        LineEditor::Status status = LineEditor::Status::Editing;
        bool any = false;
        for (KeyPress key : keysOf(text)) {
            status = editor.press(screen, key);
            // takeBeep stands first so that it is called after every key. The other way round, ||
            // would skip it once a beep had been seen, and a later beep would stay pending and be
            // counted for the next call.
            any = editor.takeBeep() || any;
        }
        if (beeped) *beeped = any;
        return status;
    }
};

// The position after the prompt is the base of the cursor sums further down: 18 cells lie before
// it in row 9.
TEST_F(EditorFixture, PromptIsFollowedByQuestionMarkAndTypingStartsInColumn19) {
    EXPECT_EQ(rowText(screen, 9, 3, 18), "Co udelas ted ? ");
    EXPECT_EQ(screen.cursorRow(), 9);
    EXPECT_EQ(screen.cursorColumn(), 19);
    EXPECT_EQ(editor.line(), "");
    EXPECT_FALSE(editor.inserting());
}

// The state expected after all the keys. `position` counts from 0 at the first typed character, so
// it equals the length when the cursor stands behind the last one.
struct EditCase {
    const char* name;
    std::string keys;
    std::string line;
    std::size_t position;
    bool inserting;
    bool beeps = false;  // whether any of the keys sounded the warning tone
};

// `n` letters a, to bring a line near its limit.
std::string as(std::size_t n) { return std::string(n, 'a'); }

// In "abcd{L}{L}x" the cursor goes back from 4 to 2 and x replaces c; with {I} first, x and y push
// c and d to the right. Tab goes to the next multiple of 8: from 247 to 248, which fits, but from
// 248 or 250 to 256, which is past 255. What counts for an overwriting Tab is where it ends, so in
// a full line it still works from the start.
const EditCase editCases[] = {
    {"typing", "vez sirky", "vez sirky", 9, false},
    {"overwrite after movement", "abcd{L}{L}x", "abxd", 3, false},
    {"insert", "abcd{L}{L}{I}xy", "abxycd", 4, true},
    {"insert twice toggles back", "abcd{H}{I}{I}x", "xbcd", 1, false},
    {"movement ends inserting", "abcd{H}{I}{R}x", "axcd", 2, false},
    {"escape ends inserting", "abcd{H}{I}{X}", "", 0, false},
    {"escape erases the line", "abc{L}{X}x", "x", 1, false},
    {"backspace", "abc{B}", "ab", 2, false},
    {"backspace inside", "abc{L}{B}", "ac", 1, false},
    {"backspace keeps inserting", "abc{L}{I}{B}x", "axc", 2, true},
    {"backspace at start takes the character at the cursor", "abc{H}{B}", "bc", 0, false},
    {"backspace on an empty line", "{B}", "", 0, false},
    {"delete", "abc{H}{R}{D}", "ac", 1, false},
    {"delete at the end", "abc{D}", "abc", 3, false},
    {"left stops at the start, right at the end", "{L}ab{R}{R}", "ab", 2, false},
    {"ctrl-left to the previous word", "vez  sirky nuz{CL}", "vez  sirky nuz", 11, false},
    {"ctrl-left twice", "vez  sirky nuz{CL}{CL}", "vez  sirky nuz", 5, false},
    {"ctrl-left from inside a word", "vez  sirky{L}{L}{CL}", "vez  sirky", 5, false},
    {"ctrl-left stops at the start", "  ab{CL}{CL}", "  ab", 0, false},
    {"ctrl-right to the next word", "vez  sirky nuz{H}{CR}", "vez  sirky nuz", 5, false},
    {"ctrl-right past the last word", "vez  sirky nuz{H}{CR}{CR}{CR}", "vez  sirky nuz", 14, false},
    {"ctrl-right from blanks", "  ab{H}{CR}", "  ab", 2, false},
    {"ctrl-right ends inserting", "ab cd{H}{I}{CR}x", "ab xd", 4, false},
    {"home and end", "abc{H}x{E}y", "xbcy", 4, false},
    {"ctrl-end deletes to the end", "abcdef{L}{L}{L}{CE}", "abc", 3, false},
    {"ctrl-end at the start", "abcdef{H}{CE}", "", 0, false},
    {"tab from the start", "{T}", "        ", 8, false},
    {"tab to the next multiple of 8", "abc{T}x", "abc     x", 9, false},
    {"tab on a multiple of 8", "abcdefgh{T}x", "abcdefgh        x", 17, false},
    {"tab overwrites", "abcdefghij{H}{R}{T}", "a       ij", 8, false},
    {"tab inserts", "abcdef{H}{I}{T}", "        abcdef", 8, true},
    // A Tab that would carry the line past 255 characters is refused whole, with a beep.
    {"tab up to 248 fits", as(247) + "{T}x", as(247) + " x", 249, false},
    {"tab past the limit leaves the line", as(250) + "{T}x", as(250) + "x", 251, false, true},
    {"tab from 248 passes the limit", as(248) + "{T}x", as(248) + "x", 249, false, true},
    {"tab from 254 passes the limit", as(254) + "{T}x", as(254) + "x", 255, false, true},
    {"overwriting tab past the limit", as(252) + "{L}{L}{T}x", as(250) + "xa", 251, false, true},
    {"overwriting tab inside a full line", as(255) + "{H}{T}", "        " + as(247), 8, false},
    {"overwriting tab near the end of a full line", as(255) + "{L}{L}{L}{L}{L}{L}{L}{L}{T}",
     as(247) + " " + as(7), 248, false},
    {"inserting tab past the limit", as(250) + "{H}{I}{T}x", "x" + as(250), 1, true, true},
    {"inserting tab to the limit", as(247) + "{H}{I}{T}", "        " + as(247), 8, true},
    {"control codes are ignored", "a{C1}{LF}b", "ab", 2, false},
    {"keys without meaning are ignored", "ab{F1}{PU}{U}{DN}c", "abc", 3, false, true},
    {"codes above 127 are typed", "\xb3\xb1", "\xb3\xb1", 2, false},
};

// googletest finds this overload through the argument's namespace and prints the case's name in a
// failure, not the bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditTable : public EditorFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTable, KeysGiveLineCursorAndScreen) {
    const EditCase& c = GetParam();
    bool beeped = false;
    // No case in the table contains Enter or Ctrl-C, so the status must stay Editing throughout.
    EXPECT_EQ(press(c.keys, &beeped), LineEditor::Status::Editing);
    EXPECT_EQ(editor.line(), c.line);
    EXPECT_EQ(editor.position(), c.position);
    EXPECT_EQ(editor.inserting(), c.inserting);
    EXPECT_EQ(beeped, c.beeps);
    // The screen shows the line after the prompt, blanks where longer versions stood,
    // and the text cursor on the editing position.
    std::string shown = c.line;
    // 256 cells are compared however short the line is, so remains of a longer line, such as after
    // an Escape, would be found.
    shown.resize(LineEditor::maxLength + 1, ' ');
    // Lines with these two codes are not read back, because cellChar knows only the codes 32 to
    // 126.
    if (shown.find_first_of("\xb3\xb1") == std::string::npos) {
        EXPECT_EQ(cellsFrom(screen, 9, 19, shown.size()), shown);
    }
    EXPECT_EQ(rowText(screen, 9, 3, 18), "Co udelas ted ? ");
    // The cell counts from column 1 of row 9. Position 249 gives 18 + 249 = 267, that is three
    // rows further down, row 12, and column 267 % 80 + 1 = 28.
    const int cell = 18 + static_cast<int>(c.position);
    EXPECT_EQ(screen.cursorRow(), 9 + cell / 80);
    EXPECT_EQ(screen.cursorColumn(), cell % 80 + 1);
}

// Test names may hold only letters, digits and underscores and must differ from one another, so
// two cases whose names become equal after the replacement would clash. The cast is needed because
// isalnum is undefined for negative values.
INSTANTIATE_TEST_SUITE_P(Keys, EditTable, ::testing::ValuesIn(editCases),
                         [](const ::testing::TestParamInfo<EditCase>& param) {
                             std::string n;
                             for (const char* p = param.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST_F(EditorFixture, TypedTextIsInTheTextColourOnBlack) {
    // Set after the prompt was drawn, so the colour is taken when a character is typed and not
    // fixed by begin.
    screen.setColour(12);
    press("A");
    int ink = 0;
    // Row 9, column 19 is x 144 to 151 and y 112 to 125. Counting the lit pixels keeps a cell that
    // stayed black from passing.
    for (int y = 8 * 14; y < 9 * 14; ++y)
        for (int x = 18 * 8; x < 19 * 8; ++x) {
            const int p = screen.pixel(x, y);
            EXPECT_TRUE(p == 0 || p == 12) << p;
            ink += p == 12;
        }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(cellChar(screen, 9, 19), 'A');
}

// --- Conversion ------------------------------------------------------------------------

struct ConvertCase {
    const char* line;
    bool accepted;
    // Compared only for an accepted line.
    const char* result;
};

// Blanks, tabs and line feeds are skipped at the front, but only spaces are dropped at the end. A
// quote has a meaning only as the first character after those blanks: up to the closing quote,
// commas and spaces are then kept, and only blanks may follow it. Without a closing quote the text
// runs to the end of the line, spaces included. A comma outside quotes refuses the line.
const ConvertCase convertCases[] = {
    {"  VEZ SIRKY  ", true, "VEZ SIRKY"},
    {"vez sirky", true, "vez sirky"},
    {"     ", true, ""},
    {"", true, ""},
    {" \t\n vez", true, "vez"},
    {"vez \t", true, "vez \t"},  // only spaces are trimmed at the end
    {"ab\"c", true, "ab\"c"},
    {"\"a,b\"", true, "a,b"},
    {"  \"  a,b \"  \t", true, "  a,b "},
    {"\"a,b  ", true, "a,b  "},
    {"\"\"", true, ""},
    {"\"ab\" x", false, ""},
    {"\"ab\",", false, ""},
    {"vez, sirky", false, ""},
    {"vez sirky,", false, ""},
    {",", false, ""},
};

TEST(LineEditorConvert, Table) {
    for (const ConvertCase& c : convertCases) {
        // Filled beforehand so that a case with an empty result passes only if convert really
        // writes to it.
        std::string out = "unchanged";
        EXPECT_EQ(LineEditor::convert(c.line, out), c.accepted) << '[' << c.line << ']';
        if (c.accepted) {
            EXPECT_EQ(out, c.result) << '[' << c.line << ']';
        }
    }
}

TEST_F(EditorFixture, EnterAcceptsTheConvertedLineAndMovesToTheNextRow) {
    EXPECT_EQ(press("  VEZ SIRKY  {N}"), LineEditor::Status::Accepted);
    EXPECT_EQ(editor.result(), "VEZ SIRKY");
    EXPECT_EQ(screen.cursorRow(), 10);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // The conversion trims the result alone; the 13 characters typed stay on the screen as they
    // were.
    EXPECT_EQ(rowText(screen, 9, 19, 31), "  VEZ SIRKY  ");
}

// The cursor is at position 1 when Enter comes; taking only the text up to it would give "v", and
// from it on "ez sirky".
TEST_F(EditorFixture, EnterWithTheCursorInsideTheLineTakesTheWholeLine) {
    EXPECT_EQ(press("vez sirky{H}{R}{N}"), LineEditor::Status::Accepted);
    EXPECT_EQ(editor.result(), "vez sirky");
}

TEST_F(EditorFixture, EmptyLineIsAccepted) {
    EXPECT_EQ(press("{N}"), LineEditor::Status::Accepted);
    EXPECT_EQ(editor.result(), "");
    EXPECT_EQ(screen.cursorRow(), 10);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

// A refusal uses two rows: the message goes below the line, and the prompt is repeated under it
// from column 1, not column 3, so typing starts in column 17. The refused lines stand in rows 9,
// 11 and 13 and the accepted one in row 15, which leaves the cursor in row 16.
TEST_F(EditorFixture, RejectedLinePrintsRedoFromStartAndAsksAgain) {
    EXPECT_EQ(press("vez, sirky{N}"), LineEditor::Status::Editing);
    EXPECT_EQ(rowText(screen, 9, 3, 28), "Co udelas ted ? vez, sirky");
    EXPECT_EQ(rowText(screen, 10), "Redo from start" + std::string(65, ' '));
    EXPECT_EQ(rowText(screen, 11, 1, 16), "Co udelas ted ? ");
    EXPECT_EQ(screen.cursorRow(), 11);
    EXPECT_EQ(screen.cursorColumn(), 17);
    EXPECT_EQ(editor.line(), "");
    EXPECT_EQ(editor.position(), 0u);

    // The fresh line starts in overwrite mode and is edited like the first.
    press("{I}");
    // Turned on here so that the check after the next refusal shows it being turned off by the new
    // question.
    EXPECT_TRUE(editor.inserting());
    EXPECT_EQ(press("a,b{N}"), LineEditor::Status::Editing);
    EXPECT_EQ(rowText(screen, 12, 1, 15), "Redo from start");
    EXPECT_FALSE(editor.inserting());
    // Refused for the text after the closing quote, not for a comma.
    EXPECT_EQ(press("\"a\" b{N}"), LineEditor::Status::Editing);
    EXPECT_EQ(rowText(screen, 14, 1, 15), "Redo from start");
    EXPECT_EQ(rowText(screen, 15, 1, 16), "Co udelas ted ? ");
    EXPECT_EQ(press("vez{N}"), LineEditor::Status::Accepted);
    EXPECT_EQ(editor.result(), "vez");
    EXPECT_EQ(screen.cursorRow(), 16);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

// --- Length limit ----------------------------------------------------------------------

TEST_F(EditorFixture, LineStopsAt255WithABeep) {
    // The 255th character still fits without a sound; the next one is dropped and beeps.
    bool beeped = false;
    press(std::string(255, 'a'), &beeped);
    EXPECT_FALSE(beeped);
    EXPECT_EQ(editor.line().size(), 255u);

    press("b", &beeped);
    EXPECT_TRUE(beeped);
    EXPECT_EQ(editor.line(), std::string(255, 'a'));
    // press has already taken the beep, so a second call must find none.
    EXPECT_FALSE(editor.takeBeep()) << "the beep is taken once";

    // Overwriting inside a full line is fine; inserting into it and Tab at its end are not.
    press("{H}x", &beeped);
    EXPECT_FALSE(beeped);
    EXPECT_EQ(editor.line()[0], 'x');
    // After x the cursor is at 1 in a full line. Inserting would make 256 characters, and so would
    // a Tab from there in insert mode; at the end even an overwriting Tab would pass the limit.
    // All three leave the line as it was.
    press("{I}y", &beeped);
    EXPECT_TRUE(beeped);
    press("{T}", &beeped);
    EXPECT_TRUE(beeped);
    press("{E}{T}", &beeped);
    EXPECT_TRUE(beeped);
    EXPECT_EQ(editor.line(), "x" + std::string(254, 'a'));
}

// {D} comes with the cursor at the end, where there is nothing to delete; that changes nothing and
// makes no sound, unlike the arrows up and down.
TEST_F(EditorFixture, UpAndDownBeepOtherKeysDoNot) {
    bool beeped = false;
    press("ab{L}{H}{E}{F1}{D}{I}", &beeped);
    EXPECT_FALSE(beeped);
    press("{U}", &beeped);
    EXPECT_TRUE(beeped);
    press("{DN}", &beeped);
    EXPECT_TRUE(beeped);
    EXPECT_EQ(editor.line(), "ab");
}

TEST_F(EditorFixture, RandomKeysNeverPassTheLimitAndTheScreenFollows) {
    // Mostly typing, so that the line keeps reaching its limit.
    const std::vector<KeyPress> editing = keysOf("{L}{R}{CL}{CR}{H}{E}{I}{D}{B}{T}{U}{F1}{C1}");
    // A fixed seed makes a failure repeatable. The C++ standard fixes the numbers of mt19937 but
    // not those of its distributions, which is why the choices are made with %.
    std::mt19937 random(20240601);
    std::size_t longest = 0;
    int fullBeeps = 0;
    for (int step = 0; step < 20000; ++step) {
        KeyPress key;
        // Of a thousand picks, 700 are letters and 20 spaces, while Escape and Ctrl-End get one
        // each because they can empty the line. The other 278 come from the list above, which has
        // neither Enter nor Ctrl-C, so the status stays Editing.
        const auto pick = random() % 1000;
        if (pick < 700)
            key = KeyPress::character(static_cast<std::uint8_t>('a' + random() % 26));
        else if (pick < 720)
            key = KeyPress::character(' ');
        else if (pick == 720)
            key = KeyPress::character(keys::Escape);
        else if (pick == 721)
            key = KeyPress::extended(scan::CtrlEnd);
        else
            key = editing[random() % editing.size()];
        // Read before the key is pressed, since the key may change the length.
        const bool full = editor.line().size() == LineEditor::maxLength;
        ASSERT_EQ(editor.press(screen, key), LineEditor::Status::Editing);
        // takeBeep comes first so that the beep is cleared at every step, counted or not. Up is
        // left out because it beeps in a line of any length, and Down is not among the keys.
        if (editor.takeBeep() && full && key != KeyPress::extended(scan::Up)) ++fullBeeps;
        ASSERT_LE(editor.line().size(), LineEditor::maxLength);
        ASSERT_LE(editor.position(), editor.line().size());
        longest = std::max(longest, editor.line().size());
        // Reading 256 cells back means matching glyphs pixel by pixel, so it is done every 250
        // steps and once after the last. The limits above are checked at every step.
        if (step % 250 == 0 || step == 19999) {
            // The line from column 19 of row 9 on, blank up to where the longest line reached.
            std::string expected = editor.line();
            expected.resize(LineEditor::maxLength + 1, ' ');
            ASSERT_EQ(cellsFrom(screen, 9, 19, expected.size()), expected) << "step " << step;
            const int cell = 18 + static_cast<int>(editor.position());
            ASSERT_EQ(screen.cursorRow(), 9 + cell / 80);
            ASSERT_EQ(screen.cursorColumn(), cell % 80 + 1);
        }
    }
    // These two make sure that the run reached the limit and was refused there; without them, keys
    // that kept the line short would pass unnoticed.
    EXPECT_EQ(longest, LineEditor::maxLength);
    EXPECT_GT(fullBeeps, 0);
}

// --- Wrapping and scrolling --------------------------------------------------------------

TEST_F(EditorFixture, LongLineContinuesOnTheNextRow) {
    // Row 9 has 80 - 18 = 62 cells left after the prompt, so 8 of the 70 letters go to row 10 and
    // the cursor follows in column 9.
    std::string text;
    for (int i = 0; i < 70; ++i) text += static_cast<char>('a' + i % 26);
    press(text);
    EXPECT_EQ(rowText(screen, 9, 19), text.substr(0, 62));
    EXPECT_EQ(rowText(screen, 10, 1, 8), text.substr(62));
    EXPECT_EQ(screen.cursorRow(), 10);
    EXPECT_EQ(screen.cursorColumn(), 9);

    // Moving back over the edge and deleting pulls the rest back onto row 9.
    press("{H}{D}");
    EXPECT_EQ(rowText(screen, 9, 19), text.substr(1, 62));
    // One letter fewer leaves 7 on row 10, and the eighth cell has to be blanked.
    EXPECT_EQ(rowText(screen, 10, 1, 8), text.substr(63) + " ");
    EXPECT_EQ(screen.cursorColumn(), 19);

    // A line that ends in the last column: Enter goes to the row below it.
    press("{CE}" + std::string(62, 'x') + "{N}");
    EXPECT_EQ(editor.result(), std::string(62, 'x'));
    EXPECT_EQ(screen.cursorRow(), 10);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(LineEditorScroll, LinePastTheLastRowScrollsTheScreenUp) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    // A mark above the question; that it moves from row 2 to row 1 shows the whole screen
    // scrolling and not just the editor's rows.
    screen.locate(2, 1);
    screen.printText("TOP", false);
    screen.locate(24, 1);
    LineEditor editor;
    // Even an empty prompt is followed by "? ", so the typing starts in column 3.
    editor.begin(screen, "");
    for (int i = 0; i < 200; ++i) editor.press(screen, KeyPress::character(static_cast<std::uint8_t>('a' + i % 26)));
    // 2 + 200 cells from row 24 need three rows: everything moved up one row.
    EXPECT_EQ(rowText(screen, 1, 1, 3), "TOP");
    EXPECT_EQ(rowText(screen, 23, 1, 2), "? ");
    // The alphabet repeats after 26 letters, which does not divide the 80 columns, so a line
    // shifted by a whole row would not match.
    std::string expected;
    for (int i = 0; i < 200; ++i) expected += static_cast<char>('a' + i % 26);
    EXPECT_EQ(cellsFrom(screen, 23, 3, 200), expected);
    // The 202 cells are 80 + 80 + 42, so the cursor stands in column 43 of the last row. The
    // editor must have moved its own starting row from 24 to 23, or later drawing would land one
    // row too low.
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 43);

    EXPECT_EQ(editor.press(screen, KeyPress::character(keys::Enter)), LineEditor::Status::Accepted);
    EXPECT_EQ(editor.result(), expected);
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // Enter on the last row scrolls once more, since there is no row below it to go to.
    EXPECT_EQ(rowText(screen, 22, 1, 2), "? ");
}

// --- Interrupt -------------------------------------------------------------------------

TEST_F(EditorFixture, CtrlCPrintsBreakAndTheReturnMessage) {
    // The cursor is left on b, so the next check also shows that *Break* goes behind the whole
    // line and does not overwrite "bc".
    press("abc{L}{L}");
    EXPECT_EQ(editor.press(screen, KeyPress::character(keys::CtrlC)), LineEditor::Status::Break);
    EXPECT_EQ(rowText(screen, 9, 3, 28), "Co udelas ted ? abc*Break*");
    EXPECT_EQ(rowText(screen, 10, 1, 31), "Hit any key to return to system");
    // Keys after the interrupt change nothing.
    EXPECT_EQ(editor.press(screen, KeyPress::character('x')), LineEditor::Status::Break);
    EXPECT_EQ(editor.line(), "abc");
}

}  // namespace
}  // namespace zaldor
