// zaldor-read-each: the screen as the shared reader reads it (console/ScreenText) before each key
// of a replay script, as the web page's live region should hold it at the same wait.
//
//   zaldor-read-each SCRIPT   prints "--- key N" and the screen's lines before each key N
//
// The shell runs as /bin/sh for the same screens everywhere; the status is the replay's.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "apps/replay/Replay.h"
#include "console/ScreenText.h"

int main(int argc, char** argv) {
    using namespace zaldor;
    if (argc != 2) {
        std::fputs("usage: zaldor-read-each SCRIPT\n", stderr);
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ReplayOptions options;
        options.keepSound = false;
        options.print = [](std::string_view) {};
        options.beforeKey = [](std::size_t index, const ScreenModel& screen) {
            std::printf("--- key %zu\n%s", index + 1, joinLines(readScreenText(screen)).c_str());
        };
        const ReplayResult result = runReplay(std::string_view(script), options);
        std::printf("--- end\n");
        return result.status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zaldor-read-each: %s\n", error.what());
        return 2;
    }
}
