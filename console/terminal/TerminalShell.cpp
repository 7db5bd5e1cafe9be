#include "console/terminal/TerminalShell.h"

#include "console/shell/Processes.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <vector>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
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

// Every process below `root`, from the system's process table.
std::vector<pid_t> descendantsOf(pid_t root) {
    std::vector<ProcessStatus> all;
    if (DIR* processes = opendir("/proc")) {
        while (const dirent* entry = readdir(processes)) {
            const auto pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0) continue;
            if (auto status = processStatus(pid)) all.push_back(*status);
        }
        closedir(processes);
    }
    std::vector<pid_t> found{root};
    for (std::size_t i = 0; i < found.size(); ++i)
        for (const ProcessStatus& process : all)
            if (process.parent == found[i]) found.push_back(process.pid);
    found.erase(found.begin());
    return found;
}

}  // namespace

ShellEnd runShellOnTerminal(const std::string& path, int terminal, const std::function<bool()>& endRequested,
                            std::string& error) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const pid_t game = getpgrp();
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
    return end;
}

}  // namespace zaldor
