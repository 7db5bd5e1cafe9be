#pragma once
// How a game is kept: as the keys it took since the main menu started it, in the replay
// tool's script format, so that no state of the game has to be written or read. Restoring
// plays those keys again, unseen and unheard, and goes on live from the command line they
// end at; undo plays all but the last command's keys; after every command the keys go to
// the store, so that a game can be continued after the program ended in any way.

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"

namespace zaldor {

// A store entry that cannot be read or written, or that is not a usable kept game: the
// message (what()) says which and why in one line, naming the file; `brief` says it in a
// few words for a title. Of an entry read: what it is or has ("is empty", "cannot be read
// (Permission denied)"), after its name; of a write: the whole of it ("the disk is full").
class KeepError : public std::runtime_error {
public:
    KeepError(const std::string& message, std::string brief)
        : std::runtime_error(message), brief_(std::move(brief)) {}
    const std::string& brief() const { return brief_; }

private:
    std::string brief_;
};

// Where kept games live: named entries of text, each replaced whole or not at all.
class GameStore {
public:
    virtual ~GameStore() = default;
    // The entry's text, nothing when there is none; KeepError when it cannot be read or is
    // larger than `limit` bytes.
    virtual std::optional<std::string> read(const std::string& name, std::size_t limit) = 0;
    // Replaces the entry; KeepError when it cannot, and then the old entry is as it was.
    virtual void write(const std::string& name, const std::string& text) = 0;
    virtual void remove(const std::string& name) = 0;
    // The entry as messages name it (a path).
    virtual std::string where(const std::string& name) const = 0;
};

// The entries as files NAME.txt in a folder, made when the first is written. A write goes
// to a new file in the same folder, is synced and renamed over the old one, so that a crash
// or a full disk at any moment leaves the old file whole.
class FileStore : public GameStore {
public:
    explicit FileStore(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> read(const std::string& name, std::size_t limit) override;
    void write(const std::string& name, const std::string& text) override;
    void remove(const std::string& name) override;
    std::string where(const std::string& name) const override;

private:
    std::string folder_;
};

// A kept game at `where` is larger than `limit` bytes.
KeepError tooLarge(const std::string& where, std::size_t limit);

// The folder of the program's kept games: $XDG_STATE_HOME/zaldor when that is an absolute
// path, else $HOME/.local/state/zaldor; nothing when neither can be had.
std::optional<std::string> stateFolder(const char* xdgStateHome, const char* home);

// The names of the two entries: the game the player saved, and the game as it stood at its
// last command line.
inline constexpr const char* savedEntry = "save";
inline constexpr const char* continueEntry = "continue";

// A kept game larger than this is refused unread.
inline constexpr std::size_t maxKeptBytes = std::size_t{1} << 20;

// A kept game: the keys from the main menu on, and the version that kept it.
struct KeptGame {
    std::vector<KeyPress> keys;
    std::string version;
};

// The entry's text: a first line that names the format and the version, a line with the
// length and a check sum of the rest, then the keys as a script, the first (the menu's
// choice of a new game) on a line of its own.
std::string writeKept(const std::vector<KeyPress>& keys);
// The keys of an entry's text; KeepError (saying what is wrong) for anything that is not a
// kept game exactly as written: empty, foreign, from a later format, cut short, changed.
KeptGame readKept(std::string_view text);

// Plays `keys` from the main menu on a console of its own in the language of `catalogue`
// (none: as written): true when they all are taken and the game then waits at a command line.
bool playsOut(const std::vector<KeyPress>& keys, const Catalogue* catalogue = nullptr);

// Thrown where the player asks for a kept game, caught where the program runs the main
// menu, which then plays it (Keeping::replay). Not an error: nothing else catches it.
struct RestoreGame {
    std::vector<KeyPress> keys;
    std::string confirmation;  // said once the game is back
};

class ReplayPlatform;
class Transcript;

// The keeper of the game's keys in a program with a front end: the platform the console
// stands on (the front end's, with the replay in front of it), the watcher of the keys,
// and the keys F2 (save), F3 (restore) and F4 (undo) at the command line and in the menu.
class Keeping : private KeyWatcher {
public:
    Keeping(Platform& frontEnd, GameStore& store);
    ~Keeping() override;
    Keeping(const Keeping&) = delete;
    Keeping& operator=(const Keeping&) = delete;

    // The platform to build the console on; then `watch` that console.
    Platform& platform();
    void watch(Console& console) {
        console_ = &console;
        console.watchKeys(this);
    }
    // Writes the game as the player reads it into `transcript` from now on.
    void transcribe(std::unique_ptr<Transcript> transcript);

    // The menu starts a game, and the game has ended by a death or the victory.
    void gameBegins();
    void gameEnds();
    // A key of the main menu: true when it was F2, F3 or F4 (which may throw RestoreGame).
    bool menuKey(KeyPress key);
    // The game to continue from the store, checked; nothing (and a notice) when there is
    // none or it is not usable.
    std::optional<std::vector<KeyPress>> continued();
    // Plays `keys` from the main menu, which the caller then runs; `confirmation` is said
    // when the game is live again.
    void replay(const std::vector<KeyPress>& keys, const std::string& confirmation);

    // What could not be done, one message a line, for standard error after the game.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void lineBegins() override;
    bool takesLineKey(KeyPress key) override;
    void taken(KeyPress key, bool line) override;

    std::vector<KeyPress> keysUpTo(std::size_t mark) const;
    void save(const std::vector<KeyPress>& keys);
    void restore();
    void undo(std::size_t mark);
    std::optional<std::vector<KeyPress>> load(const char* entry, const char* what);
    void keepForContinue();
    void confirm(const std::string& text);
    void problem(const std::string& shown, const std::string& full);

    GameStore& store_;
    std::unique_ptr<ReplayPlatform> replay_;
    bool inGame_ = false;
    std::vector<KeyPress> taken_;     // since the game began
    std::vector<std::size_t> marks_;  // taken_'s size as each command line began
    std::vector<KeyPress> lastGame_;  // the ended game's keys to its last command line
    std::vector<std::string> problems_;
    bool continueFailed_ = false;
    Console* console_ = nullptr;
    std::unique_ptr<Transcript> transcript_;
    bool freshLine_ = false;  // a command line began and has not yet waited
    bool noticeShown_ = false;  // the front end says something of the keeping's
};

}  // namespace zaldor
