#pragma once
// The program's command line: what the player asked for, or why the arguments cannot be
// taken. Pure: nothing here opens, prints or ends anything.

#include <string>
#include <string_view>
#include <vector>

namespace zaldor {

// Which front end plays: the window when a display opens, else the terminal when standard
// input and output are one, else plain text; or one of them by name.
enum class FrontEndChoice { Automatic, Window, Terminal, Plain };

// How the terminal front end shows the drawings (text cells are always text).
enum class TerminalGraphics { Auto, Symbols, Sixel, Kitty, None };

// How the window fills itself: the largest 4:3 rectangle, or the largest whole multiple
// of the mode's size that keeps 4:3 within the window.
enum class WindowScale { Fit, Integer };

struct Options {
    FrontEndChoice frontEnd = FrontEndChoice::Automatic;
    TerminalGraphics terminalGraphics = TerminalGraphics::Auto;
    bool fullscreen = false;
    WindowScale scale = WindowScale::Fit;
    bool mute = false;       // no sound device is opened
    bool skipTitle = false;  // straight to the main menu
    bool tunes = false;      // plain text plays the tunes and the warning tone too
    std::string language = "cs";  // the code of the language the game plays in
    bool continueGame = false;  // the kept game's last command line
    std::string transcript;     // the file the game is appended to as text; empty: none
    bool operator==(const Options&) const = default;
};

// What the command line asks the program to do.
enum class CommandAction { Play, Help, Version, Error };

struct CommandLine {
    CommandAction action = CommandAction::Play;
    Options options;
    std::string error;  // for Error: one line naming the argument at fault
};

// Reads the arguments after the program's name. Options are long (`--name` or
// `--name=value`; an option with a value also takes it as the next argument), `-h` the
// only short one; `--` ends the options. `--help` and `--version` win over the rest, as
// soon as they are read.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The usage text for standard output, every option with a line of its own.
std::string usageText();

// "Kral Zaldor" and the version, one line.
std::string versionText();

// The edition's version, as the build sets it.
std::string_view programVersion();

}  // namespace zaldor
