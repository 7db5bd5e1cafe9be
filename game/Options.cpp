#include "game/Options.h"

#include <array>
#include <optional>
#include <utility>

#include "ZaldorVersion.h"

namespace zaldor {

namespace {

template <typename Value>
using Choices = std::array<std::pair<std::string_view, Value>, 2>;

// The values of an option that takes one, as the player types them.
constexpr std::array<std::pair<std::string_view, TerminalGraphics>, 5> graphicsChoices{{
    {"auto", TerminalGraphics::Auto},
    {"symbols", TerminalGraphics::Symbols},
    {"sixel", TerminalGraphics::Sixel},
    {"kitty", TerminalGraphics::Kitty},
    {"none", TerminalGraphics::None},
}};
constexpr Choices<WindowScale> scaleChoices{{
    {"fit", WindowScale::Fit},
    {"integer", WindowScale::Integer},
}};

template <typename List>
std::string listOf(const List& choices) {
    std::string out;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) out += i + 1 == choices.size() ? " or " : ", ";
        out += choices[i].first;
    }
    return out;
}

template <typename List>
auto lookUp(const List& choices, std::string_view value)
    -> std::optional<typename List::value_type::second_type> {
    for (const auto& [name, result] : choices)
        if (name == value) return result;
    return std::nullopt;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

CommandLine failure(std::string message) {
    CommandLine line;
    line.action = CommandAction::Error;
    line.error = std::move(message);
    return line;
}

}  // namespace

std::string_view programVersion() { return buildVersion; }

std::string versionText() { return "Kral Zaldor " + std::string(programVersion()) + "\n"; }

std::string usageText() {
    return "Usage: zaldor [OPTION]...\n"
           "Kral Zaldor: a Czech text adventure for a 16-colour screen, a keyboard and a\n"
           "tone speaker. It plays in a window when a display opens, otherwise in the\n"
           "terminal it was started from.\n"
           "\n"
           "  --window               play in a window\n"
           "  --terminal             play in this terminal\n"
           "  --terminal-graphics=MODE\n"
           "                         how the terminal shows the drawings: auto (the best\n"
           "                         the terminal has), symbols, sixel, kitty or none\n"
           "  --fullscreen           start the window in full screen\n"
           "  --scale=MODE           fit: the picture fills the window's largest 4:3 area\n"
           "                         (the default); integer: a whole multiple of the\n"
           "                         picture, black around it\n"
           "  --mute                 open no sound device\n"
           "  --skip-title           start at the main menu\n"
           "  -h, --help             show this help and end\n"
           "  --version              show the name and version and end\n"
           "\n"
           "In the game: type a command and press Enter; 'help' lists the verbs, 'konec'\n"
           "ends the game. In the window, Alt+Enter or F11 switches to full screen and back.\n"
           "\n"
           "Exit status: 0 when the game ends, 1 when it cannot play here, 2 for a bad\n"
           "option, 130 after Ctrl+C in the command line, 70 after an internal error.\n";
}

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine line;
    Options& options = line.options;
    bool frontEndNamed = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--") {
            if (i + 1 < arguments.size())
                return failure("unexpected argument " + quoted(arguments[i + 1]));
            break;
        }
        if (argument == "-h") {
            line.action = CommandAction::Help;
            return line;
        }
        if (!argument.starts_with("--")) {
            if (argument.starts_with("-") && argument.size() > 1)
                return failure("unknown option " + quoted(argument));
            return failure("unexpected argument " + quoted(argument));
        }

        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) value = argument.substr(equals + 1);

        // An option that takes no value.
        auto flag = [&](bool& target) -> std::optional<CommandLine> {
            if (value) return failure("option " + std::string(name) + " takes no value");
            target = true;
            return std::nullopt;
        };
        // An option with one of a few values, after '=' or as the next argument.
        auto choice = [&](const auto& choices, auto& target) -> std::optional<CommandLine> {
            if (!value) {
                if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("-"))
                    return failure("option " + std::string(name) + " needs a value: " +
                                   listOf(choices));
                value = arguments[++i];
            }
            const auto found = lookUp(choices, *value);
            if (!found)
                return failure("bad value " + quoted(*value) + " for " + std::string(name) +
                               ": " + listOf(choices));
            target = *found;
            return std::nullopt;
        };
        auto frontEnd = [&](FrontEndChoice named) -> std::optional<CommandLine> {
            if (value) return failure("option " + std::string(name) + " takes no value");
            if (frontEndNamed && options.frontEnd != named)
                return failure("options --window and --terminal exclude each other");
            frontEndNamed = true;
            options.frontEnd = named;
            return std::nullopt;
        };

        std::optional<CommandLine> error;
        if (name == "--help" || name == "--version") {
            if (value) return failure("option " + std::string(name) + " takes no value");
            line.action = name == "--help" ? CommandAction::Help : CommandAction::Version;
            return line;
        } else if (name == "--window") {
            error = frontEnd(FrontEndChoice::Window);
        } else if (name == "--terminal") {
            error = frontEnd(FrontEndChoice::Terminal);
        } else if (name == "--terminal-graphics") {
            error = choice(graphicsChoices, options.terminalGraphics);
        } else if (name == "--fullscreen") {
            error = flag(options.fullscreen);
        } else if (name == "--scale") {
            error = choice(scaleChoices, options.scale);
        } else if (name == "--mute") {
            error = flag(options.mute);
        } else if (name == "--skip-title") {
            error = flag(options.skipTitle);
        } else {
            return failure("unknown option " + quoted(name));
        }
        if (error) return *error;
    }
    return line;
}

}  // namespace zaldor
