#pragma once
// Standard output as a program's answers go to it (a help text, printed screens), and
// whether all of them went out: a full disk or a closed output is the program's failure,
// not a success that printed nothing.

#include <optional>
#include <string>
#include <string_view>

namespace zaldor {

class StandardOutput {
public:
    // Notes whether standard output is closed. If it is, /dev/null holds its place, so
    // that a file opened later cannot take it and receive what is meant for the output.
    StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // False when a closed standard output could not be held: nothing may be opened then.
    bool held() const { return held_; }
    // Writes `text`; after a failure nothing more is tried.
    void write(std::string_view text);
    // Closes standard output (nothing is written after this): nothing when all that was
    // written went out, otherwise why not ("standard output is closed", the system's
    // reason).
    std::optional<std::string> finish();

private:
    int error_ = 0;
    bool held_ = true;
};

}  // namespace zaldor
