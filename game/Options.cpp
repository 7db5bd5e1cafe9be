/*
 * Turns the program's arguments into a CommandLine, and writes the usage and version texts. A
 * table maps each long option's name to an effect, and the type held in that effect selects the
 * `take` overload that checks the value and fills in the options. The reader goes through the
 * arguments once, left to right, with one index shared by the main loop and by options that take
 * their value from the next argument. A step either returns a finished answer, which stops the
 * reading, or nothing, which lets it go on.
 */
#include "game/Options.h"

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <variant>

#include "ZaldorVersion.h"
#include "console/Printable.h"
#include "engine/Languages.h"

namespace zaldor {

namespace {

// The values of an option that takes one, as the player types them.
template <typename Value>
using Choices = std::span<const std::pair<std::string_view, Value>>;

// Serves both the lookup and the list in error messages, so a new entry here shows up in both. The
// option table keeps only a span of it, so it has to have static storage and stand before that
// table.
constexpr std::array<std::pair<std::string_view, TerminalGraphics>, 5> graphicsChoices{{
    {"auto", TerminalGraphics::Auto},
    {"symbols", TerminalGraphics::Symbols},
    {"sixel", TerminalGraphics::Sixel},
    {"kitty", TerminalGraphics::Kitty},
    {"none", TerminalGraphics::None},
}};
constexpr std::array<std::pair<std::string_view, WindowScale>, 2> scaleChoices{{
    {"fit", WindowScale::Fit},
    {"integer", WindowScale::Integer},
}};

// An option that sets a field of Options to one of its choices.
template <typename Value>
struct Pick {
    // A pointer to member, so that one `take` template can fill any field of this value type.
    Value Options::*field;
    Choices<Value> choices;
};

// What an option does: answers at once (help, the version), names the front end, sets a
// flag, or picks a value.
// The language: one of the program's languages, named by its code.
struct LanguageCode {};

using Effect = std::variant<CommandAction, FrontEndChoice, bool Options::*, Pick<TerminalGraphics>,
                            Pick<WindowScale>, LanguageCode, std::string Options::*>;

// The type of the second value decides whether an option takes a value: a `bool` member is a plain
// flag, a `std::string` member needs a file name. A new kind of effect needs its own `take`
// overload in Reader, or the visit does not compile. The array size has to grow with the entries.
constexpr std::array<std::pair<std::string_view, Effect>, 14> optionTable{{
    {"--help", CommandAction::Help},
    {"--version", CommandAction::Version},
    {"--window", FrontEndChoice::Window},
    {"--terminal", FrontEndChoice::Terminal},
    {"--plain", FrontEndChoice::Plain},
    {"--tunes", &Options::tunes},
    {"--terminal-graphics", Pick<TerminalGraphics>{&Options::terminalGraphics, graphicsChoices}},
    {"--fullscreen", &Options::fullscreen},
    {"--scale", Pick<WindowScale>{&Options::scale, scaleChoices}},
    {"--mute", &Options::mute},
    {"--skip-title", &Options::skipTitle},
    {"--language", LanguageCode{}},
    {"--continue", &Options::continueGame},
    {"--transcript", &Options::transcript},
}};

// The option that names a front end.
std::string nameOf(FrontEndChoice choice) {
    // The table is searched backwards, from effect to name, so messages spell an option just as
    // the parser accepts it. Automatic has no entry and would give an empty string.
    for (const auto& [name, effect] : optionTable)
        if (const auto* named = std::get_if<FrontEndChoice>(&effect); named && *named == choice) return std::string(name);
    return {};
}

// Joins the names for a message, with "or" before the last: the graphics choices give "auto,
// symbols, sixel, kitty or none", the two scales "fit or integer".
template <typename Value>
std::string listOf(Choices<Value> choices) {
    std::string out;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) out += i + 1 == choices.size() ? " or " : ", ";
        out += choices[i].first;
    }
    return out;
}

// Matches the whole name in exact case, so "Fit" or "int" finds nothing.
template <typename Value>
std::optional<Value> lookUp(Choices<Value> choices, std::string_view value) {
    for (const auto& [name, result] : choices)
        if (name == value) return result;
    return std::nullopt;
}

// An argument as a message shows it: escaped and cut, so that the rest of the message
// follows.
std::string quoted(std::string_view text) { return "'" + printable(text, 60) + "'"; }

// Starts from a fresh CommandLine, so options read before the mistake are not passed on: the
// caller gets the defaults with the error.
CommandLine failure(std::string message) {
    CommandLine line;
    line.action = CommandAction::Error;
    line.error = std::move(message);
    return line;
}

// One long option as typed: `--name` or `--name=value`.
struct LongOption {
    std::string_view name;
    std::optional<std::string_view> value;
};

// Splits at the first '=', so "--transcript=a=b" gives the value "a=b". "--scale=" gives a value
// that is present but empty, which is not the same as no value: it does not make the reader look
// at the next argument. Both parts are views into the argument.
LongOption splitOption(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    LongOption option{argument.substr(0, equals), std::nullopt};
    if (equals != std::string_view::npos) option.value = argument.substr(equals + 1);
    return option;
}

// Reads the arguments in order. Each step gives back the whole answer as soon as it is
// known (help, the version, a mistake, the end of the options), or nothing to read on.
class Reader {
public:
    // Keeps a reference, so the vector must outlive the reader.
    explicit Reader(const std::vector<std::string_view>& arguments) : arguments_(arguments) {}

    CommandLine read() {
        // The index moves on before the step runs, so that `nextValue` and `endOfOptions` see the
        // argument after the current one.
        while (next_ < arguments_.size())
            if (Answer answer = step(arguments_[next_++])) return *std::move(answer);
        // Reached when no step gave an answer; the action is then still Play.
        return line_;
    }

private:
    using Answer = std::optional<CommandLine>;

    Answer step(std::string_view argument) {
        // These two are tested before the table because neither has an entry in it.
        if (argument == "--") return endOfOptions();
        if (argument == "-h") return answered(CommandAction::Help);
        if (!argument.starts_with("--")) {
            // A lone "-" and an empty argument are not treated as options; they are reported as
            // unexpected arguments below.
            if (argument.starts_with("-") && argument.size() > 1)
                return failure("unknown option " + quoted(argument));
            return failure("unexpected argument " + quoted(argument));
        }
        const LongOption option = splitOption(argument);
        // Names must match in full; there are no abbreviations, so "--full" is unknown.
        for (const auto& [name, effect] : optionTable)
            if (name == option.name)
                return std::visit([&](const auto& what) { return take(option, what); }, effect);
        return failure("unknown option " + quoted(option.name));
    }

    Answer endOfOptions() const {
        // The program takes no positional arguments, so whatever follows "--" is a mistake, even a
        // valid option name.
        if (next_ < arguments_.size())
            return failure("unexpected argument " + quoted(arguments_[next_]));
        return line_;
    }

    Answer answered(CommandAction action) const {
        // Later arguments stay unread: "--help --bogus" shows the help, while "--bogus --help" is
        // an error.
        CommandLine line = line_;
        line.action = action;
        return line;
    }

    static Answer takesNoValue(const LongOption& option) {
        return failure("option " + std::string(option.name) + " takes no value");
    }

    Answer take(const LongOption& option, CommandAction action) const {
        if (option.value) return takesNoValue(option);
        return answered(action);
    }

    Answer take(const LongOption& option, FrontEndChoice named) {
        if (option.value) return takesNoValue(option);
        // Naming the same front end twice is accepted. For two different ones, min and max put the
        // names in enum order, so "--plain --window" and "--window --plain" give the same message.
        if (frontEndNamed_ && line_.options.frontEnd != named)
            return failure("options " + nameOf(std::min(named, line_.options.frontEnd)) + " and " +
                           nameOf(std::max(named, line_.options.frontEnd)) + " exclude each other");
        frontEndNamed_ = true;
        line_.options.frontEnd = named;
        return std::nullopt;
    }

    Answer take(const LongOption& option, bool Options::*flag) {
        if (option.value) return takesNoValue(option);
        line_.options.*flag = true;
        return std::nullopt;
    }

    // A file name, after '=' or as the next argument.
    Answer take(const LongOption& option, std::string Options::*field) {
        // `nextValue` is called only when there was no '=', since it would otherwise swallow the
        // following argument.
        const std::optional<std::string_view> value = option.value ? option.value : nextValue();
        // An empty name is refused because an empty field means that no transcript is wanted.
        if (!value || value->empty())
            return failure("option " + std::string(option.name) + " needs a file name");
        line_.options.*field = std::string(*value);
        return std::nullopt;
    }

    // The value after '=' or as the next argument.
    template <typename Value>
    Answer take(const LongOption& option, const Pick<Value>& pick) {
        const std::optional<std::string_view> value = option.value ? option.value : nextValue();
        if (!value)
            return failure("option " + std::string(option.name) + " needs a value: " +
                           listOf(pick.choices));
        const std::optional<Value> found = lookUp(pick.choices, *value);
        if (!found)
            return failure("bad value " + quoted(*value) + " for " + std::string(option.name) +
                           ": " + listOf(pick.choices));
        // A repeated option overwrites the earlier value, so the last one counts.
        line_.options.*pick.field = *found;
        return std::nullopt;
    }

    Answer take(const LongOption& option, LanguageCode) {
        const std::optional<std::string_view> value = option.value ? option.value : nextValue();
        if (!value)
            return failure("option " + std::string(option.name) + " needs a value: " + languageList());
        // Checked here so that an unknown code ends as a command line error that lists the
        // languages there are.
        if (findLanguage(*value) == nullptr)
            return failure("no language " + quoted(*value) + " for " + std::string(option.name) +
                           "; there are " + languageList());
        line_.options.language = std::string(*value);
        return std::nullopt;
    }

    // The next argument, taken as a value unless it looks like an option.
    std::optional<std::string_view> nextValue() {
        // The refused argument is not consumed. A value that begins with '-', such as a file name,
        // can therefore be given only after '='.
        if (next_ >= arguments_.size() || arguments_[next_].starts_with("-")) return std::nullopt;
        return arguments_[next_++];
    }

    const std::vector<std::string_view>& arguments_;
    std::size_t next_ = 0;  // the argument after the one being read
    CommandLine line_;
    // Needed beside the field itself: the field starts as Automatic, which differs from every
    // named choice, so without this flag the first front end option would already count as a
    // conflict.
    bool frontEndNamed_ = false;
};

}  // namespace

std::string_view programVersion() { return buildVersion; }

std::string versionText() { return "Kral Zaldor " + std::string(programVersion()) + "\n"; }

// The option lines are written by hand, apart from the language list, so a change to the option
// table or its choices has to be repeated here.
std::string usageText() {
    return "Usage: zaldor [OPTION]...\n"
           "Kral Zaldor: a Czech text adventure for a 16-colour screen, a keyboard and a\n"
           "tone speaker. It plays in a window when a display opens, otherwise in the\n"
           "terminal it was started from, otherwise (standard input or output a pipe or\n"
           "a file) as plain text.\n"
           "\n"
           "  --window               play in a window\n"
           "  --terminal             play in this terminal\n"
           "  --plain                play as plain text, for a screen reader, a braille\n"
           "                         display or a script: each line read is a command, or\n"
           "                         a key where the game waits for one (its first\n"
           "                         character; an empty line is Enter); what changed on\n"
           "                         the screen is written as lines, then the prompt\n"
           "  --tunes                in plain text, play the tunes and the warning tone\n"
           "                         (silent otherwise, and nothing waits)\n"
           "  --terminal-graphics=MODE\n"
           "                         how the terminal shows the game: sixel or kitty, the\n"
           "                         exact picture as images in that protocol; symbols,\n"
           "                         the text as text and the drawings in block symbols;\n"
           "                         none, the text only; auto (the default) asks the\n"
           "                         terminal and takes kitty, else sixel, else symbols\n"
           "  --fullscreen           start the window in full screen\n"
           "  --scale=MODE           fit: the picture fills the window's largest 4:3 area\n"
           "                         (the default); integer: a whole multiple of the\n"
           "                         picture, black around it\n"
           "  --mute                 open no sound device\n"
           "  --skip-title           start at the main menu\n"
           "  --language=CODE        the language of the game's texts and commands, cs by\n"
           "                         default: " + languageList() + "\n"
           "  --continue             go on with the game at its last command line, as it\n"
           "                         stood when the program ended in any way\n"
           "  --transcript=FILE      append the game to FILE as text, as it is read: each\n"
           "                         room, message and command\n"
           "  -h, --help             show this help and end\n"
           "  --version              show the name and version and end\n"
           "\n"
           "In the game: type a command and press Enter; 'help' lists the verbs, 'konec'\n"
           "('end' in English) ends the game. In the window, Alt+Enter or F11 switches to\n"
           "full screen and back. At the command line and in the main menu, F2 saves the\n"
           "game, F3 restores the saved game and F4 undoes the last command (also a death,\n"
           "from the menu). The games are kept in $XDG_STATE_HOME/zaldor (by default\n"
           "~/.local/state/zaldor).\n"
           "\n"
           "Exit status: 0 when the game ends, 1 when it cannot play here, 2 for a bad\n"
           "option, 130 after Ctrl+C in the command line (or anywhere in plain text),\n"
           "70 after an internal error.\n";
}

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    // The reader lives only for this call; the result owns its strings and does not depend on the
    // arguments afterwards.
    return Reader(arguments).read();
}

}  // namespace zaldor
