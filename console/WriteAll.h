#pragma once
// A write of all of a text to a descriptor at once, unbuffered: the plain text front end's
// output, a kept game's file, a transcript.

#include <string_view>

namespace zaldor {

// Writes all of `text` to `descriptor`, again after a signal broke a write off; false when
// it cannot (the reader has gone, a full disk), errno then saying why when the system did.
bool writeAll(int descriptor, std::string_view text);

}  // namespace zaldor
