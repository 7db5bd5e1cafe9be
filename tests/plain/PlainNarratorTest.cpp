/*
 * Checks the text written for a screen at successive waits, and which waits read a line. A
 * narrator remembers what it has already written, so the order of the atWait() calls matters and
 * each test starts with a new one. The screens are built in memory, with or without described
 * parts.
 */
#include "platforms/plain/PlainNarrator.h"

#include <gtest/gtest.h>

namespace zaldor {
namespace {

// A play screen of two parts, with the cursor after the command line's prompt.
ScreenModel playScreen(const std::string& room) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    screen.locate(2, 3);
    screen.printText(room, false);
    screen.locate(9, 3);
    screen.printText("Co udelas ted ? ", false);
    // The exits are never printed on the screen, so their line in the output can come only from
    // this description.
    screen.describe({ScreenPart::area("room", 2, 2, 7, 72), ScreenPart::said("exits", "Vychody: jih"),
                     ScreenPart::area("command", 9, 2, 9, 72)});
    return screen;
}

TEST(PlainNarrator, AScreenIsWrittenOnceAndThePromptAtEveryWait) {
    PlainNarrator narrator;
    const ScreenModel screen = playScreen("Jsi v lese.");
    EXPECT_EQ(narrator.atWait(screen, WaitKind::Line), "Jsi v lese.\nVychody: jih\nCo udelas ted ? ");
    EXPECT_EQ(narrator.atWait(screen, WaitKind::Line), "Co udelas ted ? ");
    // Only the room's text differs from the previous screen, so the unchanged exits are not
    // repeated.
    EXPECT_EQ(narrator.atWait(playScreen("Jsi u potoka."), WaitKind::Line), "Jsi u potoka.\nCo udelas ted ? ");
}

TEST(PlainNarrator, AKeyWaitEndsWithItsPromptAndAPauseWithNone) {
    PlainNarrator narrator;
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    screen.locate(2, 3);
    screen.printText("Neco zmackni.", false);
    EXPECT_EQ(narrator.atWait(screen, WaitKind::Pause, false), "Neco zmackni.\n");
    // The text was already written at the pause, which leaves just the prompt.
    EXPECT_EQ(narrator.atWait(screen, WaitKind::Key), "> ");
    EXPECT_EQ(narrator.atWait(ScreenModel{}, WaitKind::IdlePoll), "> ");
}

TEST(PlainNarrator, OnlyAPollAfterDrawingAndAPauseWithAnEndReadNothing) {
    EXPECT_FALSE(readsALine(WaitKind::Poll, false));
    // Pause is the one kind tried with both values: true reads nothing, false reads a line.
    EXPECT_FALSE(readsALine(WaitKind::Pause, true));
    EXPECT_TRUE(readsALine(WaitKind::Pause, false));
    EXPECT_TRUE(readsALine(WaitKind::IdlePoll, false));
    EXPECT_TRUE(readsALine(WaitKind::Key, false));
    EXPECT_TRUE(readsALine(WaitKind::Line, false));
}

}  // namespace
}  // namespace zaldor
