// Code page 437 and Unicode. The glyph tables themselves (glyphRows) are generated at build
// time from the system's console fonts.

#include "console/Font.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/Cp437.h"

namespace zaldor {

namespace {

using Entry = std::pair<char32_t, std::uint8_t>;

// The table sorted by code point, for the look-up from typed text.
constexpr std::array<Entry, 255> sortedByCodePoint() {
    std::array<Entry, 255> entries{};
    for (std::size_t code = 1; code < 256; ++code)
        entries[code - 1] = {cp437::toUnicode[code], static_cast<std::uint8_t>(code)};
    std::sort(entries.begin(), entries.end());
    return entries;
}

constexpr std::array<Entry, 255> byCodePoint = sortedByCodePoint();

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) { return cp437::toUnicode[code]; }

int unicodeToCp437(char32_t codePoint) {
    // ASCII is the same bytes in the code page, the control characters included (their
    // glyphs show the graphic meanings that cp437ToUnicode gives).
    if (codePoint <= 0x7F) return static_cast<int>(codePoint);
    auto it = std::lower_bound(byCodePoint.begin(), byCodePoint.end(), Entry{codePoint, 0});
    if (it != byCodePoint.end() && it->first == codePoint) return it->second;
    return -1;
}

std::vector<std::uint8_t> textToCp437(std::string_view utf8) {
    std::vector<std::uint8_t> codes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            ++i;  // a stray continuation byte or an invalid lead
            continue;
        }
        bool valid = i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms would sneak control characters past the check below.
        constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || point < smallest[length] || point > 0x10FFFF) {
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(length);
        // Codes below 32 stand for the keys Enter, Tab, Escape... and are never typed as text.
        if (point < 0x20) continue;
        const int code = unicodeToCp437(point);
        if (code >= 0x20 && code <= 0xFF) codes.push_back(static_cast<std::uint8_t>(code));
    }
    return codes;
}

}  // namespace zaldor
