/*
 * The first failure, whether from the constructor, a write or the close, stays in error_ and
 * decides what finish returns.
 */
#include "console/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zaldor {

StandardOutput::StandardOutput() {
    if (fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF) return;
    error_ = EBADF;
    // open takes the lowest free descriptor: with descriptor 0 closed too it returns 0, and held_
    // turns false.
    held_ = open("/dev/null", O_WRONLY) == STDOUT_FILENO;
}

void StandardOutput::write(std::string_view text) {
    errno = 0;
    if (error_ == 0 && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        error_ = errno ? errno : EIO;
}

std::optional<std::string> StandardOutput::finish() {
    const bool failedBefore = std::ferror(stdout) != 0;
    // Cleared so that no earlier call's error is reported; a failure that leaves it 0 becomes EIO.
    errno = 0;
    // Closing flushes, and reports what a flush may not (a file system that writes on close).
    const bool failedClosing = std::fclose(stdout) != 0;
    if (error_ == 0 && (failedBefore || failedClosing)) error_ = errno ? errno : EIO;
    if (error_ == 0) return std::nullopt;
    return error_ == EBADF ? "standard output is closed" : std::strerror(error_);
}

}  // namespace zaldor
