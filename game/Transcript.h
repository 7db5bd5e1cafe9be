#pragma once
// The transcript: the game as a player reads it, appended to a file as plain UTF-8 text:
// what each wait for the player shows that the last one did not (the room's description,
// the items, the exits in words, a message box, a page), and each command as typed.

#include <optional>
#include <string>

#include "console/Platform.h"
#include "console/ScreenText.h"

namespace zaldor {

class Transcript {
public:
    // Appends to the file at `path`, made when it is not there; KeepError when it cannot be
    // opened for writing.
    explicit Transcript(const std::string& path);
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // The program waits for the player; `freshLine`: at a command line, its first wait.
    void waiting(const ScreenModel& screen, WaitKind kind, bool freshLine);
    // A command line is taken: its text as the screen shows it.
    void commandEntered(const ScreenModel& screen);
    // What the keeping of the game said (a save, a restore...), in brackets.
    void note(const std::string& text) { write("[" + text + "]\n\n"); }
    // Why the transcript stopped being written (once: the first failure); nothing while it is.
    std::optional<std::string> takeFailure();

private:
    void write(const std::string& text);

    std::string path_;
    int fd_ = -1;
    ScreenText said_;  // what the last wait showed, without the command line
    std::optional<std::string> failure_;
    bool failureTaken_ = false;
};

}  // namespace zaldor
