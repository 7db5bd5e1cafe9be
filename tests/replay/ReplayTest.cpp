// The replay machinery: scripts, the headless run, and the screen read from its pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "apps/replay/Replay.h"

namespace zaldor {
namespace {

TEST(Script, DirectivesBecomeKeyPresses) {
    // The ten keys are two from "type ab", three from "line  x" with its second blank and Enter,
    // one Enter from the bare "line", three from the "key" directives and one from the last
    // "type". Comments, empty lines and waits add none.
    const auto keys = parseScript(
        "# a comment\n"
        "\n"
        "type ab\n"
        "line  x\n"
        "line\n"
        "wait 1.5\n"
        "wait 0.5\n"
        "key Down\n"
        "key Ctrl+C\n"
        "key Shift\n"
        "type \xe2\x96\x92\n");
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys[0].key, KeyPress::character('a'));
    EXPECT_EQ(keys[1].key, KeyPress::character('b'));
    // Everything after the one blank that follows the directive is typed, blanks included.
    EXPECT_EQ(keys[2].key, KeyPress::character(' '));
    EXPECT_EQ(keys[3].key, KeyPress::character('x'));
    EXPECT_EQ(keys[4].key, KeyPress::character(13));
    EXPECT_EQ(keys[5].key, KeyPress::character(13));
    EXPECT_EQ(keys[6].key, KeyPress::extended(80));
    EXPECT_DOUBLE_EQ(keys[6].waitBefore, 2.0);
    EXPECT_EQ(keys[6].line, "key Down");
    EXPECT_EQ(keys[6].lineNumber, 8);
    EXPECT_EQ(keys[7].key, KeyPress::character(3));
    // Shift alone types nothing, yet it stays in the list as an entry marked as a modifier.
    EXPECT_TRUE(keys[8].modifier);
    // The three UTF-8 bytes are one character, the medium shade, and become the single code 177
    // that code page 437 has for it.
    EXPECT_EQ(keys[9].key, KeyPress::character(177));
}

TEST(Script, EveryNamedKey) {
    const struct { const char* name; KeyPress key; } cases[] = {
        {"Enter", KeyPress::character(13)},   {"Escape", KeyPress::character(27)},
        {"Backspace", KeyPress::character(8)}, {"Tab", KeyPress::character(9)},
        {"Space", KeyPress::character(32)},   {"Up", KeyPress::extended(72)},
        {"Down", KeyPress::extended(80)},     {"Left", KeyPress::extended(75)},
        {"Right", KeyPress::extended(77)},    {"Home", KeyPress::extended(71)},
        {"End", KeyPress::extended(79)},      {"PageUp", KeyPress::extended(73)},
        {"PageDown", KeyPress::extended(81)}, {"Insert", KeyPress::extended(82)},
        {"Delete", KeyPress::extended(83)},   {"F1", KeyPress::extended(59)},
        {"F10", KeyPress::extended(68)},      {"Ctrl+Left", KeyPress::extended(115)},
        {"Ctrl+Right", KeyPress::extended(116)}, {"Ctrl+End", KeyPress::extended(117)},
        {"Ctrl+C", KeyPress::character(3)},
    };
    for (const auto& c : cases) {
        const auto keys = parseScript(std::string("key ") + c.name);
        ASSERT_EQ(keys.size(), 1u) << c.name;
        EXPECT_EQ(keys[0].key, c.key) << c.name;
        EXPECT_FALSE(keys[0].modifier) << c.name;
    }
}

TEST(Script, BadLinesNameTheirLineNumber) {
    const struct { const char* script; int line; } cases[] = {
        {"type a\npress x\n", 2},
        {"key Enter\n\nkey Foo\n", 3},
        {"wait\n", 1},
        {"wait abc\n", 1},
        {"wait -1\n", 1},
        {"type \xff\n", 1},
    };
    for (const auto& c : cases) {
        try {
            parseScript(c.script);
            ADD_FAILURE() << c.script;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.lineNumber, c.line) << c.script;
        }
    }
}

// Endless or huge input is a bad script, never the end of the memory, and waits stay
// inside the virtual clock however many there are.
TEST(Script, ScriptsPastTheLimitsAreBadScripts) {
    std::string manyWaits;
    for (int i = 0; i < 10'000; ++i) manyWaits += "wait 1000000\n";
    // Ten waits of 100000 seconds make exactly 1000000: the limit itself is still allowed.
    std::string waitsToTheLimit;
    for (int i = 0; i < 10; ++i) waitsToTheLimit += "wait 100000\n";
    // Sizes are tried on both sides of each limit. "type " takes 5 bytes, so maxLineBytes - 5
    // letters fill a line exactly. The two waits of 600000 have a key between them and still fail
    // together, since the limit holds for the sum over the whole script and not for one key.
    const struct {
        const char* what;
        std::string script;
        int line;             // 0: the script as a whole; -1: no error
        const char* message;  // a part of the error's message
    } cases[] = {
        {"a script past its size", std::string(maxScriptBytes + 1, '#'), 0, "the script is too large"},
        {"blank lines past the size", std::string(maxScriptBytes + 1, '\n'), 0, "the script is too large"},
        {"a script of the largest size", std::string(maxScriptBytes, '\n'), -1, ""},
        {"a line past its length", "key Up\ntype " + std::string(maxLineBytes, 'a') + "\n", 2,
         "line 2: the line is too long"},
        {"a comment past the length", "#" + std::string(maxLineBytes, ' ') + "\n", 1, "too long"},
        {"a line of the longest length", "type " + std::string(maxLineBytes - 5, 'a') + "\n", -1, ""},
        {"waits past the clock", manyWaits + "key Enter\n", 2, "line 2: the waits add up to more than 1000000 seconds"},
        {"waits past the limit apart", "wait 600000\nkey Up\nwait 600000\nkey Up\n", 3, "add up"},
        {"waits to the limit", waitsToTheLimit + "key Up\n", -1, ""},
    };
    for (const auto& c : cases) {
        try {
            readScript(c.script);
            // Reached only when nothing was thrown, which is right just for the cases marked -1.
            // If such a case does throw, the comparison of line numbers below fails instead.
            EXPECT_EQ(c.line, -1) << c.what << ": no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.lineNumber, c.line) << c.what;
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(Script, AKeyAfterAWaitIsPressedAtItsTime) {
    // Only the first key after a wait, which carries over comments and empty lines.
    const auto keys = parseScript("wait 0\nkey Enter\ntype ab\n# x\nwait 1\n\ntype\nwait 0.5\nkey Up\n");
    ASSERT_EQ(keys.size(), 4u);
    // A wait of 0 still marks the next key, here Enter. "a" and "b" follow without a wait. The
    // empty "type" gives no key, so the 1 second before it passes on and joins the 0.5 to make 1.5
    // for Up.
    const bool atTime[] = {true, false, false, true};
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].atTime, atTime[i]) << i;
    EXPECT_DOUBLE_EQ(keys[3].waitBefore, 1.5);
    EXPECT_EQ(keys[3].lineNumber, 9);
}

TEST(Script, ALongLineIsKeptOnceAndShownCut) {
    const std::string text(1'000'000, 'a');
    const Script script = readScript("line " + text + "\nkey Up\n");
    ASSERT_EQ(script.lines.size(), 2u);
    // The extra key is the Enter that "line" adds, found at the index just past the text.
    EXPECT_EQ(script.lines[0].keyCount(), text.size() + 1);
    EXPECT_EQ(script.lines[0].keyAt(text.size()), KeyPress::character(13));
    // The shown form keeps the first 60 characters, 5 for "line " and 55 of the text, and then
    // adds three dots.
    EXPECT_EQ(script.lines[0].shown(), "line " + std::string(55, 'a') + "...");
    EXPECT_EQ(script.lines[1].keyAt(0), KeyPress::extended(72));
}

TEST(Script, ErrorsQuoteOutsideTextPrintably) {
    // A script's error message quotes what it could not read that way.
    try {
        parseScript("key \x1b]0;X\x07\n");
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        // The escape and bell bytes come out as the visible text \x1b and \x07, so printing the
        // message cannot send a control sequence to the terminal.
        EXPECT_EQ(std::string(error.what()), "line 1: unknown key name \"\\x1b]0;X\\x07\"");
    }
}

// A small program: a prompt, a line, and what it read printed back in colour 12.
void echoProgram(Console& console) {
    console.setScreenMode(ScreenMode::Graphics640x350);
    // The loop has no end of its own: a run stops when the line is "bye", or when the script has
    // no keys left and readLine still wants one. The tests below use both endings.
    for (;;) {
        console.locate(3, 1);
        const std::string line = console.readLine("Say");
        console.setColour(12);
        console.locate(10, 5);
        console.printText("[" + line + "]", false);
        // Back to 15, so that the next prompt is not drawn in the echo's colour.
        console.setColour(15);
        if (line == "bye") console.exitProgram();
    }
}

TEST(Replay, ReadsTheScreenFromItsPixels) {
    ReplayOptions options;
    options.text = true;
    options.colours = true;
    const ReplayResult result = runReplay("line hello\n", options, echoProgram);
    // Status 3 means that the keys ran out while the program was waiting for input.
    EXPECT_EQ(result.status, 3);
    EXPECT_TRUE(result.waiting);
    std::istringstream out(result.output);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(out, line)) lines.push_back(line);
    // One heading and 25 rows of text, then one heading and 25 rows of colours. Screen row n is
    // therefore lines[n] in the text and lines[26 + n] in the colours.
    ASSERT_EQ(lines.size(), 1u + 25 + 1 + 25);
    EXPECT_EQ(lines[0], "--- end: waiting for input");
    // The echo starts in column 5, after 4 blanks; its 7 characters and 69 more blanks fill the 80
    // columns.
    EXPECT_EQ(lines[10], "    [hello]" + std::string(69, ' '));
    EXPECT_EQ(lines[26], "--- colours");
    // Each character cell shows its colour as one hexadecimal digit, so 12 is "c", and blank cells
    // stay blank.
    EXPECT_EQ(lines[27 + 9], "    ccccccc" + std::string(69, ' '));
    // The second prompt stands where the first did, the line typed after it.
    EXPECT_EQ(lines[3].substr(0, 5), "Say? ");
}

TEST(Replay, EndsWithTheProgramsStatusAndEachKeysScreen) {
    ReplayOptions options;
    options.textEach = true;
    const ReplayResult result = runReplay("line hi\nline bye\n", options, echoProgram);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.waiting);
    // Keys are numbered through the whole script: "h", "i" and Enter are 1 to 3, and "b", "y", "e"
    // and Enter are 4 to 7. Each heading quotes the script line its key came from.
    EXPECT_NE(result.output.find("--- key 1: line hi\n"), std::string::npos);
    EXPECT_NE(result.output.find("--- key 6: line bye\n"), std::string::npos);
    EXPECT_NE(result.output.find("--- end: exit 0\n"), std::string::npos);
    // The screen before key 4 (the "b" of "bye") shows the echo of the first line.
    const auto before4 = result.output.find("--- key 4: line bye\n");
    const auto before5 = result.output.find("--- key 5: line bye\n");
    ASSERT_NE(before4, std::string::npos);
    // Only the part between the two headings is searched, so an echo shown for a later key cannot
    // satisfy the check.
    EXPECT_NE(result.output.substr(before4, before5 - before4).find("[hi]"), std::string::npos);
}

TEST(ScreenReader, MixedAndUnknownCellsShowAsDots) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    // Cells in this mode are 8 by 14 pixels, so this box fills the cell in row 1, column 1
    // exactly.
    screen.fillBox(0, 0, 7, 13, 15);          // a solid cell: no glyph of the set
    screen.locate(1, 2);
    screen.printText("A", false);
    // Column 3 covers x from 16 to 23, so the pixel at 17 falls inside it.
    screen.setPixel(17, 3, 4);                 // a stray pixel of another colour in a blank cell
    screen.locate(1, 4);
    screen.printText("\xb3\xb1", false);
    const std::string row = screenRow(screen, 1);
    // The row is UTF-8, so the comparison is cut by bytes and not by columns: these five cells
    // take 2 + 1 + 2 + 3 + 3 = 11 bytes.
    EXPECT_EQ(row.substr(0, std::string("\u00b7A\u00b7\u2502\u2592").size()), "\u00b7A\u00b7\u2502\u2592");
}

TEST(ScreenReader, ReadsEveryModesCells) {
    for (ScreenMode mode : {ScreenMode::Graphics640x350, ScreenMode::Graphics640x480,
                            ScreenMode::Graphics320x200}) {
        ScreenModel screen;
        screen.setScreenMode(mode);
        screen.locate(2, 3);
        screen.printText("Zaldor 42!", false);
        EXPECT_EQ(screenRow(screen, 2).substr(0, 12), "  Zaldor 42!") << modeName(mode);
        const std::string text = screenText(screen);
        // Every row ends with a line break, the last one included, so the breaks count the rows.
        EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), screen.info().rows);
    }
}

TEST(Replay, WritesPngFiles) {
    const std::string dir = ::testing::TempDir();
    ReplayOptions options;
    options.png = dir + "/replay-final.png";
    options.pngEach = dir;
    runReplay("line a\n", options, echoProgram);
    // "line a" is two keys, "a" and Enter, which gives one numbered picture for each beside the
    // final one.
    for (const std::string& path : {options.png, dir + "/0001.png", dir + "/0002.png"}) {
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << path;
        char magic[8] = {};
        file.read(magic, 8);
        // A PNG file begins with a byte that is not text; the three letters follow it.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << path;
    }
}

TEST(Replay, AnyErrorOfTheProgramEndsItWithStatusSeventy) {
    // The three cases throw different types, and each must come back as a result with a status and
    // a message instead of leaving runReplay as an exception.
    const struct { const char* what; ProgramEntry entry; } cases[] = {
        {"a broken table", [](Console&) { throw std::logic_error("the world holds 3 rooms"); }},
        {"a console error", [](Console& console) { console.pauseSeconds(-1); }},
        {"no memory", [](Console&) { throw std::bad_alloc(); }},
    };
    for (const auto& c : cases) {
        const ReplayResult result = runReplay("type a\n", ReplayOptions{}, c.entry);
        EXPECT_EQ(result.status, 70) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
    }
    EXPECT_EQ(runReplay("", ReplayOptions{}, [](Console&) { throw std::logic_error("no variant"); }).error,
              "no variant");
}

TEST(Replay, AFileThatCannotBeWrittenIsAnOutputError) {
    const std::string missing = ::testing::TempDir() + "/no-such-dir/";
    ReplayOptions png, pngEach, sound;
    png.png = missing + "end.png";
    pngEach.pngEach = missing;
    sound.sound = missing + "sound.txt";
    // Each set of options has just one path that cannot be written, so every kind of file is seen
    // to fail by itself. Unlike an error of the program, this one is thrown to the caller.
    for (const ReplayOptions* options : {&png, &pngEach, &sound}) {
        try {
            runReplay("line a\n", *options, echoProgram);
            ADD_FAILURE() << "no error";
        } catch (const OutputError& error) {
            EXPECT_NE(std::string(error.what()).find("cannot write " + missing), std::string::npos)
                << error.what();
        }
    }
}

TEST(Replay, ScreensGoOutAsTheyAreMade) {
    ReplayOptions options;
    options.textEach = true;
    std::vector<std::string> printed;
    // The text arrives as a view, so each piece is copied into a string of its own to be looked at
    // after the run.
    options.print = [&printed](std::string_view text) { printed.emplace_back(text); };
    const ReplayResult result = runReplay("line hi\n", options, echoProgram);
    EXPECT_TRUE(result.output.empty());
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.front(), "--- key 1: line hi");
    // A piece need not be a whole line: the first is a heading without its line break. The pieces
    // are joined before searching for text that includes one.
    std::string all;
    for (const std::string& part : printed) all += part;
    EXPECT_NE(all.find("--- end: waiting for input\n"), std::string::npos);
    EXPECT_NE(all.find("[hi]"), std::string::npos);
}

TEST(ReplayDeathTest, AProgramThatNeitherWaitsNorEndsStopsWithStatusFour) {
    // This style starts the test binary afresh for the child process instead of going on from a
    // bare fork, which matters once threads are involved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ReplayOptions options;
    options.watchdogSeconds = 0.3;
    EXPECT_EXIT(runReplay("", options,
                          [](Console& console) {
                              console.setScreenMode(ScreenMode::Graphics640x350);
                              // The atomic addition counts as a visible effect, so the compiler
                              // may not assume that the endless loop finishes and drop it.
                              std::atomic<int> spin{0};
                              for (;;) spin.fetch_add(1, std::memory_order_relaxed);
                          }),
                ::testing::ExitedWithCode(4), "neither waits");
}

}  // namespace
}  // namespace zaldor
