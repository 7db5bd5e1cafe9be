#include "console/sdl/SdlShell.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zaldor {

namespace {

bool runnable(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return access(path.c_str(), X_OK) == 0;
}

void setFlags(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

}  // namespace

std::vector<pid_t> sessionMembers(pid_t session) {
    std::vector<pid_t> members;
    DIR* proc = opendir("/proc");
    if (!proc) return members;
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid pgrp session ...; the name may hold blanks and parentheses.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0, group = 0, sid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld %ld %ld", &state, &parent, &group, &sid) != 4)
            continue;
        if (sid == session && state != 'Z') members.push_back(static_cast<pid_t>(pid));
    }
    closedir(proc);
    return members;
}

std::string pickInterpreter(const std::vector<std::string>& candidates) {
    for (const std::string& candidate : candidates)
        if (runnable(candidate)) return candidate;
    return {};
}

std::vector<std::string> interpreterCandidates() {
    std::vector<std::string> candidates;
    if (const char* shell = std::getenv("SHELL"); shell && *shell) candidates.emplace_back(shell);
    candidates.emplace_back("/bin/sh");
    return candidates;
}

std::vector<std::string> interpreterEnvironment(char** environment, std::string_view term) {
    std::vector<std::string> result;
    for (char** entry = environment; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        const std::string_view name = variable.substr(0, variable.find('='));
        // The sizes and colour depth of the terminal the program was started from do not
        // belong to this one.
        if (name == "TERM" || name == "COLUMNS" || name == "LINES" || name == "COLORTERM" ||
            name == "TERMCAP")
            continue;
        result.emplace_back(variable);
    }
    result.push_back("TERM=" + std::string(term));
    return result;
}

PtyShell::PtyShell(const std::string& path, int rows, int columns, std::string_view term) {
    if (!runnable(path)) throw ShellStartError(path.empty() ? "no interpreter to run" : path + " cannot be run");

    // Everything the child needs is made before it exists: after the fork only calls that
    // are safe in a copy of a process with threads.
    std::vector<std::string> variables = interpreterEnvironment(environ, term);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string name = path.substr(path.rfind('/') + 1);
    char* argv[] = {name.data(), nullptr};

    // The child reports a failed start through this pipe; it closes unread when the
    // interpreter runs.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        throw ShellStartError(std::string("no pipe: ") + std::strerror(errno));

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        throw ShellStartError(std::string("no pseudo-terminal: ") + std::strerror(error));
    }
    if (child == 0) {
        // The interpreter: the terminal is its standard streams and its controlling
        // terminal. Signals as a fresh process has them, nothing else inherited.
        for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const unsigned keep = static_cast<unsigned>(report[1]);
        if (keep > 3) close_range(3, keep - 1, 0);
        close_range(keep + 1, ~0U, 0);
        execve(path.c_str(), argv, envp.data());
        const int error = errno;
        [[maybe_unused]] ssize_t n = ::write(report[1], &error, sizeof error);
        _exit(127);
    }

    close(report[1]);
    int error = 0;
    ssize_t got;
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        close(master);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        throw ShellStartError(path + ": " + std::strerror(error));
    }

    pid_ = child;
    master_ = master;
    setFlags(master_);
    exitFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (exitFd_ >= 0) fcntl(exitFd_, F_SETFD, FD_CLOEXEC);
}

PtyShell::~PtyShell() {
    if (!reaped_) hangUp();
    closeTerminal();
    if (exitFd_ >= 0) close(exitFd_);
}

void PtyShell::closeTerminal() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

bool PtyShell::read(std::string& out) {
    if (master_ < 0) return false;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;  // EIO: no process has the terminal open any more
    }
}

void PtyShell::write(std::string_view bytes) {
    pending_.append(bytes);
    flush();
}

void PtyShell::flush() {
    while (!pending_.empty() && master_ >= 0) {
        const ssize_t n = ::write(master_, pending_.data(), pending_.size());
        if (n > 0) {
            pending_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        pending_.clear();  // the terminal is gone
        return;
    }
}

bool PtyShell::exited() {
    if (reaped_) return true;
    int status = 0;
    pid_t got;
    while ((got = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (got == pid_ || (got < 0 && errno == ECHILD)) reaped_ = true;
    return reaped_;
}

void PtyShell::hangUp() {
    if (pid_ <= 0) return;
    using Clock = std::chrono::steady_clock;
    auto waitForExit = [this](Clock::duration grace) {
        const auto until = Clock::now() + grace;
        while (!exited() && Clock::now() < until) {
            if (exitFd_ >= 0) {
                pollfd end{exitFd_, POLLIN, 0};
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
                ::poll(&end, 1, static_cast<int>(std::max<long>(1, left.count())));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return exited();
    };

    if (!reaped_) {
        // The job in the foreground, then the interpreter's own group (an interpreter
        // passes the hang-up on to its other jobs); stopped ones are woken to receive it.
        if (master_ >= 0) {
            const pid_t foreground = tcgetpgrp(master_);
            if (foreground > 0 && foreground != pid_) {
                kill(-foreground, SIGHUP);
                kill(-foreground, SIGCONT);
            }
        }
        kill(-pid_, SIGHUP);
        kill(-pid_, SIGCONT);
    }
    // Closing the terminal hangs it up for everything that still has it.
    closeTerminal();
    if (!waitForExit(std::chrono::milliseconds(1000))) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
    }

    // What the interpreter started and left behind in its session (background jobs that
    // ignore the hang-up) goes with it.
    const auto until = Clock::now() + std::chrono::milliseconds(500);
    std::vector<pid_t> left = sessionMembers(pid_);
    for (pid_t p : left) {
        kill(p, SIGHUP);
        kill(p, SIGCONT);
    }
    while (!left.empty() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = sessionMembers(pid_);
    }
    for (pid_t p : left) kill(p, SIGKILL);
    // The kill takes effect a moment later.
    const auto killed = Clock::now() + std::chrono::milliseconds(1000);
    while (!left.empty() && Clock::now() < killed) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        left = sessionMembers(pid_);
    }
}

}  // namespace zaldor
