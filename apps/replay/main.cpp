// zaldor-replay: plays the real program on the headless console with keys from a script
// and prints what a player would see, read from the pixels.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "apps/replay/Replay.h"

namespace {

void usage() {
    std::fputs(
        "usage: zaldor-replay [--text] [--text-each] [--colours] [--png FILE] [--png-each DIR]\n"
        "                     [--sound FILE] [--skip-title] SCRIPT\n"
        "SCRIPT is a file of lines 'type TEXT', 'line TEXT', 'key NAME' and 'wait SECONDS';\n"
        "'-' reads it from standard input. A key after a wait is pressed when its time comes.\n"
        "Status: the program's own (70 for an error of its own), 3 when the keys run out while\n"
        "it waits, 4 when it neither waits nor ends, 2 for a bad script or unwritable output.\n",
        stderr);
}

// Reads all of a file ("-": standard input); the system's reason when it cannot.
std::optional<std::string> readAll(const std::string& path, std::string& text) {
    const int fd = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    char buffer[65536];
    std::optional<std::string> error;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            error = std::strerror(errno);
            break;
        }
    }
    if (fd != STDIN_FILENO) close(fd);
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    zaldor::ReplayOptions options;
    options.keepSound = false;  // the log is only ever written to a file
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zaldor-replay: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--text") options.text = true;
        else if (arg == "--text-each") options.textEach = true;
        else if (arg == "--colours") options.colours = true;
        else if (arg == "--png") options.png = value("--png");
        else if (arg == "--png-each") options.pngEach = value("--png-each");
        else if (arg == "--sound") options.sound = value("--sound");
        else if (arg == "--skip-title") options.skipTitle = true;
        else if (arg == "-h" || arg == "--help") { usage(); return 0; }
        else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            std::fprintf(stderr, "zaldor-replay: unknown option %s\n",
                         zaldor::printable(arg, 60).c_str());
            usage();
            return 2;
        } else if (scriptPath.empty()) scriptPath = arg;
        else { usage(); return 2; }
    }
    if (scriptPath.empty()) {
        usage();
        return 2;
    }

    // Files opened later must not take the place of a closed standard output.
    const bool outputClosed = fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF;
    if (outputClosed && open("/dev/null", O_WRONLY) != STDOUT_FILENO) {
        std::fputs("zaldor-replay: cannot write the output: standard output is closed\n", stderr);
        return 2;
    }

    const std::string shownPath = scriptPath == "-" ? "standard input" : zaldor::printable(scriptPath, 200);
    std::string script;
    if (const auto error = readAll(scriptPath, script)) {
        std::fprintf(stderr, "zaldor-replay: cannot read %s: %s\n", shownPath.c_str(), error->c_str());
        return 2;
    }

    zaldor::Script keys;
    try {
        keys = zaldor::readScript(script);
    } catch (const zaldor::ScriptError& error) {
        std::fprintf(stderr, "zaldor-replay: %s: %s\n", shownPath.c_str(), error.what());
        return 2;
    }
    std::string().swap(script);

    // The screens go out as they are made; a failed write is reported once, at the end.
    int writeError = outputClosed ? EBADF : 0;
    options.print = [&writeError](std::string_view text) {
        if (writeError == 0 && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            writeError = errno ? errno : EIO;
    };
    auto outputWritten = [&writeError, &options] {
        if (!options.text && !options.textEach) return true;
        if (writeError == 0 && std::fflush(stdout) != 0) writeError = errno ? errno : EIO;
        if (writeError == 0) return true;
        std::fprintf(stderr, "zaldor-replay: cannot write the output: %s\n",
                     writeError == EBADF ? "standard output is closed" : std::strerror(writeError));
        return false;
    };

    try {
        const zaldor::ReplayResult result = zaldor::runReplay(keys, options);
        if (!outputWritten()) return 2;
        if (!result.error.empty())
            std::fprintf(stderr, "zaldor: %s\n", zaldor::printable(result.error, 400).c_str());
        return result.status;
    } catch (const zaldor::OutputError& error) {
        std::fprintf(stderr, "zaldor-replay: %s\n", error.what());
        return 2;
    }
}
