/*
 * Checks how the query part of the page's address becomes command line arguments, first by
 * comparing the lists, then by passing one list through parseCommandLine to see that the game's
 * own options come out.
 */
#include <gtest/gtest.h>

#include "game/Options.h"
#include "platforms/web/WebAddress.h"

namespace zaldor {
namespace {

TEST(WebAddress, OnlyThePagesOptionsBecomeArguments) {
    struct Case {
        const char* query;
        std::vector<std::string> arguments;
    };
    // A name counts bare, with an empty value or with 1; any other value here drops it. Names must
    // match exactly, without case folding or percent decoding. Order is kept and a repeat is
    // dropped, so "?mute&mute" gives one "--mute".
    const Case cases[] = {
        {"", {}},
        {"?", {}},
        {"?skip-title", {"--skip-title"}},
        {"skip-title", {"--skip-title"}},  // without its "?"
        {"?mute&skip-title", {"--mute", "--skip-title"}},
        {"?continue", {"--continue"}},
        {"?mute=&skip-title=1", {"--mute", "--skip-title"}},
        {"?mute&mute", {"--mute"}},
        {"?soundlog&mute", {"--mute"}},              // the page's own, not the program's
        {"?mute=0", {}},
        {"?mute=yes", {}},
        {"?Mute", {}},
        {"?mute%20", {}},
        {"?window&terminal&fullscreen&scale=integer", {}},  // no use in a browser
        {"?help", {}},
        {"?version", {}},
        {"?--mute", {}},
        {"?skip-title=--help", {}},
        {"?&&mute&", {"--mute"}},
        {"?<b>mute</b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(argumentsFromQuery(c.query), c.arguments);
    }
}

// The arguments are the command line's own: the program reads them as its options.
TEST(WebAddress, TheProgramReadsTheArgumentsAsItsOptions) {
    const std::vector<std::string> arguments = argumentsFromQuery("?skip-title&mute");
    const CommandLine line = parseCommandLine({arguments.begin(), arguments.end()});
    // Asserted first, so the flags are read only from a line that parsed as a game to play.
    ASSERT_EQ(line.action, CommandAction::Play);
    EXPECT_TRUE(line.options.skipTitle);
    EXPECT_TRUE(line.options.mute);
}

}  // namespace
}  // namespace zaldor
