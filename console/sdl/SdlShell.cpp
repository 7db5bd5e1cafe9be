#include "console/sdl/SdlShell.h"

#include <cerrno>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

#include "console/Shell.h"

extern char** environ;

namespace zaldor {

bool runShellOnTerminal() {
    const std::string path = interpreterPath();
    if (path.empty()) return false;

    // Ctrl+C and Ctrl+\ at the terminal reach the whole foreground group; while the
    // interpreter runs they are its business, so the game ignores them and the child
    // starts with the default handling of every signal the game may have changed.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInterrupt {}, oldQuit {};
    sigaction(SIGINT, &ignore, &oldInterrupt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const std::string name = path.substr(path.rfind('/') + 1);
    char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
    pid_t child = -1;
    const int started = posix_spawn(&child, path.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (started == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }

    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return started == 0;
}

}  // namespace zaldor
