/*
 * Writes what the player reads to a file opened for appending. Each wait reads the screen as text,
 * drops the command line and writes the lines that changed since the wait before, which is kept in
 * said_; a command goes out whole when it is entered. The first failed write closes the file,
 * later writes do nothing, and takeFailure hands over the reason once.
 */
#include "game/Transcript.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "console/WriteAll.h"
#include "game/Keeping.h"

namespace zaldor {

namespace {

constexpr const char* commandBlock = "command";

ScreenText withoutCommandLine(ScreenText text) {
    std::erase_if(text, [](const TextBlock& block) { return block.name == commandBlock; });
    return text;
}

}  // namespace

Transcript::Transcript(const std::string& path) : path_(path) {
    // Appended to, never read, never run; made private to the user like the kept games.
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd_ < 0) {
        const std::string why = std::strerror(errno);
        throw KeepError("cannot write the transcript " + path + ": " + why, "cannot write the transcript (" + why + ")");
    }
}

Transcript::~Transcript() {
    if (fd_ >= 0) ::close(fd_);
}

void Transcript::write(const std::string& text) {
    if (fd_ < 0) return;
    if (!writeAll(fd_, text)) {
        // The message is built before close, which may change errno. With fd_ at -1, later writes
        // return at once and the destructor closes nothing.
        failure_ = "the transcript " + path_ + " is no longer written: " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
    }
}

void Transcript::waiting(const ScreenModel& screen, WaitKind kind, bool freshLine) {
    // Keys typed into a command line change only the line, which comes whole with its Enter.
    if (kind == WaitKind::Line && !freshLine) return;
    ScreenText now = withoutCommandLine(readScreenText(screen));
    const std::vector<std::string> lines = changedLines(said_, now);
    // Kept even when nothing is written, so that text which leaves the screen and comes back later
    // counts as new.
    said_ = std::move(now);
    if (lines.empty()) return;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    write(text + "\n");
}

void Transcript::commandEntered(const ScreenModel& screen) {
    for (const TextBlock& block : readScreenText(screen))
        if (block.name == commandBlock) {
            std::string text;
            for (const std::string& line : block.lines) text += line + "\n";
            write(text + "\n");
        }
}

std::optional<std::string> Transcript::takeFailure() {
    if (!failure_ || failureTaken_) return std::nullopt;
    failureTaken_ = true;
    return failure_;
}

}  // namespace zaldor
