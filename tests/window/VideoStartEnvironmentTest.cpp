/*
 * Checks which environment variables are set while video starts, and that they are restored
 * afterwards. videoStartSettings decides from two callbacks, one looking up variables and one
 * testing for sockets, so the cases run on made-up environments without touching the real one.
 * EnvironmentWhile then does change the real environment, for as long as it is in scope.
 */
#include "platforms/window/VideoStartEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace zaldor {
namespace {

// Expected in each case below, whatever the state of the bus; reading this path gives an empty
// file.
const EnvironmentSetting noComposeTable{"XCOMPOSEFILE", "/dev/null"};
const EnvironmentSetting noBusLaunch{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null"};

// The session bus is left alone wherever one can be reached; only where the library would
// launch one is the address made one that fails at once.
TEST(VideoStartEnvironment, TheBusIsLeftAloneWhereverOneRuns) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        std::vector<std::string> sockets;
        std::vector<EnvironmentSetting> expected;
    };
    // The last two cases offer a socket at /bus: a missing or empty runtime folder must not be
    // joined with "/bus" and so find it.
    const std::vector<Case> cases = {
        {"an address given", {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"}}, {},
         {noComposeTable}},
        {"an address of autolaunch given is the user's choice", {{"DBUS_SESSION_BUS_ADDRESS", "autolaunch:"}}, {},
         {noComposeTable}},
        {"the runtime folder's socket", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, {"/run/user/1000/bus"},
         {noComposeTable}},
        {"a runtime folder without the socket", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, {"/run/user/1000/other"},
         {noComposeTable, noBusLaunch}},
        {"neither", {}, {"/bus"}, {noComposeTable, noBusLaunch}},
        {"both empty", {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", ""}}, {"/bus"},
         {noComposeTable, noBusLaunch}},
    };
    for (const Case& c : cases) {
        const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            // Unset and empty are told apart here, as in a real environment, yet the cases want an
            // empty address treated like a missing one.
            if (found == c.environment.end()) return std::nullopt;
            return found->second;
        };
        const auto isSocket = [&](const std::string& path) {
            return std::find(c.sockets.begin(), c.sockets.end(), path) != c.sockets.end();
        };
        // The vectors are compared in order, so the compose setting has to come first.
        EXPECT_EQ(videoStartSettings(lookup, isSocket), c.expected) << c.what;
    }
}

TEST(VideoStartEnvironment, EachVariableIsPutBackAsItWasSetOrNot) {
    ::setenv("ZALDOR_TEST_SET", "before", 1);
    ::unsetenv("ZALDOR_TEST_UNSET");
    {
        // A name given twice takes the later value, but what is put back must be the value from
        // before the scope, "before", and not "during", which the first entry had set.
        const EnvironmentWhile scope({{"ZALDOR_TEST_SET", "during"}, {"ZALDOR_TEST_UNSET", "during too"},
                                      {"ZALDOR_TEST_SET", "during, named twice"}});
        EXPECT_STREQ(std::getenv("ZALDOR_TEST_SET"), "during, named twice");
        EXPECT_STREQ(std::getenv("ZALDOR_TEST_UNSET"), "during too");
    }
    EXPECT_STREQ(std::getenv("ZALDOR_TEST_SET"), "before");
    // A null pointer means the variable is gone again; one left behind empty would fail here.
    EXPECT_EQ(std::getenv("ZALDOR_TEST_UNSET"), nullptr);
    ::unsetenv("ZALDOR_TEST_SET");
}

}  // namespace
}  // namespace zaldor
