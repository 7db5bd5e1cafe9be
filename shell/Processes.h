#pragma once
// What the system tells about the processes of the interpreter's session (read from /proc),
// and ending such a session.

#include <chrono>
#include <optional>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace zaldor {

struct ProcessStatus {
    pid_t pid = 0;
    char state = 0;          // R running, S asleep, T stopped, Z ended and not yet reaped...
    pid_t parent = 0;
    pid_t group = 0;
    pid_t session = 0;
    pid_t terminalGroup = 0;  // the foreground group of its controlling terminal, or -1
};

// One line of /proc/PID/stat; nothing when it is not one.
std::optional<ProcessStatus> parseProcessStatus(std::string_view line);
std::optional<ProcessStatus> processStatus(pid_t pid);

// The processes below `root`: its children, theirs, and so on. From the children that
// /proc lists for each, where the system keeps such lists; else from every process's parent.
std::vector<pid_t> descendantsOf(pid_t root);

// The processes (zombies aside) whose session is `session`.
std::vector<pid_t> sessionMembers(pid_t session);

// True for the kernel's wait channels (/proc/PID/wchan) of a process that sleeps until a
// file it reads has something: a terminal read, select and poll.
bool waitsForInput(std::string_view waitChannel);

// True when every process of group `group` among `root` and its descendants sleeps waiting
// for input; false when the group has no living member there.
bool groupWaitsForInput(pid_t root, pid_t group);

// How long an interpreter that was hung up may take to end before it and what is left of
// its session are killed.
inline constexpr std::chrono::milliseconds hangUpGrace{1000};

// Ends every process of the session: the hang-up signal (stopped ones are woken to receive
// it), then the kill signal to what is left after `grace`. Returns when none is left, at
// most a second after the kill. Safe to call from any thread.
void endSession(pid_t session, std::chrono::milliseconds grace);

// Ends what a command interpreter left running: every process below this one that is still
// in its session (a job that moved to a session of its own is the user's). The hang-up
// first, as a closing terminal gives it, then the kill to what ignores it. For the jobs
// that outlived the interpreter to be found below, this process is their subreaper
// (PR_SET_CHILD_SUBREAPER) while the interpreter runs.
void endLeftOverJobs();

}  // namespace zaldor
