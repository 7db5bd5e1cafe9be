/*
 * Makes text of unknown content fit for a terminal and writes messages to standard error.
 * printMessage passes both its arguments through printable, which walks the text one decodeUtf8
 * result at a time and either copies the sequence or escapes its bytes. appendUtf8 goes the other
 * way, from code point to bytes. No state is kept between calls.
 */
#include "console/Printable.h"

#include <cstdio>

namespace zaldor {

void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

std::optional<std::pair<char32_t, std::size_t>> decodeUtf8(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return std::pair<char32_t, std::size_t>{lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length; C0 80 decodes to 0, below 0x80, and is
    // refused.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        length = 2;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        length = 3;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        length = 4;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
    if (length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms would sneak control characters past the checks of the callers.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return std::pair<char32_t, std::size_t>{cp, length};
}

std::string printable(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++shown) {
        // Tested only while text remains, so exactly `limit` characters get no "...". An escaped
        // character counts once, however long its escape.
        if (shown == limit) {
            out += "...";
            break;
        }
        const auto decoded = decodeUtf8(text.substr(i));
        const char32_t cp = decoded ? decoded->first : 0;
        if (decoded && cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) {
            out.append(text.substr(i, decoded->second));
            i += decoded->second;
            continue;
        }
        // A control character or a stray byte: each of its bytes as \xNN.
        const std::size_t length = decoded ? decoded->second : 1;
        // U+0085 arrives as C2 85 and comes out as \xc2\x85.
        for (std::size_t k = 0; k < length; ++k) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x",
                          static_cast<unsigned>(static_cast<unsigned char>(text[i + k])));
            out += escaped;
        }
        i += length;
    }
    return out;
}

void printMessage(std::string_view program, std::string_view message) {
    const std::string line = printable(program) + ": " + printable(message, messageLimit) + "\n";
    // NUL bytes were escaped by printable, so c_str() does not end the line early.
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace zaldor
