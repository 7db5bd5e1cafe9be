#include <gtest/gtest.h>

#include <string>

#include "console/ScreenModel.h"
#include "shell/ShellTerminal.h"
#include "apps/replay/Replay.h"

namespace zaldor {
namespace {

const char* const banner = "******* Napis EXIT pro navrat do hry Kral Zaldor ******";

// The play screen's mode as the "shell" command leaves it: the banner on row 1 and the
// cursor at the start of row 2.
struct ShellTerminalTest : ::testing::Test {
    ShellTerminalTest() {
        screen.setScreenMode(ScreenMode::Graphics640x350);
        screen.printText(banner, true);
    }

    std::string row(int r) const {
        std::string text = screenRow(screen, r);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // The colour digit of each cell of a row, as the replay shows it.
    std::string colours(int r) const {
        const std::string grid = screenColours(screen);
        std::size_t start = 0;
        for (int i = 1; i < r; ++i) start = grid.find('\n', start) + 1;
        return grid.substr(start, grid.find('\n', start) - start);
    }
    // The colour of the top-left pixel of a cell (its background in the font's glyphs),
    // and the first other colour in it.
    int background(int r, int c) const { return screen.pixel((c - 1) * 8, (r - 1) * 14); }
    int ink(int r, int c) const {
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x)
                if (const int p = screen.pixel((c - 1) * 8 + x, (r - 1) * 14 + y); p != background(r, c)) return p;
        return -1;
    }

    ScreenModel screen;
};

TEST_F(ShellTerminalTest, CoversTheModesGridAndStartsAtTheConsolesCursor) {
    ShellTerminal terminal(screen);
    EXPECT_EQ(terminal.rows(), 25);
    EXPECT_EQ(terminal.columns(), 80);
    EXPECT_EQ(terminal.cursorRow(), 2);
    EXPECT_EQ(terminal.cursorColumn(), 1);
    // Setting it up draws nothing: the banner stays.
    EXPECT_EQ(row(1), banner);
    EXPECT_TRUE(terminal.takeInput().empty());
}

TEST_F(ShellTerminalTest, DrawsTextAndColoursBelowTheBanner) {
    const int pen[3] = {screen.penX(), screen.penY(), screen.penColour()};
    ShellTerminal terminal(screen);
    terminal.write("hello\r\n\x1b[31mred\x1b[0m");
    EXPECT_EQ(row(1), banner);
    EXPECT_EQ(row(2), "hello");
    EXPECT_EQ(row(3), "red");
    EXPECT_EQ(colours(2).substr(0, 5), "fffff");  // the console's text colour
    EXPECT_EQ(colours(3).substr(0, 3), "444");    // terminal red is the PC's red
    EXPECT_EQ(terminal.cursorRow(), 3);
    EXPECT_EQ(terminal.cursorColumn(), 4);
    // The console's colours and pen are not the terminal's business.
    EXPECT_EQ(screen.textColour(), 15);
    EXPECT_EQ(screen.penX(), pen[0]);
    EXPECT_EQ(screen.penY(), pen[1]);
    EXPECT_EQ(screen.penColour(), pen[2]);
}

TEST_F(ShellTerminalTest, MapsTerminalColoursToThePalette) {
    struct Case {
        const char* sequence;
        int ink;
        int paper;
    };
    const Case cases[] = {
        {"\x1b[30;47m", 0, 7},     // black on white: black on light grey
        {"\x1b[32m", 2, 0},        {"\x1b[33m", 6, 0},  // yellow is the PC's brown
        {"\x1b[34m", 1, 0},        {"\x1b[35m", 5, 0},
        {"\x1b[36m", 3, 0},        {"\x1b[37m", 7, 0},
        {"\x1b[90m", 8, 0},        {"\x1b[91m", 12, 0},
        {"\x1b[93m", 14, 0},       {"\x1b[94m", 9, 0},
        {"\x1b[97m", 15, 0},
        {"\x1b[1;31m", 12, 0},     // bold dark red shows bright
        {"\x1b[38;5;196m", 4, 0},  // 256 colours and RGB: the nearest of the sixteen
        {"\x1b[38;5;226m", 14, 0}, {"\x1b[38;2;90;90;250m", 9, 0},
        {"\x1b[44m", 15, 1},       {"\x1b[48;5;34m", 15, 2},
        {"\x1b[7m", 0, 15},        // reverse: the text colour behind black
    };
    ShellTerminal terminal(screen);
    int r = 2;
    for (const Case& c : cases) {
        terminal.write(std::string(c.sequence) + "X\x1b[0m\r\n");
        EXPECT_EQ(ink(r, 1), c.ink) << c.sequence + 1;
        EXPECT_EQ(background(r, 1), c.paper) << c.sequence + 1;
        if (r == 24) {
            terminal.write("\x1b[2J\x1b[2;1H");
            r = 2;
        } else {
            ++r;
        }
    }
}

TEST_F(ShellTerminalTest, ScrollsInsideTheGridTakingTheBannerAlong) {
    ShellTerminal terminal(screen);
    std::string lines;
    for (int i = 1; i <= 30; ++i) lines += "line " + std::to_string(i) + "\r\n";
    terminal.write(lines);
    // 23 lines fit below the banner; 7 more scroll the picture up 7 rows.
    EXPECT_EQ(row(1), "line 7");
    EXPECT_EQ(row(24), "line 30");
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(terminal.cursorRow(), 25);
    EXPECT_EQ(terminal.cursorColumn(), 1);
}

TEST_F(ShellTerminalTest, WhatTheScreenShowedMovesWithTheScroll) {
    screen.printText("kept", true);  // row 2, drawn before the terminal took over
    screen.locate(25, 1);
    ShellTerminal terminal(screen);
    terminal.write("bottom\r\n");
    EXPECT_EQ(row(1), "kept");
    EXPECT_EQ(row(24), "bottom");
    EXPECT_EQ(row(25), "");
}

TEST_F(ShellTerminalTest, CursorControlClearAndTheAlternateScreen) {
    ShellTerminal terminal(screen);
    terminal.write("prompt$ ");
    EXPECT_EQ(terminal.cursorColumn(), 9);
    terminal.write("\x1b[?1049h\x1b[H\x1b[2Jfull screen\x1b[10;20H");
    EXPECT_EQ(row(1), "full screen");
    EXPECT_EQ(terminal.cursorRow(), 10);
    EXPECT_EQ(terminal.cursorColumn(), 20);
    terminal.write("\x1b[?25l");
    EXPECT_FALSE(terminal.cursorVisible());
    // Back on the main screen, what the terminal had drawn there is back.
    terminal.write("\x1b[?25h\x1b[?1049l");
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(row(2), "prompt$");
    EXPECT_EQ(terminal.cursorRow(), 2);
    EXPECT_EQ(terminal.cursorColumn(), 9);
    terminal.write("\x1b[2J");
    EXPECT_EQ(row(1), "");
    terminal.write("\x07");
    EXPECT_EQ(terminal.bells(), 1);
}

TEST_F(ShellTerminalTest, CharactersOutsideAsciiInTheConsolesFont) {
    ShellTerminal terminal(screen);
    terminal.write("\xc3\xa9\xe2\x82\xac");  // e with acute accent, then the euro sign
    ScreenModel expected;
    expected.setScreenMode(ScreenMode::Graphics640x350);
    expected.paintCell(2, 1, 130, 15);  // code page 437 has the e
    expected.paintCell(2, 2, '?', 15);  // but not the euro
    for (int y = 14; y < 28; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(screen.pixel(x, y), expected.pixel(x, y)) << x << ", " << y;
}

TEST_F(ShellTerminalTest, AnswersTheInterpretersQuestions) {
    ShellTerminal terminal(screen);
    terminal.write("abc\x1b[6n");
    EXPECT_EQ(terminal.takeInput(), "\x1b[2;4R");
    EXPECT_TRUE(terminal.takeInput().empty());
}

TEST_F(ShellTerminalTest, AFloodOfQuestionsIsAnsweredUpToTheLimitAndTypedKeysAllGo) {
    // The device attributes answer, once for each of 10,000 questions in one write.
    const std::string question = "\x1b[c";
    ShellTerminal probe(screen);
    probe.write(question);
    const std::string answer = probe.takeInput();
    ASSERT_FALSE(answer.empty());

    ShellTerminal terminal(screen);
    terminal.typeText("before", false);
    std::string flood;
    for (int i = 0; i < 10000; ++i) flood += question;
    terminal.write(flood);
    terminal.typeText("after", false);
    terminal.typeKeyPress(KeyPress::character(keys::Enter));
    const std::string input = terminal.takeInput();
    const std::size_t answers = input.size() - std::string("beforeafter\r").size();
    EXPECT_EQ(input.substr(0, 6), "before");
    EXPECT_EQ(input.substr(input.size() - 6), "after\r");
    // Whole answers, as many as the limit holds.
    EXPECT_EQ(answers, ShellTerminal::answerLimit / answer.size() * answer.size());
    for (std::size_t at = 6; at < 6 + answers; at += answer.size())
        ASSERT_EQ(input.substr(at, answer.size()), answer) << at;

    // Once taken, the terminal answers again; typed keys never count against the limit.
    for (int i = 0; i < 1000; ++i) terminal.typeText("k", false);
    terminal.write(question);
    EXPECT_EQ(terminal.takeInput(), std::string(1000, 'k') + answer);
}

TEST_F(ShellTerminalTest, TextInputPassesAsUtf8) {
    ShellTerminal terminal(screen);
    terminal.typeText("echo \xc5\xbe", false);
    EXPECT_EQ(terminal.takeInput(), "echo \xc5\xbe");
    terminal.typeText("b\xc3\xa9", true);  // Meta: Escape before each character
    EXPECT_EQ(terminal.takeInput(), "\x1b" "b\x1b\xc3\xa9");
}

TEST_F(ShellTerminalTest, KeysOfTheConsolesQueueAsTerminalBytes) {
    struct Case {
        KeyPress key;
        const char* bytes;
    };
    const Case cases[] = {
        {KeyPress::character('e'), "e"},
        {KeyPress::character(keys::Enter), "\r"},
        {KeyPress::character(keys::Backspace), "\x7f"},
        {KeyPress::character(keys::Tab), "\t"},
        {KeyPress::character(keys::Escape), "\x1b"},
        {KeyPress::character(keys::CtrlC), "\x03"},
        {KeyPress::character(130), "\xc3\xa9"},  // code page 437 to UTF-8
        {KeyPress::extended(scan::Up), "\x1b[A"},
        {KeyPress::extended(scan::Delete), "\x1b[3~"},
        {KeyPress::extended(scan::CtrlRight), "\x1b[1;5C"},
        {KeyPress::extended(scan::F1), "\x1bOP"},
        {KeyPress::extended(84), "\x1b[1;2P"},  // Shift+F1
        {KeyPress::extended(134), "\x1b[24~"},  // F12
        {KeyPress::extended(15), "\x1b[Z"},     // Shift+Tab
    };
    ShellTerminal terminal(screen);
    for (const Case& c : cases) {
        terminal.typeKeyPress(c.key);
        EXPECT_EQ(terminal.takeInput(), c.bytes) << int{c.key.code} << "/" << int{c.key.scan};
    }
}

TEST_F(ShellTerminalTest, ModifiersTheFrontEndSawHeldReplaceTheCodesOwn) {
    struct Case {
        KeyPress key;
        TerminalModifiers held;
        const char* bytes;
    };
    const Case cases[] = {
        {KeyPress::extended(scan::Up), {false, true, false}, "\x1b[1;5A"},       // Ctrl+Up has no code
        {KeyPress::extended(scan::Up), {true, false, false}, "\x1b[1;2A"},
        {KeyPress::extended(scan::CtrlLeft), {}, "\x1b[D"},                        // Ctrl let go
        {KeyPress::extended(scan::AltF1), {false, false, false}, "\x1bOP"},         // Alt Gr, not Meta
        {KeyPress::extended(scan::ShiftF1), {true, true, false}, "\x1b[1;6P"},
        {KeyPress::character('x'), {false, false, true}, "\x1bx"},                 // Meta
        {KeyPress::character(keys::CtrlC), {false, true, true}, "\x1b\x03"},
        {KeyPress::character(keys::Escape), {false, false, true}, "\x1b\x1b"},
    };
    ShellTerminal terminal(screen);
    for (const Case& c : cases) {
        terminal.typeKeyPress(c.key, c.held);
        EXPECT_EQ(terminal.takeInput(), c.bytes) << int{c.key.code} << "/" << int{c.key.scan};
    }
}

}  // namespace
}  // namespace zaldor
