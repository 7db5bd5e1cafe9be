// zaldor-replay: plays the real program on the headless console with keys from a script
// and prints what a player would see, read from the pixels.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <variant>

#include "apps/replay/Replay.h"

namespace {

using zaldor::ReplayOptions;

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

// The options: a flag, or a file or folder named by the next argument.
using OptionField = std::variant<bool ReplayOptions::*, std::string ReplayOptions::*>;
constexpr std::pair<std::string_view, OptionField> optionTable[] = {
    {"--text", &ReplayOptions::text},
    {"--text-each", &ReplayOptions::textEach},
    {"--colours", &ReplayOptions::colours},
    {"--png", &ReplayOptions::png},
    {"--png-each", &ReplayOptions::pngEach},
    {"--sound", &ReplayOptions::sound},
    {"--skip-title", &ReplayOptions::skipTitle},
};

struct Request {
    ReplayOptions options;
    std::string scriptPath;
};

const OptionField* findOption(std::string_view name) {
    for (const auto& [optionName, field] : optionTable)
        if (optionName == name) return &field;
    return nullptr;
}

// Reads the command line into `request`; the status to end with at once (help, a mistake),
// or nothing for a run.
std::optional<int> readArguments(int argc, char** argv, Request& request) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (const OptionField* field = findOption(arg)) {
            if (const auto flag = std::get_if<bool ReplayOptions::*>(field)) {
                request.options.**flag = true;
            } else if (i + 1 < argc) {
                request.options.*std::get<std::string ReplayOptions::*>(*field) = argv[++i];
            } else {
                std::fprintf(stderr, "zaldor-replay: %s needs a value\n", argv[i]);
                return 2;
            }
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            std::fprintf(stderr, "zaldor-replay: unknown option %s\n",
                         zaldor::printable(arg, 60).c_str());
            usage();
            return 2;
        } else if (request.scriptPath.empty()) {
            request.scriptPath = arg;
        } else {
            usage();
            return 2;
        }
    }
    if (request.scriptPath.empty()) {
        usage();
        return 2;
    }
    return std::nullopt;
}

// Files opened later must not take the place of a closed standard output: /dev/null holds
// its place. Whether it was closed; nothing when it could not be held.
std::optional<bool> holdStandardOutput() {
    const bool closed = fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF;
    if (closed && open("/dev/null", O_WRONLY) != STDOUT_FILENO) return std::nullopt;
    return closed;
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

// Reads and parses the script; its text is let go before the run. False after saying why
// it cannot be taken.
bool loadScript(const std::string& path, zaldor::Script& script) {
    const std::string shownPath = path == "-" ? "standard input" : zaldor::printable(path, 200);
    std::string text;
    if (const auto error = readAll(path, text)) {
        std::fprintf(stderr, "zaldor-replay: cannot read %s: %s\n", shownPath.c_str(),
                     error->c_str());
        return false;
    }
    try {
        script = zaldor::readScript(text);
    } catch (const zaldor::ScriptError& error) {
        std::fprintf(stderr, "zaldor-replay: %s: %s\n", shownPath.c_str(), error.what());
        return false;
    }
    return true;
}

// The printed screens on standard output as they are made; a failed write is reported
// once, at the end.
class ScreenOutput {
public:
    explicit ScreenOutput(bool closed) : error_(closed ? EBADF : 0) {}

    std::function<void(std::string_view)> printer() {
        return [this](std::string_view text) {
            if (error_ == 0 && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
                error_ = errno ? errno : EIO;
        };
    }

    // Whether all that was printed is out; says why not.
    bool written(const ReplayOptions& options) {
        if (!options.text && !options.textEach) return true;
        if (error_ == 0 && std::fflush(stdout) != 0) error_ = errno ? errno : EIO;
        if (error_ == 0) return true;
        std::fprintf(stderr, "zaldor-replay: cannot write the output: %s\n",
                     error_ == EBADF ? "standard output is closed" : std::strerror(error_));
        return false;
    }

private:
    int error_;
};

}  // namespace

int main(int argc, char** argv) {
    Request request;
    request.options.keepSound = false;  // the log is only ever written to a file
    if (const std::optional<int> status = readArguments(argc, argv, request)) return *status;

    const std::optional<bool> outputClosed = holdStandardOutput();
    if (!outputClosed) {
        std::fputs("zaldor-replay: cannot write the output: standard output is closed\n", stderr);
        return 2;
    }

    zaldor::Script script;
    if (!loadScript(request.scriptPath, script)) return 2;

    ScreenOutput output(*outputClosed);
    request.options.print = output.printer();
    try {
        const zaldor::ReplayResult result = zaldor::runReplay(script, request.options);
        if (!output.written(request.options)) return 2;
        if (!result.error.empty())
            std::fprintf(stderr, "zaldor: %s\n", zaldor::printable(result.error, 400).c_str());
        return result.status;
    } catch (const zaldor::OutputError& error) {
        std::fprintf(stderr, "zaldor-replay: %s\n", error.what());
        return 2;
    }
}
