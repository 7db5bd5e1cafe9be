#include "platforms/terminal/TerminalShell.h"

#include "shell/Interpreter.h"
#include "shell/Processes.h"
#include "shell/Signals.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <poll.h>
#include <system_error>
#include <vector>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zaldor {

namespace {

// Gives the terminal's foreground to `group`; SIGTTOU would stop a caller in the background.
void giveForeground(int terminal, pid_t group) {
    sigset_t block, previous;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    sigprocmask(SIG_BLOCK, &block, &previous);
    tcsetpgrp(terminal, group);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// What the interpreter and its jobs are: its own group, the group in the terminal's
// foreground (a job it started) and every process below it.
void signalInterpreter(pid_t child, int terminal, pid_t game, int signal) {
    const pid_t foreground = tcgetpgrp(terminal);
    if (foreground > 0 && foreground != game) kill(-foreground, signal);
    for (pid_t job : descendantsOf(child)) kill(job, signal);
    kill(-child, signal);
    if (signal != SIGKILL) {
        // Stopped ones are woken to receive it.
        if (foreground > 0 && foreground != game) kill(-foreground, SIGCONT);
        for (pid_t job : descendantsOf(child)) kill(job, SIGCONT);
        kill(-child, SIGCONT);
    }
}

// True once the terminal has hung up (closed under the game).
bool terminalGone(int terminal) {
    pollfd fd{terminal, 0, 0};
    return ::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLHUP | POLLNVAL)) != 0;
}

}  // namespace

ShellEnd runShellOnTerminal(const std::string& path, int terminal, int signals,
                            const std::function<bool()>& endRequested, std::string& error) {
    using Clock = std::chrono::steady_clock;
    const std::string name = path.substr(path.rfind('/') + 1);
    const pid_t game = getpgrp();
    // The interpreter's stops and its end wake the wait below; without a pipe for them it
    // is asked now and then.
    std::optional<SignalCatcher> children;
    try {
        children.emplace(SignalSet{SIGCHLD}, SA_RESTART);
    } catch (const std::system_error&) {
    }
    // The interpreter's orphaned jobs come to the game rather than to the system, so that
    // they can be found and ended when it exits.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t child = fork();
    if (child < 0) {
        error = std::string("cannot start a process: ") + std::strerror(errno);
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        return ShellEnd::NotStarted;
    }
    if (child == 0) {
        // Only calls that are safe after fork from here to the exec.
        setpgid(0, 0);
        giveForeground(terminal, getpid());
        // The environment as it is: the interpreter runs on the terminal the game was started from.
        becomeInterpreter(path.c_str(), name.c_str());
    }
    // Both sides set the group, so it is set whichever runs first.
    setpgid(child, child);
    giveForeground(terminal, child);

    ShellEnd end = ShellEnd::Exited;
    std::optional<Clock::time_point> hungUpAt;
    bool killed = false;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG | WUNTRACED);
        if (done == child && WIFSTOPPED(status)) {
            // Stopped (Ctrl+Z in an interpreter without job control): let it go on.
            kill(-child, SIGCONT);
            continue;
        }
        if (done == child || (done < 0 && errno != EINTR)) break;

        const Clock::time_point now = Clock::now();
        if (!hungUpAt && (endRequested() || terminalGone(terminal))) {
            // The interpreter and its jobs are hung up, as when a terminal closes.
            end = ShellEnd::HungUp;
            hungUpAt = now;
            signalInterpreter(child, terminal, game, SIGHUP);
        } else if (hungUpAt && !killed && now >= *hungUpAt + hangUpGrace) {
            // What ignores the hang-up is killed.
            killed = true;
            signalInterpreter(child, terminal, game, SIGKILL);
        } else if (killed && now >= *hungUpAt + 2 * hangUpGrace) {
            break;  // not even killed: the game does not wait for it any longer
        }

        int timeout = children ? -1 : 10;
        if (killed)
            timeout = 10;
        else if (hungUpAt)
            timeout = static_cast<int>(std::max<long>(
                1, std::chrono::ceil<std::chrono::milliseconds>(*hungUpAt + hangUpGrace - now).count()));
        // The terminal is watched for its hang-up only (no events asked), and only until then.
        pollfd fds[3] = {{children ? children->descriptor() : -1, POLLIN, 0},
                         {hungUpAt ? -1 : signals, POLLIN, 0},
                         {hungUpAt ? -1 : terminal, 0, 0}};
        ::poll(fds, 3, timeout);
        if (children) children->take();
    }
    giveForeground(terminal, game);
    endLeftOverJobs();
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    return end;
}

}  // namespace zaldor
