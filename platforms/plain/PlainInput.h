#pragma once
// The lines of standard input, one at a time, for a program that must also hear a signal
// while it waits for one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zaldor {

// Longer lines keep this many bytes; the rest up to the newline is dropped, so that an
// endless line cannot take all the memory.
inline constexpr std::size_t maxPlainLine = 4096;

class PlainInput {
public:
    // Reads from `descriptor`; while it waits, a readable `wakeUp` (a signal catcher's
    // descriptor, or -1 for none) ends the wait.
    explicit PlainInput(int descriptor, int wakeUp = -1) : descriptor_(descriptor), wakeUp_(wakeUp) {}

    enum class Status { Line, End, WokenUp };
    // The next line without its newline (nor a carriage return before it) in `line`. At the
    // end of the input a last line without a newline is still a line; then End.
    Status next(std::string& line);
    // The same, woken up instead by `wakeUp` for this call.
    Status next(std::string& line, int wakeUp);

private:
    // Moves what was read into the line being collected; true when it is whole.
    bool collect();
    void give(std::string& line);

    int descriptor_;
    int wakeUp_;
    std::string buffer_;   // read, not yet collected
    std::string current_;  // the line being collected, at most maxPlainLine bytes
    bool partial_ = false; // bytes of a line came since the last newline
    bool ended_ = false;
};

}  // namespace zaldor
