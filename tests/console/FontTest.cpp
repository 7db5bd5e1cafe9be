/*
 * Checks the glyph table at its three cell heights and the mapping between code page 437 and
 * Unicode. A glyph is a run of bytes, one for each pixel row, and a null pointer means that the
 * code or height has none. Other tests read text back by comparing cell pixels with these glyphs,
 * so two equal shapes would make that reading ambiguous. The mapping is checked in both
 * directions, with -1 for a character outside the code page.
 */
#include "console/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "console/ScreenModel.h"

namespace zaldor {
namespace {

constexpr int heights[] = {8, 14, 16};

// The pointer must not be null and must have at least `height` bytes behind it.
bool blank(const std::uint8_t* rows, int height) {
    return std::all_of(rows, rows + height, [](std::uint8_t r) { return r == 0; });
}

TEST(Font, EveryPrintableAsciiCodeHasAGlyphAtEveryHeight) {
    for (int h : heights) {
        for (int code = 0x20; code < 0x7F; ++code)
            EXPECT_NE(glyphRows(static_cast<std::uint8_t>(code), h), nullptr) << "code " << code << " height " << h;
        EXPECT_TRUE(blank(glyphRows(' ', h), h)) << h;
        const std::uint8_t* a = glyphRows('A', h);
        const std::uint8_t* b = glyphRows('B', h);
        EXPECT_FALSE(blank(a, h)) << h;
        EXPECT_NE(std::memcmp(a, b, static_cast<std::size_t>(h)), 0) << h;
    }
}

// Text is read back off the screen by the shape of its cells, so the printable glyphs must
// all differ.
TEST(Font, PrintableGlyphsAreDistinct) {
    // A glyph's bytes serve as the set's key, so a failed insertion means that an earlier code has
    // the same shape. The codes 33 to 126 are 94, and 177 and 179 make the 96 expected; the count
    // would show if the filter let too few or too many through.
    for (int h : heights) {
        std::set<std::string> shapes;
        int codes = 0;
        for (int code = 33; code < 256; ++code) {
            if (code >= 127 && code != 177 && code != 179) continue;
            const std::uint8_t* rows = glyphRows(static_cast<std::uint8_t>(code), h);
            ASSERT_NE(rows, nullptr) << code;
            ++codes;
            EXPECT_TRUE(shapes.emplace(reinterpret_cast<const char*>(rows), static_cast<std::size_t>(h)).second)
                << "code " << code << " height " << h;
        }
        EXPECT_EQ(codes, 96);
    }
}

// The null checks are ASSERTs because blank and memcmp read through the pointers.
TEST(Font, MenuBarAndShadeExistAndDiffer) {
    for (int h : heights) {
        const std::uint8_t* bar = glyphRows(179, h);
        const std::uint8_t* shade = glyphRows(177, h);
        ASSERT_NE(bar, nullptr) << h;
        ASSERT_NE(shade, nullptr) << h;
        EXPECT_FALSE(blank(bar, h));
        EXPECT_FALSE(blank(shade, h));
        EXPECT_NE(std::memcmp(bar, shade, static_cast<std::size_t>(h)), 0) << h;
    }
}

// An unknown height gives null even for a letter, not the glyph of the nearest height.
TEST(Font, CodeZeroAndUnknownHeightsHaveNoGlyph) {
    for (int h : heights) EXPECT_EQ(glyphRows(0, h), nullptr) << h;
    EXPECT_EQ(glyphRows('A', 12), nullptr);
    EXPECT_EQ(glyphRows('A', 0), nullptr);
}

// The box paints the whole first cell, 8 by 14 pixels, in colour 4 beforehand. A missing glyph
// must still clear its cell to 0, or old pixels would show through.
TEST(Font, CodeWithoutGlyphPrintsABlankCell) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    screen.fillBox(0, 0, 7, 13, 4);
    screen.paintCell(1, 1, 0, 15);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(screen.pixel(x, y), 0) << x << "," << y;
}

TEST(Font, CodePageMapping) {
    EXPECT_EQ(cp437ToUnicode(179), U'\u2502');
    EXPECT_EQ(cp437ToUnicode(177), U'\u2592');
    EXPECT_EQ(cp437ToUnicode(1), U'\u263A');
    EXPECT_EQ(cp437ToUnicode(127), U'\u2302');
    EXPECT_EQ(cp437ToUnicode(0), U'\0');
    EXPECT_EQ(unicodeToCp437(U'\u2592'), 177);
    EXPECT_EQ(unicodeToCp437(U'\u2502'), 179);
    EXPECT_EQ(unicodeToCp437(U'\u00E9'), 130);
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);   // the euro sign is not in the code page
    EXPECT_EQ(unicodeToCp437(U'\u010D'), -1);   // nor are Czech letters with a caron
    EXPECT_EQ(unicodeToCp437(U'\r'), 13);       // control characters keep their byte
}

TEST(Font, EveryMappedCodeRoundTrips) {
    // Code 0 is left out because its value, U+0000, is the one that fails the check below. A full
    // round trip also proves that no two codes share a character.
    for (int code = 1; code < 256; ++code) {
        const char32_t cp = cp437ToUnicode(static_cast<std::uint8_t>(code));
        ASSERT_NE(cp, 0u) << code;
        EXPECT_EQ(unicodeToCp437(cp), code) << code;
    }
}

}  // namespace
}  // namespace zaldor
