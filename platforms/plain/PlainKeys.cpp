#include "platforms/plain/PlainKeys.h"

#include <string>
#include <vector>

#include "console/Font.h"
#include "console/KeyCodes.h"

namespace zaldor {

namespace {

// The characters of a line as the code page has them; DEL, a control character that the
// code page shows as a picture, is no character typed.
std::vector<std::uint8_t> typedCodes(std::string_view line) {
    std::vector<std::uint8_t> codes = textToCp437(line);
    std::erase(codes, std::uint8_t{0x7f});
    return codes;
}

}  // namespace

std::vector<KeyPress> keysOfLine(std::string_view line, bool commandLine) {
    std::vector<KeyPress> pressed;
    for (std::uint8_t code : typedCodes(line)) {
        pressed.push_back(KeyPress::character(code));
        if (!commandLine) break;
    }
    if (commandLine || pressed.empty()) pressed.push_back(KeyPress::character(keys::Enter));
    return pressed;
}

std::string printableLine(std::string_view line) {
    std::string out;
    for (std::uint8_t code : typedCodes(line)) out += cp437Utf8(code);
    return out;
}

}  // namespace zaldor
