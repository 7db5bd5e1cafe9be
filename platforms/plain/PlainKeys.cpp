#include "platforms/plain/PlainKeys.h"

#include <string>

#include "console/Font.h"
#include "console/KeyCodes.h"

namespace zaldor {

std::vector<KeyPress> keysOfLine(std::string_view line, bool commandLine) {
    std::vector<KeyPress> pressed;
    for (std::uint8_t code : textToCp437(line)) {
        pressed.push_back(KeyPress::character(code));
        if (!commandLine) break;
    }
    if (commandLine || pressed.empty()) pressed.push_back(KeyPress::character(keys::Enter));
    return pressed;
}

std::string printableLine(std::string_view line) {
    std::string out;
    for (char c : line)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    return out;
}

}  // namespace zaldor
