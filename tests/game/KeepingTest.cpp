// The keeping of a game as a player meets it on the headless console: F2 saves, F3 restores,
// F4 undoes (also a death, from the menu), every command line is kept for continuing, and a
// bad kept game or a store that cannot be written changes nothing and says so.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "apps/replay/Replay.h"
#include "engine/Languages.h"
#include "game/Keeping.h"
#include "game/Options.h"
#include "game/Program.h"
#include "game/Transcript.h"
#include "platforms/headless/HeadlessPlatform.h"

namespace zaldor {
namespace {

// The headless console with the notices it was given.
class NoticedPlatform : public HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;
    // Keeps notices and problems in one list, so a test sees their order. An empty text is stored
    // as well; that is how a test can tell that a notice was taken away.
    void notice(const std::string& text, bool problem) override {
        notices.push_back((problem ? "problem: " : "") + text);
    }
    std::vector<std::string> notices;
};

std::vector<ScheduledKey> schedule(std::string_view script) {
    std::vector<ScheduledKey> keys;
    for (const ScriptKey& key : parseScript(script)) keys.push_back({key.key, key.modifier, 0, false});
    return keys;
}

struct Outcome {
    std::string screen;
    std::vector<std::string> notices;
    std::vector<std::string> problems;
    bool waiting = false;  // the keys ran out at a wait: the player closed the front end
    int status = 0;
};

// The program from the main menu (or the title) with a keeper on the store in `folder`.
Outcome play(std::string_view script, const std::string& folder, bool continueGame = false,
             const std::string& transcript = {}, bool title = false) {
    // The locals depend on one another in this order: the keeper uses the front end and the store,
    // and the console uses the keeper's platform.
    NoticedPlatform front(schedule(script));
    FileStore store(folder);
    Keeping keeping(front, store);
    // The console gets the platform that the keeper hands out, not `front` itself. The notices
    // still arrive at `front` and are read from there below.
    Console console(keeping.platform());
    keeping.watch(console);
    if (!transcript.empty()) keeping.transcribe(std::make_unique<Transcript>(transcript));
    Outcome outcome;
    const ProgramEnd end = runToEnd([&] {
        // Running out of keys is caught inside the lambda, so runToEnd sees a normal return and
        // the outcome records a wait instead of a failure.
        try {
            // With `title` false the first field is true, and the run begins at the main menu.
            // "cs" fixes the language, on which the Czech commands in the scripts depend.
            runProgram(console, ProgramStart{!title, "cs", &keeping, continueGame});
        } catch (const InputExhausted&) {
            outcome.waiting = true;
        }
    });
    outcome.status = end.status;
    outcome.screen = screenText(console.screen());
    outcome.notices = front.notices;
    outcome.problems = keeping.problems();
    return outcome;
}

// The screen that the same keys reach without a keeper: the game as it stood.
std::string plainScreen(std::string_view script) {
    // The script may also be the text of a saved file, header lines included; several tests
    // compare a save with the keys it stands for in this way.
    ReplayOptions options;
    options.skipTitle = true;
    options.text = true;
    const ReplayResult result = runReplay(script, options);
    // The header searched for below belongs to a run that stops at a wait, so a script that ends
    // the program cannot be compared here.
    EXPECT_TRUE(result.waiting);
    const std::string header = "--- end: waiting for input\n";
    return result.output.substr(result.output.find(header) + header.size());
}

// A file that is not there reads as an empty string, not as an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    // Replaces what the file held. The temporary stream closes at the end of the statement, so the
    // text is written out before a test goes on.
    std::ofstream(path, std::ios::binary) << text;
}

bool has(const std::vector<std::string>& lines, std::string_view part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Gives each test a temporary root of its own. The store's folder lies below it and is not made
// here, so the first write has to make it.
class KeptGames : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/zaldor-keeping-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        folder_ = root_ + "/zaldor";
    }
    void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }
    std::string saved() const { return folder_ + "/save.txt"; }
    std::string continued() const { return folder_ + "/continue.txt"; }
    // The files in the folder, temporary ones included.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(folder_.c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (entry->d_name[0] != '.' || std::string(entry->d_name).size() > 2)
                    if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                        names.push_back(entry->d_name);
            ::closedir(dir);
        }
        // readdir promises no order; sorting lets tests compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string root_;
    std::string folder_;
};

// The key `s` in the menu starts a game, and one command follows, so a save made here reports
// "after 1 command".
const char* const matches = "type s\nline vez sirky\n";
// The command ends the game, and the two Enters lead through what follows the death back to the
// main menu.
const char* const deathByWindow = "line ote okno\nkey Enter\nkey Enter\n";

TEST_F(KeptGames, RestoreBringsBackTheSavedTurnAfterAWalk) {
    // The save stands at one command and the walk makes it three; F3 has to drop the last two.
    const Outcome run = play(std::string(matches) + "key F2\nline v\nline j\nkey F3\n", folder_);
    EXPECT_EQ(run.screen, plainScreen(matches));
    // Two screens could be equal and both lack the item; this makes sure that the saved command
    // really had its effect.
    EXPECT_NE(run.screen.find("SIRKY"), std::string::npos);
    EXPECT_TRUE(has(run.notices, "Saved after 1 command"));
    EXPECT_TRUE(has(run.notices, "Restored after 1 command"));
    EXPECT_TRUE(run.problems.empty());
    // What was said stands until the next command: the walk after the save takes it away.
    EXPECT_EQ(run.notices, (std::vector<std::string>{"Saved after 1 command", "", "Restored after 1 command"}));
}

TEST_F(KeptGames, TheSavedGameIsAScriptThatTheReplayToolPlaysToTheSameTurn) {
    play(std::string(matches) + "line help\nkey Enter\nkey F2\n", folder_);
    const std::string text = readFile(saved());
    // The newline in front ties the script to the start of a line, straight after the header.
    // Enter at the message box has to be kept too, or the replay would stop at the box.
    EXPECT_NE(text.find("\ntype s\nline vez sirky\nline help\nkey Enter\n"), std::string::npos) << text;
    EXPECT_EQ(plainScreen(text), plainScreen(std::string(matches) + "line help\nkey Enter\n"));
}

TEST_F(KeptGames, PartOfALineTypedBeforeTheSaveIsNotKept) {
    // `type` sends no Enter, so "ote" still stands on the command line at F2. If it were saved,
    // the replayed screen would show it after the prompt.
    play(std::string(matches) + "type ote\nkey F2\n", folder_);
    EXPECT_EQ(plainScreen(readFile(saved())), plainScreen(matches));
}

TEST_F(KeptGames, UndoInTheMenuBringsBackTheTurnBeforeADeath) {
    const Outcome run = play(std::string(matches) + deathByWindow + "key F4\n", folder_);
    EXPECT_EQ(run.screen, plainScreen(matches));
    EXPECT_TRUE(has(run.notices, "Undone"));
}

TEST_F(KeptGames, UndoGoesBackOneCommandAPressToTheStartOfTheGame) {
    // Three commands in all: the matches, then two steps. One F4 leaves two of them, and three F4s
    // leave the start of the game, not the menu.
    const std::string walk = std::string(matches) + "line v\nline j\n";
    EXPECT_EQ(play(walk + "key F4\n", folder_).screen, plainScreen(std::string(matches) + "line v\n"));
    EXPECT_EQ(play(walk + "key F4\nkey F4\nkey F4\n", folder_).screen, plainScreen("type s\n"));
    // The fourth press finds no command left. It must leave the screen alone and say so, and not
    // fall back to the menu.
    const Outcome tooFar = play(walk + "key F4\nkey F4\nkey F4\nkey F4\n", folder_);
    EXPECT_EQ(tooFar.screen, plainScreen("type s\n"));
    EXPECT_TRUE(has(tooFar.notices, "Nothing to undo"));
    // After an undo the game goes on from there, and a death there is undone in turn.
    EXPECT_EQ(play(walk + "key F4\nkey F4\n" + deathByWindow + "key F4\n", folder_).screen,
              plainScreen(matches));
}

TEST_F(KeptGames, ContinueStartsAtTheLastCommandLineOfAGameThatWasLeft) {
    const std::string walk = std::string(matches) + "line v\n";
    // Nothing here presses F2: the entry for continuing is written as the command lines come. The
    // script stops in the middle of a line, so the run ends at a wait.
    const Outcome left = play(walk + "type vez", folder_);  // the line being typed is lost
    EXPECT_TRUE(left.waiting);
    // With no keys at all, the screen is what continuing alone reaches.
    const Outcome again = play("", folder_, true);
    EXPECT_EQ(again.screen, plainScreen(walk));
    EXPECT_TRUE(has(again.notices, "Continued"));
    // Without --continue the program starts as it always did.
    EXPECT_EQ(play("", folder_).screen, plainScreen(""));
}

TEST_F(KeptGames, AfterADeathThereIsNothingToContinue) {
    play(std::string(matches) + deathByWindow, folder_);
    // A death takes the entry away; otherwise continuing would bring back a game that is over.
    EXPECT_FALSE(std::ifstream(continued()).good());
    const Outcome again = play("", folder_, true);
    EXPECT_EQ(again.screen, plainScreen(""));
    // The same failure is told twice in different words: problems() holds the full account, and
    // the front end gets a shorter notice.
    EXPECT_TRUE(has(again.problems, "not continued: there is no game to continue"));
    EXPECT_TRUE(has(again.notices, "problem: Not continued: the game to continue is not there"));
}

TEST_F(KeptGames, TheGameGoesOnAfterARestoreOrAnUndoAsItWouldHave) {
    // Further commands bring out differences in the game's state that the screen straight after a
    // restore or an undo would not show.
    const std::string after = "line v\nline j\nline z\n";
    EXPECT_EQ(play(std::string(matches) + "key F2\nline v\nkey F3\n" + after, folder_).screen,
              plainScreen(std::string(matches) + after));
    EXPECT_EQ(play(std::string(matches) + "line v\nkey F4\n" + after, folder_).screen,
              plainScreen(std::string(matches) + after));
}

TEST_F(KeptGames, TheFunctionKeysElsewhereAreLeftToTheGame) {
    // At a message box F2 is a key like any other: it closes the box, and nothing is saved.
    const Outcome run = play(std::string(matches) + "line help\nkey F2\n", folder_);
    // Both runs press F2 at the box. Equal screens show that the keeper passed the key on; the
    // missing file shows that it did not save as well.
    EXPECT_EQ(run.screen, plainScreen(std::string(matches) + "line help\nkey F2\n"));
    EXPECT_FALSE(std::ifstream(saved()).good());
}

// Every bad kept game: a clear word, the game as it was, the file as it was.
TEST_F(KeptGames, ABadSavedGameChangesNothingAndSaysWhy) {
    play(std::string(matches) + "key F2\n", folder_);
    const std::string good = readFile(saved());
    std::string edited = good;
    // The replacement is nine characters long, padded with two blanks, like the words it replaces.
    // The byte count in the check line therefore still fits, and only the hash gives the edit
    // away.
    edited.replace(edited.find("vez sirky"), 9, "vez nuz  ");
    std::string otherVersion = good;
    // A kept game of another version whose keys, with a right check, do not play out.
    {
        // These keys lead through a death and not to a command line, which is where a kept game
        // has to end to play out.
        const std::string body = "type s\nline ote okno\nkey Enter\nkey Enter\n";
        // Borrows a real header line from a kept game of one key, then puts 0.9.0 in place of its
        // last word, the version.
        std::string kept = writeKept({KeyPress::character('s')});
        kept = kept.substr(0, kept.find('\n') + 1);
        kept.replace(kept.rfind(' ') + 1, std::string::npos, "0.9.0\n");
        // The 32-bit FNV-1a hash of the body, worked out here because writeKept would put the
        // current version in the header. The cast keeps a negative char from spreading its sign
        // into the upper bits.
        std::uint32_t hash = 2166136261u;
        for (char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        char check[64];
        // The check line holds the body's length in decimal and the hash as eight hexadecimal
        // digits. This body has 7 + 14 + 10 + 10 = 41 bytes, so the line starts with "# check 41".
        std::snprintf(check, sizeof check, "# check %zu %08x\n", body.size(), hash);
        otherVersion = kept + check + body;
    }
    const struct {
        const char* name;
        std::optional<std::string> content;  // none: no file at all
        // Looked for in the problem line; the notice is checked only for its common beginning.
        const char* said;
    } cases[] = {
        {"missing", std::nullopt, "there is no saved game"},
        {"empty", std::string(), "is empty"},
        {"truncated", good.substr(0, good.size() - 5), "is cut short"},
        {"foreign", std::string("PK\x03\x04 not a game at all\n"), "is not a game saved by Kral Zaldor"},
        {"too large", std::string(maxKeptBytes + 1, '#'), "too large"},
        {"hand-edited", edited, "was changed by hand: its check does not match"},
        {"later format", "# zaldor-kept-game 2 9.0.0\n" + good.substr(good.find('\n') + 1), "is in another format (2)"},
        {"no check line", good.substr(0, good.find('\n') + 1) + "line vez sirky\n", "check line is missing"},
        {"another version that does not play out", otherVersion, "comes from version 0.9.0"},
    };
    // The game stands one command past the matches, so a restore that went through, even in part,
    // would show as another screen.
    const std::string before = plainScreen(std::string(matches) + "line v\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so each sets the file up anew; the missing one has to remove
        // the good save made above.
        if (c.content)
            writeFile(saved(), *c.content);
        else
            ::unlink(saved().c_str());
        const Outcome run = play(std::string(matches) + "line v\nkey F3\n", folder_);
        EXPECT_EQ(run.screen, before);
        // An assertion, because the next line reads the first element. Exactly one problem also
        // means that keeping the game for continuing went well.
        ASSERT_EQ(run.problems.size(), 1u);
        EXPECT_NE(run.problems[0].find(c.said), std::string::npos) << run.problems[0];
        EXPECT_TRUE(has(run.notices, "problem: Not restored"));
        if (c.content)
            EXPECT_EQ(readFile(saved()), *c.content);
        else
            EXPECT_FALSE(std::ifstream(saved()).good());
    }
}

TEST_F(KeptGames, ASavedGameInThePlaceOfAPipeIsRefusedUnread) {
    ::mkdir(folder_.c_str(), 0700);
    // Opening a pipe to read normally blocks until something opens it to write. Nothing does here,
    // so a store that opened it in the plain way would hang this test.
    ASSERT_EQ(::mkfifo(saved().c_str(), 0600), 0);
    const Outcome run = play(std::string(matches) + "key F3\n", folder_);
    EXPECT_EQ(run.screen, plainScreen(matches));
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_NE(run.problems[0].find("is not a file"), std::string::npos) << run.problems[0];
}

TEST_F(KeptGames, AFolderThatCannotBeMadeKeepsTheGameGoingAndSaysSoOnce) {
    // With a plain file as its parent, the folder cannot be made whatever rights the test runs
    // with; the system answers "Not a directory".
    writeFile(root_ + "/file", "");
    folder_ = root_ + "/file/zaldor";  // a file where a folder should be
    const Outcome run = play(std::string(matches) + "line v\nkey F2\n", folder_);
    EXPECT_EQ(run.screen, plainScreen(std::string(matches) + "line v\n"));
    // Keeping for continuing fails from the first command line on but is reported once; the failed
    // F2 adds the second problem.
    ASSERT_EQ(run.problems.size(), 2u);
    EXPECT_NE(run.problems[0].find("not kept for --continue: cannot make the folder"), std::string::npos)
        << run.problems[0];
    EXPECT_TRUE(has(run.notices, "problem: Not saved: the folder cannot be made (Not a directory)"));
    EXPECT_NE(run.problems[1].find("not saved: cannot make the folder"), std::string::npos) << run.problems[1];
    EXPECT_NE(run.problems[1].find("the saved game before is kept"), std::string::npos);
}

TEST_F(KeptGames, AWriteThatFailsMidwayLeavesTheSaveBeforeItWhole) {
    play(std::string(matches) + "key F2\n", folder_);
    const std::string good = readFile(saved());
    // A file may grow to 100 bytes only: the next save fails in the middle, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error; by default the signal would
    // end the test program.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    rlimit small = old;
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The limit covers every file the process writes, the entry for continuing included, so the
    // checks below look for the save's problem and do not count problems.
    const Outcome run = play(std::string(matches) + "line v\nline j\nkey F2\n", folder_);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal belong to the whole process, so both are put back before the checks
    // and before any later test writes a file.
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(readFile(saved()), good);
    EXPECT_TRUE(has(run.problems, "not saved: cannot write " + saved()));
    EXPECT_TRUE(has(run.notices, "problem: Not saved"));
    // No temporary file is left behind.
    EXPECT_EQ(files(), (std::vector<std::string>{"continue.txt", "save.txt"}));
    EXPECT_EQ(run.screen, plainScreen(std::string(matches) + "line v\nline j\n"));
}

TEST_F(KeptGames, AStoreReplacesAnEntryWhole) {
    FileStore store(folder_);
    store.write("save", "first\n");
    store.write("save", "second\n");
    EXPECT_EQ(store.read("save", 100), "second\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"save.txt"}));
    // The entry has seven bytes. One longer than the limit is an error and is not cut to fit,
    // while an entry that is not there gives no value and no error.
    EXPECT_THROW(store.read("save", 3), KeepError);
    EXPECT_EQ(store.read("other", 100), std::nullopt);
}

// The room's lines at each command line of a run, each room once where it repeats.
class RoomWatch : public KeyWatcher {
public:
    explicit RoomWatch(const Console& console) : console_(console) {}
    // A room is compared only with the one recorded last. Several commands in one room count once,
    // but coming back later records it again, so the list follows the walk.
    void lineBegins() override {
        for (const TextBlock& block : readScreenText(console_.screen()))
            if (block.name == "room" && (rooms.empty() || rooms.back() != block.lines)) rooms.push_back(block.lines);
    }
    // Claims no key, so the watched run plays as it would without a watcher.
    bool takesLineKey(KeyPress) override { return false; }
    void taken(KeyPress, bool) override {}
    std::vector<std::vector<std::string>> rooms;

private:
    const Console& console_;
};

TEST_F(KeptGames, TheTranscriptOfTheWalkthroughHoldsEveryRoomsTextInOrder) {
    const std::string walkthrough = readFile(ZALDOR_SOURCE_DIR "/tests/data/walkthrough.keys");
    // This first run has no keeper and gives the reference: the rooms as the screen showed them.
    // The second run below plays the same keys with a transcript.
    HeadlessPlatform plain(schedule(walkthrough));
    Console console(plain);
    RoomWatch watch(console);
    console.watchKeys(&watch);
    EXPECT_EQ(runToEnd([&] { runProgram(console); }).status, 0);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GT(watch.rooms.size(), 30u);

    const std::string path = root_ + "/transcript.txt";
    writeFile(path, "kept before\n");
    // The last argument asks for the title, since the walkthrough's keys begin there, as they do
    // in the first run.
    EXPECT_EQ(play(walkthrough, folder_, false, path, true).status, 0);
    const std::string text = readFile(path);
    EXPECT_TRUE(text.starts_with("kept before\n"));  // appended to
    std::size_t at = 0;
    for (const auto& room : watch.rooms) {
        std::string lines;
        for (const std::string& line : room) lines += line + "\n";
        // Each search starts where the room before was found, so a room that appears only earlier
        // in the transcript fails. The assertion stops the loop before npos could become a
        // starting point.
        at = text.find(lines, at);
        ASSERT_NE(at, std::string::npos) << "room not found in order:\n" << lines;
    }
    // The prompt and the typed command have to stand on one line, although the command came in key
    // by key.
    EXPECT_NE(text.find("Co udelas ted ? vez sirky\n"), std::string::npos);
    EXPECT_NE(text.find("Mas u sebe:\nSIRKY\n"), std::string::npos);
    EXPECT_NE(text.find("HLAVNI MENU\n"), std::string::npos);
    // No escape character may get in: the transcript is plain text without terminal sequences.
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST(StateFolder, FollowsTheBaseDirectoryRules) {
    // An absolute state directory wins over the home directory. When it is null, empty or
    // relative, the home directory is used, and that has to be absolute as well, or there is no
    // folder at all.
    EXPECT_EQ(stateFolder("/x/state", "/home/p"), "/x/state/zaldor");
    EXPECT_EQ(stateFolder(nullptr, "/home/p"), "/home/p/.local/state/zaldor");
    EXPECT_EQ(stateFolder("", "/home/p"), "/home/p/.local/state/zaldor");
    EXPECT_EQ(stateFolder("relative", "/home/p"), "/home/p/.local/state/zaldor");
    EXPECT_EQ(stateFolder(nullptr, nullptr), std::nullopt);
    EXPECT_EQ(stateFolder(nullptr, "relative"), std::nullopt);
}

// Every key the front ends make reads back from a written script as itself.
TEST(KeptKeys, EveryKeyReadsBackAsItself) {
    std::vector<KeyPress> keys;
    // Starts at 1, so code 0 is not among the characters tried.
    for (int code = 1; code < 256; ++code) keys.push_back(KeyPress::character(static_cast<std::uint8_t>(code)));
    keys.push_back(KeyPress::character(keys::Enter));
    // Ten function keys in four forms: m = 0 is the bare key, and 1 to 3 set one modifier each,
    // never two together.
    for (int f = 1; f <= 10; ++f)
        for (int m = 0; m < 4; ++m)
            keys.push_back(KeyPress::extended(scan::functionKey(f, m == 1, m == 2, m == 3)));
    for (std::uint8_t s : {scan::F12, scan::ShiftTab, scan::Home, scan::Up, scan::PageUp, scan::Left,
                           scan::Right, scan::End, scan::Down, scan::PageDown, scan::Insert, scan::Delete,
                           scan::CtrlLeft, scan::CtrlRight, scan::CtrlEnd, scan::CtrlPageDown,
                           scan::CtrlHome, scan::CtrlPageUp})
        keys.push_back(KeyPress::extended(s));
    // A space as the last key shows that a blank at the very end of the script is not lost in
    // reading.
    keys.push_back(KeyPress::character(' '));
    // All the keys go through one script, so the comparison also catches a key that is lost,
    // doubled or run together with its neighbour.
    const KeptGame kept = readKept(writeKept(keys));
    EXPECT_EQ(kept.keys, keys);
    EXPECT_EQ(kept.version, programVersion());
}

TEST(KeptKeys, PlayOutInTheGamesLanguage) {
    // In English the window breaks (a death: the gravestone waits for a key, not a line);
    // in Czech the words are not understood and the game waits at its command line.
    std::vector<KeyPress> keys;
    // The same keys are played under two catalogues, so only the language can make the difference.
    // To play out means to end at a command line.
    for (const ScriptKey& key : parseScript("type s\nline take matches\nline open window\n"))
        keys.push_back(key.key);
    EXPECT_TRUE(playsOut(keys, nullptr));
    EXPECT_FALSE(playsOut(keys, findLanguage("en")->catalogue));
}

TEST(KeptKeys, AKeyWithoutANameIsNotWritten) {
    // A key that the script has no name for is refused when writing, so no file comes about that
    // could not be read back.
    EXPECT_THROW(writeKept({KeyPress::extended(200)}), KeepError);
}

}  // namespace
}  // namespace zaldor
