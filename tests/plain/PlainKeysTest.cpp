/*
 * Checks by tables of cases how a typed line turns into key presses, what of it may be echoed and
 * which lines end the interpreter's input. The expected keys are built here independently of the
 * tested code. Each failure prints its line, and the remaining cases still run.
 */
#include "platforms/plain/PlainKeys.h"

#include <gtest/gtest.h>

#include "platforms/plain/PlainShell.h"

namespace zaldor {
namespace {

// Makes one key per byte with no conversion, so it suits ASCII only; the two bytes of an accented
// letter would become two keys, which is why that case lists 0x82 by hand.
std::vector<KeyPress> typed(std::string_view text, bool enter) {
    std::vector<KeyPress> keys;
    for (char c : text) keys.push_back(KeyPress::character(static_cast<std::uint8_t>(c)));
    if (enter) keys.push_back(KeyPress::character(keys::Enter));
    return keys;
}

TEST(PlainKeys, ALineIsACommandOrAKey) {
    struct Case {
        const char* line;
        bool commandLine;
        std::vector<KeyPress> keys;
    } cases[] = {
        {"vez sirky", true, typed("vez sirky", true)},
        {"", true, typed("", true)},
        {"", false, typed("", true)},              // an empty line is Enter
        {"sever", false, typed("s", false)},       // the first character is the key
        {" x", false, typed(" ", false)},
        {"\xc3\xa9t\xc3\xa9", true, {KeyPress::character(0x82), KeyPress::character('t'), KeyPress::character(0x82),
                                     KeyPress::character(keys::Enter)}},
        {"a\x1b[2Jb\tc\x7f", true, typed("a[2Jbc", true)},  // control characters are no keys
        {"\x1b", false, typed("", true)},
        {"\xe2\x82\xac!", false, typed("!", false)},     // the code page has no euro sign
    };
    for (const Case& c : cases) EXPECT_EQ(keysOfLine(c.line, c.commandLine), c.keys) << c.line;
}

TEST(PlainKeys, TheEchoOfALineHasNoControlCharacter) {
    // The accented letter keeps its UTF-8 bytes here instead of becoming 0x82, while the stray
    // 0xff and the euro sign vanish with the control characters.
    EXPECT_EQ(printableLine("a\x1b]0;x\x07z\x7f\xc3\xa9\xff\xe2\x82\xac."), "a]0;xz\xc3\xa9.");
}

TEST(PlainShell, TheInterpretersLinesEndWithItsExit) {
    struct Case {
        const char* line;
        bool ends;
    } cases[] = {
        {"exit", true}, {"  exit 3", true}, {"exit;", true}, {"\texit\t", true},
        {"exitus", false}, {"echo exit", false}, {"", false}, {"EXIT", false},
    };
    // The word must stand alone and in small letters: blanks may precede it, and a blank, a
    // semicolon or the end must follow, so "exit 3" ends the lines but "exitus" does not.
    for (const Case& c : cases) EXPECT_EQ(endsInterpreterLines(c.line), c.ends) << c.line;
}

}  // namespace
}  // namespace zaldor
