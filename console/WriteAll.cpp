/*
 * Writes the text piece by piece, dropping from its front what each call took.
 */
#include "console/WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace zaldor {

bool writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(descriptor, text.data(), text.size());
        if (put < 0 && errno == EINTR) continue;
        // A result of 0 fails too, or the loop might never end.
        if (put <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

}  // namespace zaldor
