// The program's entry: reads the command line, chooses the front end that plays, and
// runs the game on it.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/Printable.h"
#include "console/StandardOutput.h"
#include "game/Keeping.h"
#include "game/Options.h"
#include "game/Program.h"
#include "game/Transcript.h"
#include "platforms/plain/PlainPlatform.h"
// The front ends that the build has (its options ZALDOR_WITH_WINDOW, ZALDOR_WITH_TERMINAL).
#if ZALDOR_WITH_WINDOW
#include "game/GameIcon.h"
#include "platforms/window/SdlPlatform.h"
#endif
#if ZALDOR_WITH_TERMINAL
#include "platforms/terminal/LoadedLibrary.h"
#include "platforms/terminal/TerminalPlatform.h"
#include "platforms/terminal/TerminalSession.h"
#endif

namespace {

using namespace zaldor;

// No front end can play here; the message says why.
class CannotPlay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

#if ZALDOR_WITH_WINDOW
std::unique_ptr<Platform> openWindow(const Options& options) {
    WindowSettings settings;
    settings.fullscreen = options.fullscreen;
    settings.wholeMultiples = options.scale == WindowScale::Integer;
    settings.mute = options.mute;
    settings.icon = WindowIcon{gameIconSize, gameIconRgba};
    try {
        return std::make_unique<SdlPlatform>(settings);
    } catch (const NoDisplay& error) {
        throw CannotPlay(error.what());
    }
}
#else
std::unique_ptr<Platform> openWindow(const Options&) {
    throw CannotPlay("the window was not built into this program");
}
#endif

#if ZALDOR_WITH_TERMINAL
std::unique_ptr<Platform> openTerminal(const Options& options) {
    TerminalSettings settings;
    switch (options.terminalGraphics) {
        case TerminalGraphics::Auto: settings.graphics = GraphicsRequest::Auto; break;
        case TerminalGraphics::Symbols: settings.graphics = GraphicsRequest::Symbols; break;
        case TerminalGraphics::Sixel: settings.graphics = GraphicsRequest::Sixel; break;
        case TerminalGraphics::Kitty: settings.graphics = GraphicsRequest::Kitty; break;
        case TerminalGraphics::None: settings.graphics = GraphicsRequest::None; break;
    }
    settings.mute = options.mute;
    try {
        return std::make_unique<TerminalPlatform>(settings);
    } catch (const NoTerminal& error) {
        throw CannotPlay(error.what());
    } catch (const LibraryMissing& error) {
        throw CannotPlay(std::string("cannot play in the terminal: ") + error.what());
    }
}

// Why the terminal cannot play here; empty when it can.
std::string whyNoTerminal() {
    return TerminalPlatform::available() ? "" : "standard input and output are not a terminal to play in";
}
#else
constexpr const char* terminalNotBuilt = "the terminal was not built into this program";
std::unique_ptr<Platform> openTerminal(const Options&) { throw CannotPlay(terminalNotBuilt); }
std::string whyNoTerminal() { return terminalNotBuilt; }
#endif

std::unique_ptr<Platform> openPlain(const Options& options) {
    PlainSettings settings;
    settings.tunes = options.tunes && !options.mute;
    return std::make_unique<PlainPlatform>(settings);
}

// The one place where the front end is chosen: the one the options name, otherwise the
// window when a display opens, else the terminal when standard input and output are one,
// else plain text (a pipe, a file: a script or a reader that is no terminal).
std::unique_ptr<Platform> openFrontEnd(const Options& options) {
    switch (options.frontEnd) {
        case FrontEndChoice::Window:
            return openWindow(options);
        case FrontEndChoice::Terminal:
            return openTerminal(options);
        case FrontEndChoice::Plain:
            return openPlain(options);
        case FrontEndChoice::Automatic:
            break;
    }
    try {
        return openWindow(options);
    } catch (const CannotPlay&) {
        if (!whyNoTerminal().empty()) return openPlain(options);
        return openTerminal(options);
    }
}

void say(const std::string& message) { printMessage("zaldor", message); }

// An answer on standard output: status 0 when all of it went out, else 1 after saying why
// (a full disk, a closed output), as for any other place where the game cannot play.
int answer(const std::string& text) {
    StandardOutput output;
    if (output.held()) output.write(text);
    if (const std::optional<std::string> why = output.finish()) {
        say("cannot write the output: " + *why);
        return 1;
    }
    return 0;
}

// Help, the version and a mistake in the arguments are answered without playing: the
// status to end with, or nothing when the command line asks for a game.
std::optional<int> answerWithoutPlaying(const CommandLine& command) {
    switch (command.action) {
        case CommandAction::Help:
            return answer(usageText());
        case CommandAction::Version:
            return answer(versionText());
        case CommandAction::Error:
            say(command.error + " (see 'zaldor --help')");
            return 2;
        case CommandAction::Play:
            break;
    }
    return std::nullopt;
}

int play(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine command = parseCommandLine(arguments);
    if (const std::optional<int> status = answerWithoutPlaying(command)) return *status;
    const Options& options = command.options;

    std::unique_ptr<Transcript> transcript;
    try {
        if (!options.transcript.empty()) transcript = std::make_unique<Transcript>(options.transcript);
    } catch (const KeepError& error) {
        say(error.what());
        return 1;
    }

    std::unique_ptr<Platform> platform;
    try {
        platform = openFrontEnd(options);
    } catch (const CannotPlay& error) {
        say(error.what());
        return 1;
    }

    FileStore store(stateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")).value_or(""));
    Keeping keeping(*platform, store);
    Console console(keeping.platform());
    keeping.watch(console);
    if (transcript) keeping.transcribe(std::move(transcript));
    const ProgramEnd end = runToEnd([&] {
        runProgram(console, ProgramStart{options.skipTitle, options.language, &keeping, options.continueGame});
    });
    platform->shutdown();
    for (const std::string& problem : keeping.problems()) say(problem);
    if (end.error) say(*end.error);
    return end.status;
}

}  // namespace

int main(int argc, char** argv) {
    return runMain("zaldor", [&] { return play(argc, argv); });
}
