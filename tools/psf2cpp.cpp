// Build-time converter from gzip-compressed PSF console fonts to the C++ glyph tables of
// the console font.
//
//   psf2cpp OUT.cpp FONT8.psf.gz FONT14.psf.gz FONT16.psf.gz
//
// Each font must be 8 pixels wide, 8, 14 and 16 rows high in that order, and carry a Unicode
// table. Every code page 437 code is looked up in the font through its Unicode code point;
// a code whose code point the font lacks gets no glyph (it prints as a blank cell).
// The codes without a glyph are listed in OUT.log, beside OUT.cpp.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../console/Cp437.h"

namespace {

struct Font {
    int height = 0;
    int glyphCount = 0;
    std::vector<std::uint8_t> rows;           // glyphCount * height bytes, one byte a row
    std::map<char32_t, int> glyphOfCodePoint;  // first glyph that lists the code point
};

[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

std::vector<std::uint8_t> readGzip(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) fail(path, "cannot open");
    std::vector<std::uint8_t> data;
    std::array<std::uint8_t, 16384> buffer{};
    for (;;) {
        int n = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            gzclose(file);
            fail(path, "cannot decompress");
        }
        if (n == 0) break;
        data.insert(data.end(), buffer.begin(), buffer.begin() + n);
    }
    gzclose(file);
    return data;
}

void addCodePoint(Font& font, char32_t codePoint, int glyph) {
    font.glyphOfCodePoint.emplace(codePoint, glyph);  // keeps the first glyph
}

// PSF1: 4-byte header; the table lists per glyph little-endian 16-bit code points, 0xFFFE
// starting combining sequences and 0xFFFF ending the glyph's entry.
Font parsePsf1(const std::string& path, const std::vector<std::uint8_t>& data) {
    if (data.size() < 4) fail(path, "truncated header");
    const std::uint8_t modeByte = data[2];
    Font font;
    font.height = data[3];
    font.glyphCount = (modeByte & 0x01) ? 512 : 256;
    if (!(modeByte & 0x06)) fail(path, "the font has no Unicode table");
    const std::size_t glyphBytes = static_cast<std::size_t>(font.glyphCount) * font.height;
    if (data.size() < 4 + glyphBytes) fail(path, "truncated glyph data");
    font.rows.assign(data.begin() + 4, data.begin() + 4 + static_cast<std::ptrdiff_t>(glyphBytes));

    std::size_t pos = 4 + glyphBytes;
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (pos + 2 > data.size()) fail(path, "truncated Unicode table");
            const unsigned value = data[pos] | (static_cast<unsigned>(data[pos + 1]) << 8);
            pos += 2;
            if (value == 0xFFFF) break;
            if (value == 0xFFFE) {
                inSequence = true;
                continue;
            }
            if (!inSequence) addCodePoint(font, static_cast<char32_t>(value), glyph);
        }
    }
    return font;
}

std::uint32_t readLe32(const std::vector<std::uint8_t>& data, std::size_t at) {
    return data[at] | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
           (static_cast<std::uint32_t>(data[at + 2]) << 16) |
           (static_cast<std::uint32_t>(data[at + 3]) << 24);
}

// PSF2: 32-byte header; the table lists per glyph UTF-8 characters, 0xFE starting
// combining sequences and 0xFF ending the glyph's entry.
Font parsePsf2(const std::string& path, const std::vector<std::uint8_t>& data) {
    if (data.size() < 32) fail(path, "truncated header");
    const std::uint32_t headerSize = readLe32(data, 8);
    const std::uint32_t flags = readLe32(data, 12);
    const std::uint32_t length = readLe32(data, 16);
    const std::uint32_t charSize = readLe32(data, 20);
    const std::uint32_t height = readLe32(data, 24);
    const std::uint32_t width = readLe32(data, 28);
    if (width != 8) fail(path, "the font is " + std::to_string(width) + " pixels wide, not 8");
    if (!(flags & 1)) fail(path, "the font has no Unicode table");
    if (height == 0 || height > 64 || charSize != height || length == 0 || length > 65536)
        fail(path, "unexpected glyph geometry");
    Font font;
    font.height = static_cast<int>(height);
    font.glyphCount = static_cast<int>(length);
    const std::size_t glyphBytes = static_cast<std::size_t>(length) * charSize;
    if (data.size() < headerSize + glyphBytes) fail(path, "truncated glyph data");
    font.rows.assign(data.begin() + headerSize,
                     data.begin() + static_cast<std::ptrdiff_t>(headerSize + glyphBytes));

    std::size_t pos = headerSize + glyphBytes;
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (pos >= data.size()) fail(path, "truncated Unicode table");
            const std::uint8_t lead = data[pos];
            if (lead == 0xFF) {
                ++pos;
                break;
            }
            if (lead == 0xFE) {
                ++pos;
                inSequence = true;
                continue;
            }
            int extra = 0;
            char32_t codePoint = 0;
            if (lead < 0x80) {
                codePoint = lead;
            } else if ((lead & 0xE0) == 0xC0) {
                codePoint = lead & 0x1Fu;
                extra = 1;
            } else if ((lead & 0xF0) == 0xE0) {
                codePoint = lead & 0x0Fu;
                extra = 2;
            } else if ((lead & 0xF8) == 0xF0) {
                codePoint = lead & 0x07u;
                extra = 3;
            } else {
                fail(path, "bad UTF-8 in the Unicode table");
            }
            if (pos + 1 + static_cast<std::size_t>(extra) > data.size())
                fail(path, "truncated Unicode table");
            for (int i = 1; i <= extra; ++i) {
                const std::uint8_t next = data[pos + static_cast<std::size_t>(i)];
                if ((next & 0xC0) != 0x80) fail(path, "bad UTF-8 in the Unicode table");
                codePoint = (codePoint << 6) | (next & 0x3Fu);
            }
            pos += 1 + static_cast<std::size_t>(extra);
            if (!inSequence) addCodePoint(font, codePoint, glyph);
        }
    }
    return font;
}

Font loadFont(const std::string& path) {
    const std::vector<std::uint8_t> data = readGzip(path);
    if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) return parsePsf1(path, data);
    if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86)
        return parsePsf2(path, data);
    fail(path, "not a PSF font");
}

void emitFont(std::FILE* out, const Font& font, std::vector<int>& missing) {
    const int h = font.height;
    std::fprintf(out, "constexpr std::uint8_t rows%d[256][%d] = {\n", h, h);
    std::string present;
    for (int code = 0; code < 256; ++code) {
        const char32_t codePoint = zaldor::cp437::toUnicode[static_cast<std::size_t>(code)];
        int glyph = -1;
        if (codePoint != 0) {
            auto it = font.glyphOfCodePoint.find(codePoint);
            if (it != font.glyphOfCodePoint.end()) glyph = it->second;
        }
        if (glyph < 0 && code != 0) missing.push_back(code);
        present += glyph >= 0 ? "1" : "0";
        present += code % 32 == 31 ? ",\n" : ",";
        std::fprintf(out, "    {");
        for (int row = 0; row < h; ++row) {
            const unsigned byte =
                glyph >= 0 ? font.rows[static_cast<std::size_t>(glyph) * static_cast<std::size_t>(h) +
                                       static_cast<std::size_t>(row)]
                           : 0u;
            std::fprintf(out, "0x%02X%s", byte, row + 1 < h ? "," : "");
        }
        std::fprintf(out, "},  // %d U+%04X\n", code, static_cast<unsigned>(codePoint));
    }
    std::fprintf(out, "};\nconstexpr bool present%d[256] = {\n%s};\n\n", h, present.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: psf2cpp OUT.cpp FONT8.psf.gz FONT14.psf.gz FONT16.psf.gz\n");
        return 2;
    }
    try {
        const std::array<int, 3> heights = {8, 14, 16};
        std::vector<Font> fonts;
        for (int i = 0; i < 3; ++i) {
            Font font = loadFont(argv[i + 2]);
            if (font.height != heights[static_cast<std::size_t>(i)])
                fail(argv[i + 2], "the font is " + std::to_string(font.height) +
                                      " rows high, expected " +
                                      std::to_string(heights[static_cast<std::size_t>(i)]));
            fonts.push_back(std::move(font));
        }

        const std::string outPath = argv[1];
        const std::string tempPath = outPath + ".tmp";
        std::FILE* out = std::fopen(tempPath.c_str(), "w");
        if (!out) fail(tempPath, "cannot write");
        std::fprintf(out,
                     "// Generated by psf2cpp from the system's console fonts. Do not edit.\n"
                     "#include <cstdint>\n\n#include \"console/Font.h\"\n\n"
                     "namespace zaldor {\n\nnamespace {\n\n");
        // The codes that a font has no glyph for go to a log beside the output, not to the
        // build's screen: they are known and print blank.
        const std::string logPath = outPath.substr(0, outPath.rfind('.')) + ".log";
        std::FILE* log = std::fopen(logPath.c_str(), "w");
        if (!log) fail(logPath, "cannot write");
        for (const Font& font : fonts) {
            std::vector<int> missing;
            emitFont(out, font, missing);
            std::fprintf(log, "%d-row font: ", font.height);
            if (missing.empty()) std::fprintf(log, "every code has a glyph\n");
            else {
                std::fprintf(log, "no glyph for codes");
                for (int code : missing) std::fprintf(log, " %d", code);
                std::fprintf(log, " (they print blank)\n");
            }
        }
        std::fclose(log);
        std::fprintf(out,
                     "}  // namespace\n\n"
                     "const std::uint8_t* glyphRows(std::uint8_t code, int cellHeight) {\n"
                     "    switch (cellHeight) {\n"
                     "    case 8: return present8[code] ? rows8[code] : nullptr;\n"
                     "    case 14: return present14[code] ? rows14[code] : nullptr;\n"
                     "    case 16: return present16[code] ? rows16[code] : nullptr;\n"
                     "    default: return nullptr;\n"
                     "    }\n"
                     "}\n\n"
                     "}  // namespace zaldor\n");
        const bool written = std::fflush(out) == 0 && !std::ferror(out);
        if (std::fclose(out) != 0 || !written) fail(tempPath, "write failed");
        if (std::rename(tempPath.c_str(), outPath.c_str()) != 0) fail(outPath, "cannot replace");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "psf2cpp: %s\n", e.what());
        return 1;
    }
    return 0;
}
