/*
 * Keeps a game as the list of keys that played it, and brings it back by playing them again.
 * Keeping records the keys taken and marks where each command line begins; saving, undoing and
 * continuing all cut the list at a mark. ReplayPlatform stands between the console and the front
 * end: it feeds a list to the waits, silently, and goes live when the list runs out. FileStore
 * holds the text of each entry, whose check line covers the keys. A loaded list is first tried on
 * a console of its own, and only then handed back.
 */
#include "game/Keeping.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "console/Printable.h"
#include "console/WriteAll.h"
#include "engine/GameState.h"
#include "game/Menu.h"
#include "game/Options.h"
#include "game/Script.h"
#include "game/Transcript.h"

namespace zaldor {

namespace {

// --- The files -------------------------------------------------------------------------

std::string reason() { return std::strerror(errno); }

// A read that failed: the file's path, the system's reason.
KeepError cannotRead(const std::string& path) {
    // Taken before the messages are built, because building them may change errno.
    const std::string why = reason();
    return KeepError("cannot read " + path + ": " + why, "cannot be read (" + why + ")");
}

// A write that failed, in the folder or of the file.
KeepError cannotWrite(const std::string& what, const std::string& path) {
    const bool full = errno == ENOSPC || errno == EDQUOT;
    const std::string why = reason();
    return KeepError("cannot write " + path + ": " + why,
                     (full ? std::string("the disk is full") : what + " cannot be written") + " (" + why + ")");
}

// Makes `path` and the folders above it, private to the user.
void makeFolders(const std::string& path) {
    // Each pass makes one folder more: /home/a/.local gives /home, /home/a, then the whole path,
    // where no slash is left and the loop returns. The search starts at 1 so that the leading
    // slash does not give an empty name.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            const std::string why = reason();
            throw KeepError("cannot make the folder " + part + ": " + why, "the folder cannot be made (" + why + ")");
        }
        if (slash == std::string::npos) return;
    }
}

// --- The format ------------------------------------------------------------------------

constexpr std::string_view magic = "# zaldor-kept-game ";
constexpr int format = 1;
constexpr std::string_view checkLine = "# check ";

std::uint32_t checkSum(std::string_view text) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string hex(std::uint32_t value) {
    char out[9];
    std::snprintf(out, sizeof out, "%08x", value);
    return out;
}

// The first line of `text` and what follows it.
std::pair<std::string_view, std::string_view> firstLine(std::string_view text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return {text, {}};
    return {text.substr(0, end), text.substr(end + 1)};
}

// What is wrong with an entry's text, after its name.
KeepError unusable(const std::string& what) { return KeepError(what, what); }

bool isFunctionKey(KeyPress key, int number) {
    return key == KeyPress::extended(scan::functionKey(number, false, false, false));
}

}  // namespace

KeepError tooLarge(const std::string& where, std::size_t limit) {
    // The shift divides by 1048576 and rounds down: a limit of 4194304 is shown as 4 MiB.
    const std::string size = "more than " + std::to_string(limit >> 20) + " MiB";
    return KeepError(where + " is too large for a saved game (" + size + ")", "is too large (" + size + ")");
}

// --- FileStore -------------------------------------------------------------------------

std::optional<std::string> stateFolder(const char* xdgStateHome, const char* home) {
    // A relative path in the variable is to be ignored, as the base directory rules say.
    if (xdgStateHome && xdgStateHome[0] == '/') return std::string(xdgStateHome) + "/zaldor";
    if (home && home[0] == '/') return std::string(home) + "/.local/state/zaldor";
    return std::nullopt;
}

// Without a folder the result is a text for messages and no path, so read, write and remove look
// at folder_ before they use it.
std::string FileStore::where(const std::string& name) const {
    return folder_.empty() ? name + " (no folder: neither XDG_STATE_HOME nor HOME is set)" : folder_ + "/" + name + ".txt";
}

std::optional<std::string> FileStore::read(const std::string& name, std::size_t limit) {
    if (folder_.empty()) return std::nullopt;
    const std::string path = where(name);
    // Not blocking on a named pipe or a device put in the file's place; such a thing is
    // refused as not a file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw cannotRead(path);
    }
    // Closes the file on every way out, the throws among them. A message made from errno is
    // complete before this runs.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw cannotRead(path);
    if (!S_ISREG(info.st_mode)) throw KeepError(path + " is not a file", "is not a file");
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw cannotRead(path);
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        // Tested after each piece, so the text passes the limit by at most one buffer, 65536
        // bytes, before the throw; exactly limit bytes are accepted.
        if (text.size() > limit)
            throw tooLarge(path, limit);
    }
}

// Writes a temporary file beside the entry, forces it to the disk and renames it over the entry.
// Up to the rename the older entry is untouched, so a failure on the way loses nothing of it.
void FileStore::write(const std::string& name, const std::string& text) {
    if (folder_.empty())
        throw KeepError("there is no folder to keep games in: neither XDG_STATE_HOME nor HOME is set",
                        "there is no folder (no XDG_STATE_HOME, no HOME)");
    makeFolders(folder_);
    const std::string path = where(name);
    // In the same folder, because rename does not work across file systems. mkstemp replaces the
    // six X in place, so the string then holds the real name.
    std::string temporary = folder_ + "/." + name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw cannotWrite("the folder", folder_);
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // Saved here because close may overwrite errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        errno = written ? errno : writeError;
        throw cannotWrite("the file", path);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        errno = renameError;
        throw cannotWrite("the file", path);
    }
    // The rename itself lasts once the folder is on the disk.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void FileStore::remove(const std::string& name) {
    if (!folder_.empty()) ::unlink(where(name).c_str());
}

// --- The format ------------------------------------------------------------------------

std::string writeKept(const std::vector<KeyPress>& keys) {
    std::string body =
        "# The keys from the main menu on: 'zaldor-replay --skip-title FILE' plays them.\n"
        "# A change by hand makes the check below fail, and the game is not restored.\n";
    // The menu's key on a line of its own, before the game's.
    const auto split = keys.begin() + (keys.empty() ? 0 : 1);
    if (!writeScript({keys.begin(), split}, body) || !writeScript({split, keys.end()}, body))
        throw KeepError("a key of the game has no name in a script", "a key has no name in a script");
    // For a body of 120 bytes the second line is '# check 120 ' and eight hex digits. The first
    // line lies outside the check.
    return std::string(magic) + std::to_string(format) + " " + std::string(programVersion()) + "\n" +
           std::string(checkLine) + std::to_string(body.size()) + " " + hex(checkSum(body)) + "\n" + body;
}

// The tests go from the outside in, so that the message fits the cause: the kind of file, its
// format, its check line, the length, the sum, and last the keys.
KeptGame readKept(std::string_view text) {
    if (text.empty()) throw unusable("is empty");
    const auto [first, afterFirst] = firstLine(text);
    if (!first.starts_with(magic)) throw unusable("is not a game saved by Kral Zaldor");
    const std::string_view label = first.substr(magic.size());
    // The label '1 2.5' splits into format 1 and version 2.5. With no blank the whole label is the
    // format and the version stays empty.
    const std::size_t blank = label.find(' ');
    const std::string_view formatText = label.substr(0, blank);
    if (formatText != std::to_string(format))
        throw unusable("is in another format (" + printable(formatText, 20) + "), which this version cannot read");
    KeptGame kept;
    kept.version = blank == std::string_view::npos ? "" : std::string(label.substr(blank + 1));

    const auto [check, body] = firstLine(afterFirst);
    unsigned long length = 0;
    unsigned int sum = 0;
    char end = 0;
    const std::string checkText(check);
    // Exactly 2 means that a length and a sum were read and nothing follows; a further character
    // would fill end and give 3.
    if (!check.starts_with(checkLine) ||
        std::sscanf(checkText.c_str() + checkLine.size(), "%lu %8x%c", &length, &sum, &end) != 2)
        throw unusable("is damaged: its check line is missing");
    if (body.size() < length)
        throw unusable("is cut short (" + std::to_string(body.size()) + " of " + std::to_string(length) +
                       " bytes)");
    if (body.size() > length || checkSum(body) != sum)
        throw unusable("was changed by hand: its check does not match");
    try {
        for (const ScriptKey& key : parseScript(body)) {
            // Only key.key is kept, so a modifier or a wait would otherwise be lost without a
            // word.
            if (key.modifier || key.waitBefore > 0) throw unusable("is damaged: it holds a wait");
            kept.keys.push_back(key.key);
        }
    } catch (const ScriptError& error) {
        throw unusable(std::string("is damaged: ") + error.what());
    }
    return kept;
}

// --- The replay ------------------------------------------------------------------------

namespace {

// The end of a replay that has no front end to go on in: the keys ran out at a wait.
struct ReplayOut {
    WaitKind kind;
};

}  // namespace

// The platform of a kept game's replay: while keys are left, each wait without a time limit
// takes the next, a wait with one passes on a clock of its own, and nothing is shown or
// heard; then the front end (if there is one) goes on live from there.
class ReplayPlatform : public Platform {
public:
    // frontEnd is not owned and must outlive this object. With null, start must come before the
    // game runs, since the live branches use front_ without testing it.
    explicit ReplayPlatform(Platform* frontEnd) : front_(frontEnd) {}

    void start(std::vector<KeyPress> inputs, std::function<void()> live) {
        keys_ = std::move(inputs);
        next_ = 0;
        live_ = std::move(live);
        if (front_) {
            front_->stopMusic();
            // The replay's clock sets out from the front end's time, and from there only deadlines
            // move it.
            clock_ = front_->now();
        }
        replaying_ = true;
        keys().clear();  // a key typed before the restore belongs to the game left behind
    }
    bool replaying() const { return replaying_; }
    // Called at every wait for the player (one without a time limit) while live.
    void onWait(std::function<void(const ScreenModel&, WaitKind)> callback) { onWait_ = std::move(callback); }

    void present(bool waiting) override {
        if (!replaying_) front_->present(waiting);
    }
    // With a deadline a replayed wait is over at once; without one it takes the next key. With no
    // key left the replay ends inside this very wait, which then goes on live.
    void waitForInput(WaitKind kind, std::optional<Nanos> deadline) override {
        if (replaying_) {
            if (deadline) {
                // Moves forward only: at 500 a deadline of 800 gives 800, one of 300 leaves 500.
                clock_ = std::max(clock_, *deadline);
                return;
            }
            if (next_ < keys_.size()) {
                keys().push(keys_[next_++]);
                return;
            }
            replaying_ = false;
            if (!front_) throw ReplayOut{kind};
            if (live_) live_();
            front_->present(true);
        }
        if (!deadline && onWait_) onWait_(screen(), kind);
        front_->waitForInput(kind, deadline);
    }
    Nanos now() override { return replaying_ || !front_ ? clock_ : front_->now(); }
    TimeOfDay timeOfDay() override { return front_ ? front_->timeOfDay() : TimeOfDay{}; }
    // In a replay the music is dropped, so that none of it is left over when the front end takes
    // over.
    void startMusic() override {
        if (replaying_)
            music().clear();
        else
            front_->startMusic();
    }
    void waitForMusic() override {
        if (replaying_)
            music().clear();
        else
            front_->waitForMusic();
    }
    void stopMusic() override {
        if (replaying_)
            music().clear();
        else
            front_->stopMusic();
    }
    void beep() override {
        if (!replaying_) front_->beep();
    }
    // The command interpreter changes nothing in the game, and its keys are its own.
    void runShell(ScreenModel& screen) override {
        if (!replaying_) front_->runShell(screen);
    }
    void shutdown() override {
        if (front_) front_->shutdown();
    }
    void notice(const std::string& text, bool problem) override {
        if (front_) front_->notice(text, problem);
    }

private:
    void attached() override {
        if (front_) front_->attach(screen(), keys(), music());
    }
    void detaching() override {
        if (front_) front_->detach();
    }

    Platform* front_;
    std::vector<KeyPress> keys_;
    std::size_t next_ = 0;
    bool replaying_ = false;
    Nanos clock_ = 0;
    std::function<void()> live_;
    std::function<void(const ScreenModel&, WaitKind)> onWait_;
};

namespace {

// Whether a replay ends at a command line with nothing typed in it.
class PromptWatch : public KeyWatcher {
public:
    // True from the start of a line until a key is taken, so keys that stop in the middle of a
    // command leave it false.
    bool atPrompt = false;
    void lineBegins() override { atPrompt = true; }
    bool takesLineKey(KeyPress) override { return false; }
    void taken(KeyPress, bool) override { atPrompt = false; }
};

}  // namespace

// Plays the keys on a console and a state of its own, so the running game is not touched.
bool playsOut(const std::vector<KeyPress>& keys, const Catalogue* catalogue) {
    ReplayPlatform replay(nullptr);
    Console console(replay);
    console.setCatalogue(catalogue);
    PromptWatch watch;
    console.watchKeys(&watch);
    GameState state;
    replay.start(keys, {});
    try {
        runMainMenu(console, state, nullptr);
    } catch (const ReplayOut& out) {
        // Both are needed: a wait of another kind, or a line half typed, is no place to go on
        // from.
        return out.kind == WaitKind::Line && watch.atPrompt;
    } catch (const ProgramExit&) {
    } catch (const std::exception&) {
    }
    return false;
}

// --- Keeping ---------------------------------------------------------------------------

namespace {

// Put before the others by keysUpTo, because taken_ is emptied when the game begins and does not
// hold the menu's key.
const KeyPress menuNewGame = KeyPress::character('s');

// "1 command", "12 commands": the command lines that the keys end.
std::string commandsIn(const std::vector<KeyPress>& keys) {
    const auto n = std::count(keys.begin(), keys.end(), KeyPress::character(keys::Enter));
    return std::to_string(n) + (n == 1 ? " command" : " commands");
}

}  // namespace

Keeping::Keeping(Platform& frontEnd, GameStore& store)
    : store_(store), replay_(std::make_unique<ReplayPlatform>(&frontEnd)) {}

Keeping::~Keeping() = default;

Platform& Keeping::platform() { return *replay_; }

// mark counts the keys taken before a command line and must not exceed taken_.size(). A mark of 5
// gives six keys: the menu's and the first five.
std::vector<KeyPress> Keeping::keysUpTo(std::size_t mark) const {
    std::vector<KeyPress> keys{menuNewGame};
    keys.insert(keys.end(), taken_.begin(), taken_.begin() + static_cast<std::ptrdiff_t>(mark));
    return keys;
}

// A replay comes through here as well, so both lists are built anew from the keys it plays.
void Keeping::gameBegins() {
    inGame_ = true;
    taken_.clear();
    marks_.clear();
}

void Keeping::gameEnds() {
    inGame_ = false;
    // Cut where the last command line began, so the command that ended the game is left out and
    // the menu can save or undo from there.
    lastGame_ = marks_.empty() ? std::vector<KeyPress>{} : keysUpTo(marks_.back());
    // After a death or the victory there is nothing to go on with.
    store_.remove(continueEntry);
}

void Keeping::transcribe(std::unique_ptr<Transcript> transcript) {
    transcript_ = std::move(transcript);
    // Runs only at live waits, so a replay is not transcribed a second time.
    replay_->onWait([this](const ScreenModel& screen, WaitKind kind) {
        transcript_->waiting(screen, kind, freshLine_);
        freshLine_ = false;
        if (auto failure = transcript_->takeFailure()) problem("The transcript is no longer written", *failure);
    });
}

void Keeping::lineBegins() {
    freshLine_ = true;
    if (!inGame_) return;
    // A mark is the number of keys taken before the line: after lines of 5 and 4 keys, marks_ is
    // 0, 5, 9.
    marks_.push_back(taken_.size());
    // A replay would write the entry again for each old command; the callback set in replay()
    // writes it once at the end.
    if (!replay_->replaying()) keepForContinue();
}

void Keeping::taken(KeyPress key, bool line) {
    if (line && key == KeyPress::character(keys::Enter) && !replay_->replaying()) {
        if (transcript_ && console_) transcript_->commandEntered(console_->screen());
        // What was said stands until the next command.
        if (noticeShown_) replay_->notice("", false);
        noticeShown_ = false;
    }
    if (!inGame_) return;
    // A key without a name in a script does nothing at a command line: it is left out.
    if (line && key.isExtended()) {
        std::string name;
        // writeScript serves as a test and its text is dropped. One such key in the list would
        // make writeKept refuse the whole game.
        if (!writeScript({key}, name)) return;
    }
    taken_.push_back(key);
}

bool Keeping::takesLineKey(KeyPress key) {
    if (!inGame_ || replay_->replaying()) return false;
    if (isFunctionKey(key, 2)) {
        // The last mark leaves out what is typed so far in this line, so the saved game ends at an
        // empty prompt, as playsOut demands.
        save(keysUpTo(marks_.back()));
    } else if (isFunctionKey(key, 3)) {
        restore();
    } else if (isFunctionKey(key, 4)) {
        // The last mark is the current line and the one before it the last command: with 0, 5, 9
        // the undo goes back to 5.
        if (marks_.size() < 2) {
            confirm("Nothing to undo: this is the game's first command");
        } else {
            undo(marks_[marks_.size() - 2]);
        }
    } else {
        return false;
    }
    return true;
}

bool Keeping::menuKey(KeyPress key) {
    if (isFunctionKey(key, 2)) {
        if (lastGame_.empty())
            confirm("Nothing to save: no game was played");
        else
            save(lastGame_);
    } else if (isFunctionKey(key, 3)) {
        restore();
    } else if (isFunctionKey(key, 4)) {
        // gameEnds has already cut lastGame_ before the last command, so the whole of it is
        // replayed here.
        if (lastGame_.empty())
            confirm("Nothing to undo: no game was played");
        else
            throw RestoreGame{lastGame_, "Undone: back before the last command"};
    } else {
        return false;
    }
    return true;
}

void Keeping::save(const std::vector<KeyPress>& keys) {
    try {
        store_.write(savedEntry, writeKept(keys));
        confirm("Saved after " + commandsIn(keys));
    } catch (const KeepError& error) {
        problem("Not saved: " + error.brief(),
                std::string("not saved: ") + error.what() + "; the saved game before is kept");
    }
}

std::optional<std::vector<KeyPress>> Keeping::load(const char* entry, const char* what) {
    const std::string path = store_.where(entry);
    const std::string game = entry == std::string(savedEntry) ? "the saved game " : "the game to continue ";
    auto refuse = [&](const std::string& brief, const std::string& full) {
        problem(std::string("Not ") + what + ": " + game + brief, std::string("not ") + what + ": " + full);
        return std::nullopt;
    };
    std::optional<std::string> text;
    try {
        text = store_.read(entry, maxKeptBytes);
    } catch (const KeepError& error) {
        return refuse(error.brief(), error.what());
    }
    // Cuts 'the ' and the last blank: from the 15 characters of 'the saved game ', substr(4, 10)
    // leaves 'saved game'.
    if (!text) return refuse("is not there", "there is no " + game.substr(4, game.size() - 5) + " (" + path + ")");
    KeptGame kept;
    try {
        kept = readKept(*text);
    } catch (const KeepError& error) {
        return refuse(error.brief(), path + " " + error.what());
    }
    // Tried before anything is given up, so a list that does not play out never replaces the
    // running game.
    if (!playsOut(kept.keys, console_ ? console_->catalogue() : nullptr)) {
        // The version only chooses the words; a game from another version that plays out is
        // accepted.
        const std::string why = kept.version != programVersion()
                                    ? "comes from version " + printable(kept.version, 20) +
                                          " and does not play out in this one"
                                    : "does not play out to a command line";
        return refuse(why, path + " " + why);
    }
    return kept.keys;
}

void Keeping::restore() {
    // When it cannot, nothing changes: the game goes on where it was.
    if (auto keys = load(savedEntry, "restored")) {
        // Built before the keys are moved into the exception, since a moved vector may be empty.
        const std::string confirmation = "Restored after " + commandsIn(*keys);
        throw RestoreGame{*std::move(keys), confirmation};
    }
}

void Keeping::undo(std::size_t mark) { throw RestoreGame{keysUpTo(mark), "Undone: back before the last command"}; }

std::optional<std::vector<KeyPress>> Keeping::continued() { return load(continueEntry, "continued"); }

void Keeping::replay(const std::vector<KeyPress>& keys, const std::string& confirmation) {
    inGame_ = false;  // until the replay's menu starts the game
    // Runs at the wait where the keys run out, after this call has returned, so the confirmation
    // is captured by value. keepForContinue catches up on the write that lineBegins left out.
    replay_->start(keys, [this, confirmation] {
        keepForContinue();
        if (!confirmation.empty()) confirm(confirmation);
    });
}

void Keeping::keepForContinue() {
    if (!inGame_ || marks_.empty()) return;
    try {
        store_.write(continueEntry, writeKept(keysUpTo(marks_.back())));
    } catch (const KeepError& error) {
        // Said once: a folder that cannot be written stays so for every command.
        if (!continueFailed_)
            problem("Not kept for --continue: " + error.brief(),
                    std::string("the game is not kept for --continue: ") + error.what());
        // Later commands still try to write; only the message is held back.
        continueFailed_ = true;
    }
}

void Keeping::confirm(const std::string& text) {
    replay_->notice(text, false);
    // Tells taken to clear the notice at the player's next Enter at a command line.
    noticeShown_ = true;
    if (transcript_) transcript_->note(text);
}

void Keeping::problem(const std::string& shown, const std::string& full) {
    replay_->notice(shown, true);
    noticeShown_ = true;
    if (transcript_) transcript_->note(shown);
    // The full text is gathered here; the screen and the transcript get the short one.
    problems_.push_back(full);
}

}  // namespace zaldor
