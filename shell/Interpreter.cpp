/*
 * Finds an interpreter to run, builds the environment for it and turns the calling process into
 * it. The candidates are tried in order, SHELL before /bin/sh, and the first runnable one wins.
 * Finding none is an empty path until interpreterToStart turns it into a ShellStartError.
 */
#include "shell/Interpreter.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "console/Console.h"
#include "console/Printable.h"
#include "shell/PtyShell.h"

namespace zaldor {

namespace {

bool runnable(const std::string& path) {
    // Only an absolute path will do, as execv searches no PATH and a relative one would depend on
    // the current folder. The regular file test matters because folders can carry execute
    // permission too.
    if (path.empty() || path.front() != '/') return false;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return access(path.c_str(), X_OK) == 0;
}

}  // namespace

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

std::string chooseInterpreter() { return pickInterpreter(interpreterCandidates()); }

std::string interpreterToStart() {
    std::string path = chooseInterpreter();
    if (path.empty()) throw ShellStartError("SHELL names no program that can be run, and /bin/sh is missing");
    return path;
}

void interpreterCannotStart(const std::string& reason, const std::function<void()>& notice) {
    printMessage("zaldor", "the command interpreter cannot be started: " + reason);
    if (notice) notice();
    // Reached only when the notice returns; an exception that escapes from it takes the place of
    // status 70.
    throw ProgramExit{70};
}

void becomeInterpreter(const char* path, const char* name) {
    // Ignored signals and the blocked mask survive execv, so both are reset for the interpreter.
    // The handlers go first: a signal that was held back then meets its default action, not the
    // program's handler.
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* argv[] = {const_cast<char*>(name), nullptr};
    execv(path, argv);
    // execv returns only when it fails. _exit leaves out the exit handlers and the flushing of
    // stdio buffers, which a forked child would otherwise repeat for its parent.
    _exit(127);
}

std::vector<std::string> interpreterEnvironment(char** environment, std::string_view term) {
    std::vector<std::string> result;
    for (char** entry = environment; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        // Whole names are compared, so TERM=vt100 is dropped while TERMINFO=/x stays; an entry
        // without an equals sign is its own name.
        const std::string_view name = variable.substr(0, variable.find('='));
        // The sizes and colour depth of the terminal the program was started from do not
        // belong to this one.
        if (name == "TERM" || name == "COLUMNS" || name == "LINES" || name == "COLORTERM" ||
            name == "TERMCAP")
            continue;
        result.emplace_back(variable);
    }
    // Added after the old one was left out, so TERM occurs once; a null environment yields just
    // this entry.
    result.push_back("TERM=" + std::string(term));
    return result;
}

}  // namespace zaldor
