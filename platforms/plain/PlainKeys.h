#pragma once
// Keys as lines: where the game reads a command, a line is the command and Enter; where it
// waits for one key, the line's first character is the key and an empty line is Enter.

#include <string_view>
#include <vector>

#include "console/KeyQueue.h"

namespace zaldor {

// The keys that a line typed in plain mode (UTF-8, without its newline) presses. Characters
// that the code page lacks and control characters are left out.
std::vector<KeyPress> keysOfLine(std::string_view line, bool commandLine);

// The line as an echo shows it: what the game gets of it (UTF-8, without the characters
// that the code page lacks, the control characters and bytes that are not UTF-8).
std::string printableLine(std::string_view line);

}  // namespace zaldor
