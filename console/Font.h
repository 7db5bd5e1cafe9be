#pragma once
// The bitmap font: 8 pixels wide, 8, 14 or 16 rows high, indexed by code page 437 code.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zaldor {

// The glyph's rows, one byte a row with the leftmost pixel in the high bit; nullptr when
// the font has no glyph for the code or there is no font of that height.
const std::uint8_t* glyphRows(std::uint8_t code, int cellHeight);

// The Unicode code point of a code page 437 code (0 for codes without one).
char32_t cp437ToUnicode(std::uint8_t code);
// The character of a code page 437 code in UTF-8 (empty for codes without one).
std::string cp437Utf8(std::uint8_t code);
// The code page 437 code of a Unicode code point, or -1 when the code page lacks it.
int unicodeToCp437(char32_t codePoint);

// The characters of typed text (UTF-8) that code page 437 has, as its codes; code points
// it lacks, control characters and malformed bytes are left out.
std::vector<std::uint8_t> textToCp437(std::string_view utf8);

}  // namespace zaldor
