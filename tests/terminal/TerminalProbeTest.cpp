// The question to the terminal at the start: its answers taken out of the keys (whole, in
// pieces, late), what they say, and the drawings chosen from them.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "platforms/terminal/TerminalProbe.h"

namespace zaldor {

// GoogleTest finds this printer through the namespace of its argument, so it has to stay in the
// type's own namespace and out of the unnamed one. Without it a failed comparison would show the
// answers in a far less readable form.
void PrintTo(const TerminalAnswers& a, std::ostream* out) {
    *out << "{attributes " << a.attributes << ", sixel " << a.sixel << ", kitty " << a.kitty << ", cell ";
    if (a.cell)
        *out << a.cell->width << "x" << a.cell->height << "}";
    else
        *out << "none}";
}

namespace {

// In a device attributes reply the first number is the terminal's class and the rest are its
// features; feature 4 means sixel.
const std::string xtermVt340 = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
// The graphics reply runs until ESC and a backslash, so an Escape in the middle of the input may
// be the end of an answer and not a key.
const std::string kittyOk = "\x1b_Gi=31;OK\x1b\\";
// The cell size reply gives the height before the width: 19;8 becomes CellSize{8, 19}.
const std::string kittyCell = "\x1b[6;19;8t";
const std::string kittyAttributes = "\x1b[?62;c";

TEST(TerminalReplies, AnswersAreTakenOutAndReadAndKeysAroundThemStay) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string keys;
        TerminalAnswers answers;
    };
    // Several cases differ from a real answer by little. In "\x1b[?4;2c" the 4 stands in the class
    // position, so it does not mean sixel. Ctrl+PageDown begins like a cell size reply but ends in
    // ~ instead of t, so it must come back whole as a key. A size of 0 x 0 is consumed yet leaves
    // the cell unset.
    const std::vector<Case> cases = {
        {"xterm as a VT340", xtermVt340, "", {true, true, false, {}}},
        {"kitty", kittyOk + kittyCell + kittyAttributes, "", {true, false, true, CellSize{8, 19}}},
        {"kitty graphics refused", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\" + kittyAttributes, "", {true, false, false, {}}},
        {"a class 4 that is no feature", "\x1b[?4;2c", "", {true, false, false, {}}},
        {"the linux console", "\x1b[?6c", "", {true, false, false, {}}},
        {"a cell size of nothing", "\x1b[6;0;0t", "", {false, false, false, {}}},
        {"keys before, between and after", "a" + kittyOk + "b" + xtermVt340 + "c", "abc", {true, true, true, {}}},
        {"keys that look like answers: PageDown, Ctrl+PageDown, Up, Alt+_", "\x1b[6~\x1b[6;5~\x1b[A\x1b_x",
         "\x1b[6~\x1b[6;5~\x1b[A\x1b_x", {}},
        {"Alt+[ then ?", "\x1b[?x", "\x1b[?x", {}},
    };
    for (const Case& c : cases) {
        TerminalReplies replies;
        EXPECT_EQ(replies.take(c.bytes, false), c.keys) << c.what;
        EXPECT_EQ(replies.answers(), c.answers) << c.what;
        // Nothing may stay behind after complete input, or the next key would be glued to the
        // remains.
        EXPECT_FALSE(replies.holding()) << c.what;
    }
}

TEST(TerminalReplies, AnAnswerInPiecesIsHeldUntilItEndsAndNoneOfItBecomesKeys) {
    const TerminalAnswers all{true, true, true, CellSize{8, 19}};
    // While the question waits, even a lone Escape is held: byte by byte.
    TerminalReplies asking;
    std::string keys;
    // The flag true says that the question is still open. Every Escape arrives alone here, so
    // passing one on at once would break its answer apart and turn the rest into typed letters.
    for (char c : kittyOk + kittyCell + "x" + xtermVt340) keys += asking.take(std::string(1, c), true);
    EXPECT_EQ(keys + asking.releaseEscape(), "x");
    EXPECT_EQ(asking.answers(), all);
    // Later, whatever has begun as an answer.
    TerminalReplies late;
    keys.clear();
    // The flag is false now, but the Escape ending "K\x1b" belongs to an answer already begun and
    // must still be held. The 'x' between two answers comes out by itself.
    for (const char* piece : {"\x1b_Gi", "=31;O", "K\x1b", "\\\x1b[6", ";19;8tx\x1b[?", "63;4c"}) keys += late.take(piece, false);
    EXPECT_EQ(keys, "x");
    EXPECT_EQ(late.answers(), all);
}

TEST(TerminalReplies, ALoneEscapeIsTheKeyUnlessItIsHeldForWhatFollows) {
    TerminalReplies passing;
    // With no question open, holding the Escape would only delay the player's key.
    EXPECT_EQ(passing.take("\x1b", false), "\x1b");

    TerminalReplies holding;
    EXPECT_EQ(holding.take("q\x1b", true), "q");
    EXPECT_TRUE(holding.holding());
    // Once the wait is over, the caller gets the held Escape back this way, and it leaves the
    // holder empty.
    EXPECT_EQ(holding.releaseEscape(), "\x1b");
    EXPECT_FALSE(holding.holding());
    // What has begun as an answer is no lone Escape: it stays held.
    EXPECT_EQ(holding.take("\x1b[?6", true), "");
    EXPECT_EQ(holding.releaseEscape(), "");
    // The held "\x1b[?6" and this piece join to class 63 with feature 4, which is why sixel is set
    // afterwards.
    EXPECT_EQ(holding.take("3;4c", false), "");
    EXPECT_TRUE(holding.answers().sixel);
}

TEST(TerminalReplies, ASequenceLongerThanAnyAnswerIsKeys) {
    TerminalReplies replies;
    // It starts like a graphics reply and never ends. Without a limit on the length, the keys
    // typed after it would be held forever; instead all 603 bytes must come back unchanged.
    const std::string endless = "\x1b_G" + std::string(600, 'a');
    EXPECT_EQ(replies.take(endless, false), endless);
    EXPECT_FALSE(replies.answers().kitty);
}

TEST(TerminalProbe, WhatIsAskedAndWhatIsChosen) {
    const TerminalEnvironment xterm{"xterm", false}, tmux{"tmux-256color", true}, linuxConsole{"linux", false};
    const CellSize cell{8, 16};
    // The fields are attributes, sixel, kitty and cell, in that order.
    const TerminalAnswers none, sixel{true, true, false, {}}, kitty{true, false, true, {}},
        both{true, true, true, {}}, sixelWithCell{true, true, false, CellSize{6, 13}}, plain{true, false, false, {}};
    struct Case {
        const char* what;
        GraphicsRequest request;
        TerminalEnvironment environment;
        std::optional<CellSize> cell;
        TerminalAnswers answers;
        bool asks;
        Graphics chosen;
    };
    // Only Auto asks about the drawings, and not in tmux or on the linux console; those cases pass
    // favourable answers to show that they are ignored. A request by name is taken at its word,
    // except that sixel needs a cell size: it asks when none is known and falls back to symbols if
    // none comes.
    const std::vector<Case> cases = {
        {"auto, sixel answered", GraphicsRequest::Auto, xterm, cell, sixel, true, Graphics::Sixel},
        {"auto, kitty answered", GraphicsRequest::Auto, xterm, cell, kitty, true, Graphics::Kitty},
        {"auto, both: kitty", GraphicsRequest::Auto, xterm, cell, both, true, Graphics::Kitty},
        {"auto, neither", GraphicsRequest::Auto, xterm, cell, plain, true, Graphics::Symbols},
        {"auto, no answer at all", GraphicsRequest::Auto, xterm, cell, none, true, Graphics::Symbols},
        {"auto, sixel but no cell size", GraphicsRequest::Auto, xterm, std::nullopt, sixel, true, Graphics::Symbols},
        {"auto, sixel and the cell size answered", GraphicsRequest::Auto, xterm, std::nullopt, sixelWithCell, true,
         Graphics::Sixel},
        {"auto in tmux", GraphicsRequest::Auto, tmux, cell, both, false, Graphics::Symbols},
        {"auto on the linux console", GraphicsRequest::Auto, linuxConsole, cell, both, false, Graphics::Symbols},
        {"sixel asked for", GraphicsRequest::Sixel, xterm, cell, none, false, Graphics::Sixel},
        {"sixel asked for in tmux", GraphicsRequest::Sixel, tmux, cell, none, false, Graphics::Sixel},
        {"sixel without a cell size", GraphicsRequest::Sixel, xterm, std::nullopt, plain, true, Graphics::Symbols},
        {"sixel, the cell size answered", GraphicsRequest::Sixel, xterm, std::nullopt, sixelWithCell, true,
         Graphics::Sixel},
        {"kitty asked for", GraphicsRequest::Kitty, xterm, cell, none, false, Graphics::Kitty},
        {"symbols", GraphicsRequest::Symbols, xterm, cell, both, false, Graphics::Symbols},
        {"none", GraphicsRequest::None, xterm, cell, both, false, Graphics::None},
    };
    for (const Case& c : cases) {
        const std::string query = terminalQuery(c.request, c.environment, c.cell.has_value());
        EXPECT_EQ(!query.empty(), c.asks) << c.what;
        if (!query.empty()) {
            // The device attributes come last: their answer closes the others.
            EXPECT_EQ(query.substr(query.size() - 3), "\x1b[c") << c.what;
            // The cell size is asked for exactly when the caller does not know it already.
            EXPECT_EQ(query.find("\x1b[16t") != std::string::npos, !c.cell) << c.what;
            EXPECT_EQ(query.find("\x1b_G") != std::string::npos, c.request == GraphicsRequest::Auto) << c.what;
        }
        // The size may come from either source: with c.cell empty, the 6 x 13 in the answers is
        // enough for sixel.
        EXPECT_EQ(chooseGraphics(c.request, c.environment, c.answers, c.cell), c.chosen) << c.what;
    }
}

// The terminal's side of the question: what it sends for each wait, in turn.
struct FakeTerminal {
    // The default value lets a terminal that stays silent be declared without arguments.
    std::vector<std::string> sends = {};
    std::size_t next = 0;
    std::string written;
    int waits = 0;
    int waited = 0;  // milliseconds asked for in all

    std::string read(int timeoutMs) {
        // Each read counts in waits, but only one that finds nothing left to send adds to waited.
        ++waits;
        if (next < sends.size()) return sends[next++];
        waited += timeoutMs;
        // Nothing more comes: the wait lasts as long as it may.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return {};
    }
};

// Joins askTerminal to the fake: the first function records what is written and reports success,
// the second serves the reads. The result is the keys that came between the answers.
std::string ask(FakeTerminal& terminal, TerminalReplies& replies, int timeoutMs) {
    return askTerminal("\x1b[c", replies,
                       [&](std::string_view bytes) {
                           terminal.written += bytes;
                           return true;
                       },
                       [&](int ms) { return terminal.read(ms); }, timeoutMs);
}

TEST(TerminalProbe, TheQuestionEndsWithTheDeviceAttributesAndHandsOnTheKeysTypedMeanwhile) {
    // The reply is split over the second and third read, and the 'a' before it is a key typed
    // while the question was open.
    FakeTerminal terminal{{"a", "\x1b[?62;4", ";9c"}, 0, {}, 0, 0};
    TerminalReplies replies;
    EXPECT_EQ(ask(terminal, replies, 300), "a");
    EXPECT_EQ(terminal.written, "\x1b[c");
    EXPECT_EQ(terminal.waits, 3);  // nothing waited for after the last answer
    // Every read had something to deliver, so no time out was used up.
    EXPECT_EQ(terminal.waited, 0);
    EXPECT_TRUE(replies.answers().sixel);
}

TEST(TerminalProbe, AnAnswerThatNeverComesCostsTheTimeOutAndALateOneIsNoKey) {
    FakeTerminal terminal{{"\x1b[?6"}, 0, {}, 0, 0};  // begun, and never finished in time
    TerminalReplies replies;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ask(terminal, replies, 60), "");
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound leaves five milliseconds of slack below the 60 asked for.
    EXPECT_GE(took, std::chrono::milliseconds(55));
    // The time limit covers the whole question: starting it anew after an empty read would push
    // this sum above 60.
    EXPECT_LE(terminal.waited, 60);
    // The piece "\x1b[?6" is neither counted as an answer nor returned as keys; it stays in
    // replies for what comes later.
    EXPECT_FALSE(replies.answers().attributes);
    // The rest comes later, among keys: only the keys reach the game.
    EXPECT_EQ(replies.take("3;4cz", false), "z");
    // The late "3;4c" completed the held piece to "\x1b[?63;4c", so the answer still counts
    // although the question had been given up.
    EXPECT_TRUE(replies.answers().sixel);

    FakeTerminal silent;
    TerminalReplies none;
    EXPECT_EQ(ask(silent, none, 40), "");
    EXPECT_LE(silent.waited, 40);
    // Silence must leave the answers at their defaults, from which Auto chooses symbols.
    EXPECT_EQ(none.answers(), TerminalAnswers{});
}

}  // namespace
}  // namespace zaldor
