#include <gtest/gtest.h>

#include "console/KeyCodes.h"
#include "platforms/web/WebKeys.h"

namespace zaldor {
namespace {

constexpr WebModifiers none{}, shift{true, false, false, false}, ctrl{false, true, false, false},
    meta{false, false, false, true}, altGr{false, true, true, false};

// What the browser keeps: the page lets it act on shortcuts and on keys the program
// takes only as a press, and holds it back from everything the program reads.
TEST(WebKeys, TheBrowserKeepsItsShortcutsAndLosesTheGamesKeys) {
    struct Case {
        const char* key;
        WebModifiers modifiers;
        WebKeyEffect effect;
        bool preventDefault;
    };
    const Case cases[] = {
        {"r", ctrl, WebKeyEffect::Press, false},      // reload
        {"t", ctrl, WebKeyEffect::Press, false},      // new tab
        {"l", meta, WebKeyEffect::Press, false},      // the system key's shortcuts
        {"c", meta, WebKeyEffect::Press, false},      // copy on some systems, not the break
        {"Meta", meta, WebKeyEffect::Press, false},
        {"CapsLock", none, WebKeyEffect::Press, false},
        {"Dead", none, WebKeyEffect::Press, false},   // the first half of a composed letter
        {"Unidentified", none, WebKeyEffect::Press, false},
        {"Tab", none, WebKeyEffect::Queue, true},     // not the browser's focus move
        {" ", none, WebKeyEffect::Queue, true},       // not a scroll
        {"F5", none, WebKeyEffect::Queue, true},      // the game's F5, not a reload
        {"Backspace", none, WebKeyEffect::Queue, true},
        {"c", ctrl, WebKeyEffect::Queue, true},       // the break
        {"C", ctrl, WebKeyEffect::Queue, true},       // with Caps Lock
        {"F11", none, WebKeyEffect::ToggleFullscreen, true},
        {"\xC5\xBE", none, WebKeyEffect::Press, true},  // z caron: typed, but not in the code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const WebKeyDown down = translateWebKey(c.key, c.modifiers);
        EXPECT_EQ(down.effect, c.effect);
        EXPECT_EQ(down.preventDefault, c.preventDefault);
        if (c.effect != WebKeyEffect::Queue) {
            EXPECT_TRUE(down.keys.empty());
        }
    }
}

TEST(WebKeys, TypedCharactersComeInTheCodePage) {
    struct Case {
        const char* key;
        WebModifiers modifiers;
        std::vector<std::uint8_t> codes;
    };
    const Case cases[] = {
        {"s", none, {'s'}},
        {"S", shift, {'S'}},
        {"\xC3\xBC", none, {129}},    // u umlaut
        {"@", altGr, {'@'}},          // Alt Gr is Ctrl and Alt together: it types
        {"\xE2\x96\x92", none, {177}},  // a shade block from a special layout
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const WebKeyDown down = translateWebKey(c.key, c.modifiers);
        ASSERT_EQ(down.effect, WebKeyEffect::Queue);
        std::vector<std::uint8_t> codes;
        for (KeyPress k : down.keys) {
            EXPECT_FALSE(k.isExtended());
            codes.push_back(k.code);
        }
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(WebKeys, NamesThatOnlyLookLikeFunctionKeysAreNotOnes) {
    for (const char* key : {"F0", "F13", "F01", "Fn", "FnLock", "F"}) {
        SCOPED_TRACE(key);
        const WebKeyDown down = translateWebKey(key, none);
        if (std::string_view(key) == "F") {
            ASSERT_EQ(down.effect, WebKeyEffect::Queue);  // a capital F typed
            EXPECT_EQ(down.keys, std::vector<KeyPress>{KeyPress::character('F')});
        } else {
            EXPECT_EQ(down.effect, WebKeyEffect::Press);
        }
    }
}

// What a phone's keyboard types with no key value of its own arrives as text in the page's
// text field; it reaches the program as the same keys typed on a keyboard.
TEST(WebKeys, TextFromTheTextFieldIsTypedKeyByKey) {
    struct Case {
        const char* text;
        std::vector<std::uint8_t> codes;
    };
    const Case cases[] = {
        {"", {}},
        {"s", {'s'}},
        {"vez nuz", {'v', 'e', 'z', ' ', 'n', 'u', 'z'}},
        {"\xC3\xBC", {129}},                // u umlaut
        {"a\xC5\xBE" "b", {'a', 'b'}},     // z caron, which the code page lacks
        {"j\n", {'j', keys::Enter}},
        {"j\r\nz", {'j', keys::Enter, 'z'}},
        {"\r\r", {keys::Enter, keys::Enter}},
        {"\n", {keys::Enter}},
        {"a\tb", {'a', 'b'}},                // a control character types nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::uint8_t> codes;
        for (KeyPress k : translateWebText(c.text)) {
            EXPECT_FALSE(k.isExtended());
            codes.push_back(k.code);
        }
        EXPECT_EQ(codes, c.codes);
    }
}

}  // namespace
}  // namespace zaldor
