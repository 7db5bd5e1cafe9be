// zaldor-replay: plays the real program on the headless console with keys from a script
// and prints what a player would see, read from the pixels.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/replay/Replay.h"

namespace {

void usage() {
    std::fputs(
        "usage: zaldor-replay [--text] [--text-each] [--colours] [--png FILE] [--png-each DIR]\n"
        "                     [--sound FILE] [--skip-title] SCRIPT\n"
        "SCRIPT is a file of lines 'type TEXT', 'line TEXT', 'key NAME' and 'wait SECONDS';\n"
        "'-' reads it from standard input.\n",
        stderr);
}

}  // namespace

int main(int argc, char** argv) {
    zaldor::ReplayOptions options;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own index, so the option's value is not read again as an argument.
        // Whatever follows is taken, even if it starts with a dash.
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
            std::fprintf(stderr, "zaldor-replay: unknown option %s\n", arg.c_str());
            usage();
            return 2;
        } else if (scriptPath.empty()) scriptPath = arg;
        else { usage(); return 2; }
    }
    if (scriptPath.empty()) {
        usage();
        return 2;
    }

    std::string script;
    if (scriptPath == "-") {
        std::ostringstream in;
        in << std::cin.rdbuf();
        script = in.str();
    } else {
        // Binary mode leaves line ends untouched; parseScript drops a carriage return itself.
        std::ifstream file(scriptPath, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "zaldor-replay: cannot read %s\n", scriptPath.c_str());
            return 2;
        }
        std::ostringstream in;
        in << file.rdbuf();
        script = in.str();
    }

    // The whole script is parsed before the replay starts, so a mistake on its last line is
    // reported with status 2 and no key is played.
    std::vector<zaldor::ScriptKey> keys;
    try {
        keys = zaldor::parseScript(script);
    } catch (const zaldor::ScriptError& error) {
        std::fprintf(stderr, "zaldor-replay: %s: %s\n", scriptPath.c_str(), error.what());
        return 2;
    }

    try {
        const zaldor::ReplayResult result = zaldor::runReplay(keys, options);
        // Written by length, so the output may hold zero bytes. The flush puts it out ahead of the
        // error message when both streams go to the same place.
        std::fwrite(result.output.data(), 1, result.output.size(), stdout);
        std::fflush(stdout);
        if (!result.error.empty()) std::fprintf(stderr, "zaldor: %s\n", result.error.c_str());
        // Once the replay has run, its own status becomes the exit code, even when an error text
        // was printed. Status 2 from this function stands for bad usage, an unreadable or invalid
        // script, or an exception thrown by the replay.
        return result.status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zaldor-replay: %s\n", error.what());
        return 2;
    }
}
