// The program's end as the entry points report it: each way a run can end, its status and
// its message.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "game/Program.h"

namespace zaldor {
namespace {

TEST(ProgramEnd, EachEndHasItsStatusAndMessage) {
    const struct {
        const char* what;
        std::function<void()> run;
        ProgramEnd expected;
    } cases[] = {
        {"a return", [] {}, {0, std::nullopt}},
        {"the player's end", [] { throw ProgramExit{0}; }, {0, std::nullopt}},
        {"the interrupt key", [] { throw ProgramExit{130}; }, {130, std::nullopt}},
        // A platform that has said why already ends with 70 and no message of its own.
        {"a platform's failure", [] { throw ProgramExit{70}; }, {70, std::nullopt}},
        {"an error of the program", [] { throw std::logic_error("the world holds 3 rooms"); },
         {70, "the world holds 3 rooms"}},
        {"an error without words", [] { throw std::runtime_error(""); }, {70, ""}},
        {"out of memory", [] { throw std::bad_alloc(); }, {70, "out of memory"}},
    };
    for (const auto& c : cases) {
        const ProgramEnd end = runToEnd(c.run);
        EXPECT_EQ(end.status, c.expected.status) << c.what;
        EXPECT_EQ(end.error, c.expected.error) << c.what;
    }
}

// A whole main: whatever escapes it, before or after the game, ends it with a status and,
// for an error, one line on standard error with its outside text escaped.
TEST(ProgramEnd, AWholeMainEndsWithAStatusAndSaysWhy) {
    const struct {
        const char* what;
        std::function<int()> main;
        int status;
        const char* said;
    } cases[] = {
        {"its own status", [] { return 2; }, 2, ""},
        {"out of memory while reading", []() -> int { throw std::bad_alloc(); }, 70, "zaldor-replay: out of memory\n"},
        {"an error", []() -> int { throw std::length_error("a \x1b]0;X\x07 b"); }, 70,
         "zaldor-replay: a \\x1b]0;X\\x07 b\n"},
        {"the interrupt key", []() -> int { throw ProgramExit{130}; }, 130, ""},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        const int status = runMain("zaldor-replay", c.main);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
    }
}

TEST(ProgramEnd, WhatIsNoErrorGoesOn) {
    struct NotAnError {};
    EXPECT_THROW(runToEnd([] { throw NotAnError{}; }), NotAnError);
}

}  // namespace
}  // namespace zaldor
