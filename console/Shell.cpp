#include "console/Shell.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zaldor {

std::string interpreterPath() {
    // SHELL is taken as the path of a program to run, never handed to another shell.
    if (const char* shell = std::getenv("SHELL"); shell && *shell == '/' && access(shell, X_OK) == 0)
        return shell;
    if (access("/bin/sh", X_OK) == 0) return "/bin/sh";
    return {};
}

bool runInterpreter(int in, int out, int err) {
    const std::string path = interpreterPath();
    if (path.empty()) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, 2);

    // The child gets the default handling of the signals the program may catch.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    const std::string name = path.substr(path.rfind('/') + 1);
    char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
    pid_t child = -1;
    const int started = posix_spawn(&child, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (started != 0) return false;

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // posix_spawn reports a failed exec itself, so whatever status the interpreter ends
    // with is the user's business.
    return true;
}

}  // namespace zaldor
