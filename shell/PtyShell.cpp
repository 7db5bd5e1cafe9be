#include "shell/PtyShell.h"

#include "shell/Interpreter.h"
#include "shell/Processes.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zaldor {

// How long the processes left in the session after the interpreter has ended may take to
// end on the hang-up before they are killed.
constexpr std::chrono::milliseconds leftOverGrace{300};

namespace {

void setFlags(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

}  // namespace

PtyShell::PtyShell(const std::string& path, int rows, int columns, std::string_view term) {
    if (pickInterpreter({path}).empty())
        throw ShellStartError(path.empty() ? "no interpreter to run" : path + " cannot be run");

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
    if (!hungUp_) hangUp();
    closeTerminal();
    if (exitFd_ >= 0) close(exitFd_);
}

void PtyShell::closeTerminal() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

bool PtyShell::read(std::string& out, std::size_t limit) {
    if (master_ < 0) return false;
    char buffer[16384];
    for (std::size_t taken = 0; taken < limit;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            taken += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;  // EIO: no process has the terminal open any more
    }
    return true;
}

void PtyShell::write(std::string_view bytes) {
    pending_.append(bytes);
    flush();
}

void PtyShell::answer(std::string_view bytes) {
    flush();
    if (pending_.size() >= answerRoom) return;
    write(bytes);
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
    if (pid_ <= 0 || hungUp_) return;
    hungUp_ = true;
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
    if (!waitForExit(hangUpGrace)) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
    }

    // What the interpreter started and left behind in its session (background jobs that
    // ignore the hang-up) goes with it.
    endSession(pid_, leftOverGrace);
}

bool PtyShell::waitingForInput() const {
    if (reaped_ || master_ < 0) return false;
    return groupWaitsForInput(pid_, tcgetpgrp(master_));
}

}  // namespace zaldor
