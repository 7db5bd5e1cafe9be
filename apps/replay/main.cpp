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
#include "console/StandardOutput.h"
#include "engine/Languages.h"
#include "game/Program.h"

namespace {

using zaldor::ReplayOptions;

// Goes to standard error for --help too, leaving standard output to the printed screens.
void usage() {
    std::fputs(
        "usage: zaldor-replay [--text] [--text-each] [--lines] [--colours] [--png FILE]\n"
        "                     [--png-each DIR] [--sound FILE] [--skip-title] [--language CODE]\n"
        "                     SCRIPT\n"
        "SCRIPT is a file of lines 'type TEXT', 'line TEXT', 'key NAME' and 'wait SECONDS';\n"
        "'-' reads it from standard input. A key after a wait is pressed when its time comes.\n"
        "--language CODE plays in that language (cs, Czech, by default), as zaldor does.\n"
        "A script holds at most 16 MiB, a line 8 MiB, and waits of 1000000 seconds in all.\n"
        "--lines prints the screens as lines of text, as zaldor --plain reads them (alone:\n"
        "the final screen).\n"
        "Status: the program's own (70 for an error of its own), 3 when the keys run out while\n"
        "it waits, 4 when it neither waits nor ends, 2 for a bad script or unwritable output.\n",
        stderr);
}

void say(const std::string& message) { zaldor::printMessage("zaldor-replay", message); }

// The options: a flag, or a file or folder named by the next argument.
using OptionField = std::variant<bool ReplayOptions::*, std::string ReplayOptions::*>;
// The type of the member decides how readArguments treats an option: a bool is set to true, a
// string takes the next argument. A new option of either kind needs only a row here, and its line
// in the usage text.
constexpr std::pair<std::string_view, OptionField> optionTable[] = {
    {"--text", &ReplayOptions::text},
    {"--text-each", &ReplayOptions::textEach},
    {"--lines", &ReplayOptions::lines},
    {"--colours", &ReplayOptions::colours},
    {"--png", &ReplayOptions::png},
    {"--png-each", &ReplayOptions::pngEach},
    {"--sound", &ReplayOptions::sound},
    {"--skip-title", &ReplayOptions::skipTitle},
    {"--language", &ReplayOptions::language},
};

struct Request {
    ReplayOptions options;
    // Empty means that no script has been named yet.
    std::string scriptPath;
};

// The name must match in full, so "--png=FILE" is not found. The pointer leads into the constant
// table and stays valid; null means no such option.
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
                // `flag` points to the member pointer held in the variant, hence the two steps:
                // *flag gives the member pointer, and .* applies it to the options.
                request.options.**flag = true;
            } else if (i + 1 < argc) {
                // The next argument is taken as it stands, even when it begins with a dash: "--png
                // --text" names a file "--text". Moving `i` on keeps the loop from reading it
                // again.
                request.options.*std::get<std::string ReplayOptions::*>(*field) = argv[++i];
            } else {
                // This argument equals a name in the table, so it is printed without printable(),
                // unlike the unknown one below.
                std::fprintf(stderr, "zaldor-replay: %s needs a value\n", argv[i]);
                return 2;
            }
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            say("unknown option " + zaldor::printable(arg, 60));
            usage();
            return 2;
        } else if (request.scriptPath.empty()) {
            // A lone "-" arrives here as well and stands for standard input. A second script ends
            // in the usage text.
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
    // Checked after the loop, so of several --language options the last one counts, and a wrong
    // code ends the run before the script is read.
    if (zaldor::findLanguage(request.options.language) == nullptr) {
        say("no language " + zaldor::printable(request.options.language, 60) + " for --language; there are " +
            zaldor::languageList());
        return 2;
    }
    return std::nullopt;
}

// Reads a file ("-": standard input), to one byte past the largest script: an endless
// input ends there. The system's reason when it cannot be read.
std::optional<std::string> readScriptFile(const std::string& path, std::string& text) {
    const int fd = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    char buffer[65536];
    std::optional<std::string> error;
    // A script of exactly the largest size is still read to its end. A longer one stops at the
    // first read that passes the limit, so the text kept is still too long, by at most one buffer.
    while (text.size() <= zaldor::maxScriptBytes) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            // An interrupted read (EINTR) is no error and simply leads to another try. The reason
            // is taken now because close() may change errno.
            error = std::strerror(errno);
            break;
        }
    }
    // Standard input was not opened here, so it is left open.
    if (fd != STDIN_FILENO) close(fd);
    return error;
}

// Reads and parses the script; its text is let go before the run. False after saying why
// it cannot be taken.
bool loadScript(const std::string& path, zaldor::Script& script) {
    const std::string shownPath = path == "-" ? "standard input" : zaldor::printable(path, 200);
    std::string text;
    if (const auto error = readScriptFile(path, text)) {
        say("cannot read " + shownPath + ": " + *error);
        return false;
    }
    // Only a ScriptError is reported as a mistake in the script; any other exception passes on to
    // the caller.
    try {
        script = zaldor::readScript(text);
    } catch (const zaldor::ScriptError& error) {
        say(shownPath + ": " + error.what());
        return false;
    }
    return true;
}

// Arguments, output and script are checked in that order, and a problem with one of them ends with
// status 2 before the program has started.
int replay(int argc, char** argv) {
    Request request;
    request.options.keepSound = false;  // the log is only ever written to a file
    if (const std::optional<int> status = readArguments(argc, argv, request)) return *status;

    zaldor::StandardOutput output;
    // Asked even when no screen is to be printed, so a closed standard output stops the run in any
    // case.
    if (!output.held()) {
        say("cannot write the output: standard output is closed");
        return 2;
    }

    zaldor::Script script;
    if (!loadScript(request.scriptPath, script)) return 2;

    // Screens go out as they are made, and ReplayResult::output stays empty. The lambda refers to
    // `output`, which is declared outside the try block and outlives the run.
    request.options.print = [&output](std::string_view text) { output.write(text); };
    try {
        const zaldor::ReplayResult result = zaldor::runReplay(script, request.options);
        // These are the options that make runReplay print; --colours alone prints nothing, so it
        // is not among them. A failed output takes precedence over the program's own status.
        if (request.options.text || request.options.textEach || request.options.lines)
            if (const auto why = output.finish()) {
                say("cannot write the output: " + *why);
                return 2;
            }
        // An error of the program is reported under the name zaldor, one of this tool under
        // zaldor-replay. The status returned is still the program's.
        if (!result.error.empty()) zaldor::printMessage("zaldor", result.error);
        return result.status;
    } catch (const zaldor::OutputError& error) {
        // A PNG or sound file could not be written: the program's result is lost, and the status
        // is 2.
        say(error.what());
        return 2;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Exceptions that replay() does not catch, such as those from reading the script, reach
    // runMain.
    return zaldor::runMain("zaldor-replay", [&] { return replay(argc, argv); });
}
