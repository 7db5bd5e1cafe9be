// Code page 437 and Unicode. The glyph tables themselves (glyphRows) are generated at build
// time from the system's console fonts.

#include "console/Font.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/Cp437.h"
#include "console/Printable.h"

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

std::string cp437Utf8(std::uint8_t code) {
    const char32_t point = cp437::toUnicode[code];
    std::string out;
    if (point != 0) appendUtf8(out, point);
    return out;
}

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
        const auto decoded = decodeUtf8(utf8.substr(i));
        if (!decoded) {
            ++i;  // a stray continuation byte, an invalid lead, an overlong form
            continue;
        }
        const auto [point, length] = *decoded;
        i += length;
        // Codes below 32 stand for the keys Enter, Tab, Escape... and are never typed as text.
        if (point < 0x20) continue;
        const int code = unicodeToCp437(point);
        if (code >= 0x20 && code <= 0xFF) codes.push_back(static_cast<std::uint8_t>(code));
    }
    return codes;
}

}  // namespace zaldor
