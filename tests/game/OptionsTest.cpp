// The command line: every option alone and together, the values, and each kind of
// mistake with the line that names it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Options.h"

namespace zaldor {
namespace {

// Turns argument lists into a CommandLine and checks the action, the options and the error text
// that come back, then the contents of the usage, version and language texts. The larger tests run
// a table through parse, one row for one command line, and compare the result with what the row
// expects. The tests share no variables, so they can run in any order. The arguments are views of
// string literals, which live as long as the program, so no row has to keep its text alive.
CommandLine parse(std::vector<std::string_view> arguments) { return parseCommandLine(arguments); }

TEST(CommandLine, NoArgumentsPlayWithTheDefaults) {
    const CommandLine line = parse({});
    EXPECT_EQ(line.action, CommandAction::Play);
    EXPECT_EQ(line.options, Options{});
    // The comparison with Options{} would hold whatever initial values the struct had, so these
    // three defaults are also pinned by name. Changing one of them in the struct alone fails here.
    EXPECT_EQ(line.options.frontEnd, FrontEndChoice::Automatic);
    EXPECT_EQ(line.options.scale, WindowScale::Fit);
    EXPECT_EQ(line.options.terminalGraphics, TerminalGraphics::Auto);
}

TEST(CommandLine, EachOptionSetsItsField) {
    // A command line and the complete Options it must give. Since the whole struct is compared, an
    // option that also disturbed a field belonging to another one fails its row.
    struct Case {
        std::vector<std::string_view> arguments;
        Options expected;
    };
    // Starts from the defaults and applies the row's change, so a row states just the fields that
    // differ. An empty change means that the result must equal the defaults.
    auto with = [](auto change) {
        Options options;
        change(options);
        return options;
    };
    // Some rows hold rules that are easy to miss. Repeating --window is no conflict with itself.
    // Of two --scale values the later counts: integer and then fit ends at the default, hence the
    // empty change. A value that begins with a dash is accepted after the equals sign, as in
    // --transcript=-x, though not as a separate argument. A closing -- with nothing behind it is
    // allowed.
    const Case cases[] = {
        {{"--window"}, with([](Options& o) { o.frontEnd = FrontEndChoice::Window; })},
        {{"--terminal"}, with([](Options& o) { o.frontEnd = FrontEndChoice::Terminal; })},
        {{"--plain"}, with([](Options& o) { o.frontEnd = FrontEndChoice::Plain; })},
        {{"--plain", "--tunes"}, with([](Options& o) {
             o.frontEnd = FrontEndChoice::Plain;
             o.tunes = true;
         })},
        {{"--window", "--window"}, with([](Options& o) { o.frontEnd = FrontEndChoice::Window; })},
        {{"--fullscreen"}, with([](Options& o) { o.fullscreen = true; })},
        {{"--mute"}, with([](Options& o) { o.mute = true; })},
        {{"--skip-title"}, with([](Options& o) { o.skipTitle = true; })},
        {{"--continue"}, with([](Options& o) { o.continueGame = true; })},
        {{"--transcript=game.txt"}, with([](Options& o) { o.transcript = "game.txt"; })},
        {{"--transcript", "dir/game.txt"}, with([](Options& o) { o.transcript = "dir/game.txt"; })},
        {{"--transcript=-x"}, with([](Options& o) { o.transcript = "-x"; })},
        {{"--scale=integer"}, with([](Options& o) { o.scale = WindowScale::Integer; })},
        {{"--scale", "integer"}, with([](Options& o) { o.scale = WindowScale::Integer; })},
        {{"--scale=integer", "--scale=fit"}, with([](Options&) {})},
        {{"--terminal-graphics=auto"}, with([](Options&) {})},
        {{"--terminal-graphics=symbols"},
         with([](Options& o) { o.terminalGraphics = TerminalGraphics::Symbols; })},
        {{"--terminal-graphics=sixel"},
         with([](Options& o) { o.terminalGraphics = TerminalGraphics::Sixel; })},
        {{"--terminal-graphics", "kitty"},
         with([](Options& o) { o.terminalGraphics = TerminalGraphics::Kitty; })},
        {{"--terminal-graphics=none"},
         with([](Options& o) { o.terminalGraphics = TerminalGraphics::None; })},
        {{"--terminal", "--terminal-graphics=none", "--mute", "--skip-title", "--"},
         with([](Options& o) {
             o.frontEnd = FrontEndChoice::Terminal;
             o.terminalGraphics = TerminalGraphics::None;
             o.mute = true;
             o.skipTitle = true;
         })},
        {{"--fullscreen", "--scale", "integer", "--window"}, with([](Options& o) {
             o.fullscreen = true;
             o.scale = WindowScale::Integer;
             o.frontEnd = FrontEndChoice::Window;
         })},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.arguments);
        // Joins the row's arguments for the failure message, since the loop has no other sign of
        // which row failed. The action check adds the parser's own error, which tells why a
        // command line meant to be valid was refused.
        std::string shown;
        for (std::string_view a : c.arguments) shown += std::string(a) + " ";
        EXPECT_EQ(line.action, CommandAction::Play) << shown << line.error;
        EXPECT_EQ(line.options, c.expected) << shown;
    }
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollows) {
    // Reading goes from left to right and the first help, version or mistake decides. With --mute
    // --help --bogus the unknown option comes after --help and does no harm; with --bogus --help
    // it comes first and the answer is an error. For the same reason --version before --help gives
    // the version.
    const struct {
        std::vector<std::string_view> arguments;
        CommandAction action;
    } cases[] = {
        {{"--help"}, CommandAction::Help},
        {{"-h"}, CommandAction::Help},
        {{"--version"}, CommandAction::Version},
        {{"--mute", "--help", "--bogus"}, CommandAction::Help},
        {{"--version", "--help"}, CommandAction::Version},
        {{"-h", "--scale=wrong"}, CommandAction::Help},
        // What comes before is read first: a mistake there is the answer.
        {{"--bogus", "--help"}, CommandAction::Error},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.arguments).action, c.action) << c.arguments[0];
}

TEST(CommandLine, MistakesNameTheArgumentInOneLine) {
    // The texts are compared in full, so rewording a message means changing its row. An unknown
    // option is named without its value: --bogus=1 gives '--bogus', and --=1 gives '--'. Short
    // options are not bundled (-hv), and long ones are neither shortened (--full) nor matched in
    // another case (--Window). An empty value is a bad value for --scale but a missing file name
    // for --transcript. The front ends that exclude each other are named in the order window,
    // terminal, plain, however they were typed: --plain --window is reported as --window and
    // --plain.
    const struct {
        std::vector<std::string_view> arguments;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"--=1"}, "unknown option '--'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-hv"}, "unknown option '-hv'"},
        {{"--Window"}, "unknown option '--Window'"},
        {{"--full"}, "unknown option '--full'"},
        {{"game.sav"}, "unexpected argument 'game.sav'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--mute"}, "unexpected argument '--mute'"},
        {{"--scale"}, "option --scale needs a value: fit or integer"},
        {{"--scale", "--mute"}, "option --scale needs a value: fit or integer"},
        {{"--scale="}, "bad value '' for --scale: fit or integer"},
        {{"--scale=Integer"}, "bad value 'Integer' for --scale: fit or integer"},
        {{"--scale", "2"}, "bad value '2' for --scale: fit or integer"},
        {{"--terminal-graphics"},
         "option --terminal-graphics needs a value: auto, symbols, sixel, kitty or none"},
        {{"--terminal-graphics=ascii"},
         "bad value 'ascii' for --terminal-graphics: auto, symbols, sixel, kitty or none"},
        {{"--mute=yes"}, "option --mute takes no value"},
        {{"--continue=1"}, "option --continue takes no value"},
        {{"--transcript"}, "option --transcript needs a file name"},
        {{"--transcript="}, "option --transcript needs a file name"},
        {{"--transcript", "--mute"}, "option --transcript needs a file name"},
        {{"--fullscreen="}, "option --fullscreen takes no value"},
        {{"--help=me"}, "option --help takes no value"},
        {{"--window=1"}, "option --window takes no value"},
        {{"--window", "--terminal"}, "options --window and --terminal exclude each other"},
        {{"--terminal", "--mute", "--window"}, "options --window and --terminal exclude each other"},
        {{"--plain", "--window"}, "options --window and --plain exclude each other"},
        {{"--terminal", "--plain"}, "options --terminal and --plain exclude each other"},
        {{"--plain=1"}, "option --plain takes no value"},
        {{"--tunes=on"}, "option --tunes takes no value"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.action, CommandAction::Error) << c.message;
        EXPECT_EQ(line.error, c.message);
        EXPECT_EQ(line.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, UsageNamesEveryOptionAndVersionTheBuild) {
    const std::string usage = usageText();
    // The value placeholders are part of the searched text, so an option that takes a value must
    // be shown with it. The function keys of the game belong to the usage text too.
    for (const char* option : {"--window", "--terminal", "--plain", "--tunes", "--terminal-graphics=MODE", "--fullscreen",
                               "--scale=MODE", "--mute", "--skip-title", "--continue",
                               "--transcript=FILE", "F2 saves", "F3 restores", "F4 undoes", "-h, --help",
                               "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // Walks the text line by line: start is the first character of a line and end its newline,
    // which does not count towards the length. A line from 100 with its newline at 180 has 80
    // characters and just passes. Text behind the last newline would not be measured.
    for (std::size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos;
         start = end + 1)
        EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);

    const std::string_view version = programVersion();
    // An empty version would pass the next check, because a search in an empty text finds no wrong
    // character either. So the test stops here if there is none.
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string_view::npos) << version;
    // The expected text is built from programVersion(), so a new version number needs no change
    // here.
    EXPECT_EQ(versionText(), "Kral Zaldor " + std::string(version) + "\n");
}

// The language by its code: Czech unless asked, each compiled catalogue by its code; a code
// there is none of is named with the codes there are.
TEST(CommandLine, TheLanguageIsOneOfTheProgramsOwn) {
    EXPECT_EQ(parse({}).options.language, "cs");
    EXPECT_EQ(parse({"--language=en"}).options.language, "en");
    EXPECT_EQ(parse({"--language", "en", "--mute"}).options.language, "en");
    EXPECT_EQ(parse({"--language=cs"}).options.language, "cs");
    struct Case {
        std::vector<std::string_view> arguments;
        std::string error;
    };
    // A missing value and an unknown code have different messages, and both list the codes with
    // their names. An empty value after the equals sign counts as an unknown code, not as a
    // missing one. Codes are matched by case, so EN is refused although en exists. Adding a
    // catalogue changes the list in these rows.
    const Case cases[] = {
        {{"--language"}, "option --language needs a value: cs (cestina), en (English)"},
        {{"--language", "--mute"}, "option --language needs a value: cs (cestina), en (English)"},
        {{"--language=de"}, "no language 'de' for --language; there are cs (cestina), en (English)"},
        {{"--language=EN"}, "no language 'EN' for --language; there are cs (cestina), en (English)"},
        {{"--language="}, "no language '' for --language; there are cs (cestina), en (English)"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.action, CommandAction::Error) << c.arguments[0];
        EXPECT_EQ(line.error, c.error);
    }
    EXPECT_NE(usageText().find("--language=CODE"), std::string::npos);
}

}  // namespace
}  // namespace zaldor
