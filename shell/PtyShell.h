#pragma once
// The command interpreter while the game runs: a process of its own on a new
// pseudo-terminal, whose other side the console's terminal (ShellTerminal) speaks.

#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace zaldor {

// The interpreter could not be started; the message says why.
class ShellStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PtyShell {
public:
    // Starts `path` with no command as an interactive interpreter on a new pseudo-terminal
    // of rows x columns, in a session of its own. Throws ShellStartError.
    PtyShell(const std::string& path, int rows, int columns, std::string_view term);
    // Hangs up, unless that was done.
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

    // Appends what the interpreter has written so far, up to about `limit` bytes. False
    // when nothing more can come (every process has closed the terminal).
    bool read(std::string& out, std::size_t limit = std::string::npos);
    // Sends bytes to the interpreter; what the terminal does not take now waits. The keys
    // the player types go this way and are never dropped.
    void write(std::string_view bytes);
    // Sends the terminal's answers to the interpreter's queries, unless `answerRoom` bytes
    // (of keys or answers) already wait for a job that reads nothing: then they are
    // dropped, as a real terminal's input buffer drops what overflows it, and what waits
    // stays bounded however fast a job asks.
    void answer(std::string_view bytes);
    static constexpr std::size_t answerRoom = 4096;
    // The bytes that wait to be sent.
    std::size_t pendingBytes() const { return pending_.size(); }
    // True while bytes wait to be sent (wait for `descriptor` to be writable).
    bool writePending() const { return !pending_.empty(); }
    // Sends what waits, as far as the terminal takes it.
    void flush();

    // True once the interpreter has ended (it is reaped then).
    bool exited();
    // True while the interpreter, or the job it runs in the foreground, sleeps until its
    // terminal gives it input.
    bool waitingForInput() const;
    // Ends the interpreter, if it still runs, and everything started in its session: the
    // hang-up signal to its jobs and to itself, the terminal closed, and after a grace
    // period the kill signal to what is left of the session. Returns when the interpreter
    // is reaped and nothing of its session runs.
    void hangUp();

private:
    void closeTerminal();

    pid_t pid_ = -1;
    int master_ = -1;
    int exitFd_ = -1;
    bool reaped_ = false;
    bool hungUp_ = false;
    std::string pending_;
};

}  // namespace zaldor
