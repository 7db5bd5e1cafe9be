/*
 * Turns the bytes of a descriptor into lines. `next` loops: `collect` moves buffered bytes into
 * the current line, `give` hands a whole one over, and only when no newline is buffered does
 * `poll` wait for more. The unfinished line lives in the members, so a wake-up between two reads
 * loses nothing.
 */
#include "platforms/plain/PlainInput.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace zaldor {

bool PlainInput::collect() {
    const std::size_t newline = buffer_.find('\n');
    const std::size_t length = newline == std::string::npos ? buffer_.size() : newline;
    if (length > 0) partial_ = true;
    // A line of 5000 bytes read as 4096 and 904 keeps the first 4096; the rest is still erased
    // below.
    if (current_.size() < maxPlainLine) current_.append(buffer_, 0, std::min(length, maxPlainLine - current_.size()));
    buffer_.erase(0, newline == std::string::npos ? length : newline + 1);
    return newline != std::string::npos;
}

void PlainInput::give(std::string& line) {
    line = std::move(current_);
    current_.clear();
    partial_ = false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

PlainInput::Status PlainInput::next(std::string& line) { return next(line, wakeUp_); }

PlainInput::Status PlainInput::next(std::string& line, int wakeUp) {
    for (;;) {
        // Comes before the wait because one read may bring several lines, which `poll` would no
        // longer report.
        if (collect()) {
            give(line);
            return Status::Line;
        }
        if (ended_ || descriptor_ < 0) {
            ended_ = true;
            if (!partial_) return Status::End;
            give(line);
            return Status::Line;
        }
        pollfd waits[2] = {{descriptor_, POLLIN, 0}, {wakeUp, POLLIN, 0}};
        const int ready = poll(waits, wakeUp >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            ended_ = true;
            continue;
        }
        // Checked before the input: when both are ready, the bytes stay unread for the next call.
        if (wakeUp >= 0 && (waits[1].revents & POLLIN)) return Status::WokenUp;
        if (waits[0].revents == 0) continue;
        char chunk[4096];
        const ssize_t got = read(descriptor_, chunk, sizeof chunk);
        if (got > 0)
            buffer_.append(chunk, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            ended_ = true;  // the end, or an input that cannot be read: nothing more comes
    }
}

}  // namespace zaldor
