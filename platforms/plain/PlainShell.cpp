#include "platforms/plain/PlainShell.h"

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "console/WriteAll.h"
#include "shell/Interpreter.h"
#include "shell/Processes.h"
#include "shell/Signals.h"

namespace zaldor {

namespace {

void waitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

void feedInterpreter(const std::string& path, PlainInput& input, bool fromTerminal) {
    const std::string name = path.substr(path.rfind('/') + 1);
    int lines[2] = {-1, -1};
    if (!fromTerminal && pipe2(lines, O_CLOEXEC) != 0)
        interpreterCannotStart(std::string("cannot make a pipe: ") + std::strerror(errno));
    // The interpreter's end wakes the feeding of its lines; a break (Ctrl+C) is its own,
    // not the game's, and a reader of the lines that has gone ends no one.
    std::optional<SignalCatcher> children;
    try {
        children.emplace(SignalSet{SIGCHLD}, SA_RESTART);
    } catch (const std::system_error&) {
    }
    SignalHandlers quiet(SignalSet{SIGINT, SIGQUIT, SIGPIPE}, [](int) {}, SA_RESTART);

    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        if (!fromTerminal) {
            close(lines[0]);
            close(lines[1]);
        }
        interpreterCannotStart(std::string("cannot start a process: ") + std::strerror(error));
    }
    if (child == 0) {
        // Only calls that are safe after fork from here to the exec.
        if (!fromTerminal) dup2(lines[0], STDIN_FILENO);
        becomeInterpreter(path.c_str(), name.c_str());
    }
    if (fromTerminal) {
        waitFor(child);
        return;
    }
    close(lines[0]);
    // The lines go to the interpreter as they come, until its `exit`, the end of the input
    // or its own end.
    for (bool feeding = true; feeding;) {
        std::string line;
        const PlainInput::Status got = input.next(line, children ? children->descriptor() : -1);
        if (got == PlainInput::Status::WokenUp) {
            children->take();
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                close(lines[1]);
                return;
            }
            continue;
        }
        feeding = got == PlainInput::Status::Line && writeAll(lines[1], line + "\n") && !endsInterpreterLines(line);
    }
    close(lines[1]);
    waitFor(child);
}

}  // namespace

bool endsInterpreterLines(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, 4, "exit") != 0) return false;
    const std::size_t after = first + 4;
    return after == line.size() || line[after] == ' ' || line[after] == '\t' || line[after] == ';';
}

void runPlainShell(const std::string& path, PlainInput& input, bool fromTerminal) {
    // The jobs the interpreter leaves running come to this process when it ends, and end
    // with it, as a terminal's hang-up ends them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    try {
        feedInterpreter(path, input, fromTerminal);
    } catch (...) {
        endLeftOverJobs();
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        throw;
    }
    endLeftOverJobs();
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace zaldor
