// Outside text as messages show it: nothing a terminal would act on gets through.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/Printable.h"

namespace zaldor {
namespace {

TEST(Printable, OutsideTextIsPrintedSafely) {
    const struct { std::string_view text; std::size_t limit; const char* shown; } cases[] = {
        {"key \x1b]0;X\x07", 60, "key \\x1b]0;X\\x07"},
        {"\x7f\t", 60, "\\x7f\\x09"},
        {"\xff\xc3", 60, "\\xff\\xc3"},                     // not UTF-8, cut short
        {"\xc0\xaf \xed\xa0\x80", 60, "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, a surrogate
        {"\xc2\x9b" "1m", 60, "\\xc2\\x9b1m"},            // a control code of the upper half
        {"\x9b" "2J", 60, "\\x9b2J"},                     // the same as a lone byte
        {std::string_view("a\0b", 3), 60, "a\\x00b"},
        {"\xe2\x96\x92 \xc3\xa9", 60, "\xe2\x96\x92 \xc3\xa9"},  // letters stay
        {"abcdef", 3, "abc..."},
        {"\xe2\x96\x92\xe2\x96\x92", 1, "\xe2\x96\x92..."},
        {"abc", 3, "abc"},
        {"a \\x1b b", 60, "a \\x1b b"},                   // shown text shows the same again
    };
    for (const auto& c : cases) EXPECT_EQ(printable(c.text, c.limit), c.shown) << c.shown;
}

TEST(Printable, AMessageIsOneSafeLine) {
    const struct { std::string message; std::string said; } cases[] = {
        {"unknown option '--\x1b]0;PWNED\x07'", "zaldor: unknown option '--\\x1b]0;PWNED\\x07'\n"},
        {"no sound (\x9b" "2J\n)", "zaldor: no sound (\\x9b2J\\x0a)\n"},
        {std::string(500, 'a'), "zaldor: " + std::string(messageLimit, 'a') + "...\n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        printMessage("zaldor", c.message);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
    }
}

// Each length of the encoding at both of its ends, read back by the decoder.
TEST(Printable, EveryCodePointComesBackFromItsUtf8) {
    const struct {
        char32_t point;
        std::string_view bytes;
    } cases[] = {
        {U'\0', std::string_view("\0", 1)}, {0x7F, "\x7F"},          {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},                 {0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},     {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        appendUtf8(out, c.point);
        EXPECT_EQ(out.substr(1), c.bytes) << std::hex << static_cast<unsigned>(c.point);
        const auto decoded = decodeUtf8(std::string_view(out).substr(1));
        ASSERT_TRUE(decoded.has_value()) << std::hex << static_cast<unsigned>(c.point);
        EXPECT_EQ(decoded->first, c.point);
        EXPECT_EQ(decoded->second, c.bytes.size());
    }
}

}  // namespace
}  // namespace zaldor
