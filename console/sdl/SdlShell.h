#pragma once
// The command interpreter while the game runs in a window: a process of its own on a new
// pseudo-terminal, whose other side the window's terminal (ShellTerminal) speaks.

#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace zaldor {

// The interpreter could not be started; the message says why.
class ShellStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first of the candidates that names a program that can be run (an absolute path of
// an executable file); empty when none does. SHELL is taken as a path, never handed to
// another shell.
std::string pickInterpreter(const std::vector<std::string>& candidates);

// The candidates in their order: what SHELL names, then the system's own shell.
std::vector<std::string> interpreterCandidates();

// The environment of the interpreter: the program's own with TERM set to `term` and the
// terminal sizes of the terminal the program was started from left out.
std::vector<std::string> interpreterEnvironment(char** environment, std::string_view term);

// The processes (zombies aside) whose session is `session`, read from /proc.
std::vector<pid_t> sessionMembers(pid_t session);

class PtyShell {
public:
    // Starts `path` with no command as an interactive interpreter on a new pseudo-terminal
    // of rows x columns, in a session of its own. Throws ShellStartError.
    PtyShell(const std::string& path, int rows, int columns, std::string_view term);
    // Hangs up if the interpreter still runs.
    ~PtyShell();
    PtyShell(const PtyShell&) = delete;
    PtyShell& operator=(const PtyShell&) = delete;

    pid_t pid() const { return pid_; }
    // The terminal's side of the pseudo-terminal, non-blocking: readable when the
    // interpreter has written.
    int descriptor() const { return master_; }
    // Readable when the interpreter has ended; -1 when the system gives no such descriptor
    // (then ask `exited` now and then).
    int exitDescriptor() const { return exitFd_; }

    // Appends what the interpreter has written so far. False when nothing more can come
    // (every process has closed the terminal).
    bool read(std::string& out);
    // Sends bytes to the interpreter; what the terminal does not take now waits.
    void write(std::string_view bytes);
    // True while bytes wait to be sent (wait for `descriptor` to be writable).
    bool writePending() const { return !pending_.empty(); }
    // Sends what waits, as far as the terminal takes it.
    void flush();

    // True once the interpreter has ended (it is reaped then).
    bool exited();
    // Ends the interpreter and everything it started from its terminal: the hang-up
    // signal to its jobs and to itself, the terminal closed, and after a grace period the
    // kill signal to what is left of its session. Returns when the interpreter is reaped.
    void hangUp();

private:
    void closeTerminal();

    pid_t pid_ = -1;
    int master_ = -1;
    int exitFd_ = -1;
    bool reaped_ = false;
    std::string pending_;
};

}  // namespace zaldor
