#include "platforms/terminal/TerminalShell.h"

#include "shell/Processes.h"

#include <cerrno>
#include <vector>
#include <csignal>
#include <cstring>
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

// Ends what the interpreter left running: every process below the game that is still in
// the terminal's session (a job that moved to a session of its own is the user's). The
// hang-up first, as a closing terminal gives it, then the kill to what ignores it.
void endLeftOverJobs() {
    const pid_t session = getsid(0);
    std::vector<pid_t> left;
    for (pid_t job : descendantsOf(getpid()))
        if (auto status = processStatus(job); status && status->session == session && status->state != 'Z')
            left.push_back(job);
    for (pid_t job : left) {
        kill(job, SIGHUP);
        kill(job, SIGCONT);
    }
    auto reap = [&left] {
        std::vector<pid_t> alive;
        for (pid_t job : left) {
            waitpid(job, nullptr, WNOHANG);  // the game's own child since the interpreter ended
            if (auto status = processStatus(job); status && status->state != 'Z') alive.push_back(job);
        }
        left.swap(alive);
    };
    for (int i = 0; i < 30 && (reap(), !left.empty()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (pid_t job : left) kill(job, SIGKILL);
    for (int i = 0; i < 100 && (reap(), !left.empty()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

ShellEnd runShellOnTerminal(const std::string& path, int terminal, const std::function<bool()>& endRequested,
                            std::string& error) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const pid_t game = getpgrp();
    // The interpreter's orphaned jobs come to the game rather than to the system, so that
    // they can be found and ended when it exits.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t child = fork();
    if (child < 0) {
        error = std::string("cannot start a process: ") + std::strerror(errno);
        return ShellEnd::NotStarted;
    }
    if (child == 0) {
        // Only calls that are safe after fork from here to the exec.
        setpgid(0, 0);
        giveForeground(terminal, getpid());
        for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE,
                           SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
        // The environment as it is: the interpreter runs on the terminal the game was started from.
        execv(path.c_str(), argv);
        _exit(127);
    }
    // Both sides set the group, so it is set whichever runs first.
    setpgid(child, child);
    giveForeground(terminal, child);

    ShellEnd end = ShellEnd::Exited;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WUNTRACED);
        if (done == child) {
            if (WIFSTOPPED(status)) {
                // Stopped (Ctrl+Z in an interpreter without job control): let it go on.
                kill(-child, SIGCONT);
                continue;
            }
            break;
        }
        if (done < 0 && errno != EINTR) break;
        if (end == ShellEnd::Exited && endRequested()) {
            // The interpreter and every job in the terminal's foreground are hung up, as
            // when a terminal closes; a job the interpreter put in the background of its own
            // group goes with it.
            end = ShellEnd::HungUp;
            const pid_t foreground = tcgetpgrp(terminal);
            if (foreground > 0 && foreground != game) {
                kill(-foreground, SIGHUP);
                kill(-foreground, SIGCONT);
            }
            for (pid_t job : descendantsOf(child)) {
                kill(job, SIGHUP);
                kill(job, SIGCONT);
            }
            kill(-child, SIGHUP);
            kill(-child, SIGCONT);
        }
    }
    giveForeground(terminal, game);
    endLeftOverJobs();
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    return end;
}

}  // namespace zaldor
