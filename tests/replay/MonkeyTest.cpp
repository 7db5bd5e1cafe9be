// A monkey at the keyboard: the main menu and many games on the headless console, one
// after another on the same game state (now and then after the title), with commands drawn at random from the game's own vocabulary (every
// direction, every verb with every object, the texts every room accepts, the global
// commands and examinations) and from what a careless player types besides (empty and
// overlong lines, commas and quotes, control characters, editing keys, stray keys). Some
// games begin with a stretch of the walkthrough through the level, so that the later rooms and
// their states are reached too.
//
// Before every key the game state is held to its rules: every flag and mark has one of its
// values, no world flag goes back (but beesCalmed), the hourglass, the bar and the key are
// never lost, the panel's lines 5 to 10 stay empty and no stored line is longer than 72
// characters. Every game starts clean, every game ends on the gravestone or the victory
// screen and comes back to the menu, and a run ends only by the farewell, the interrupt
// key or the end of its keys, never by a stop of the console or an exception.
//
// The seed is fixed, so that a red run repeats; ZALDOR_MONKEY_SEED=n plays from seed n
// instead (tools/reliability.sh draws a new one each time) and ZALDOR_MONKEY_TURNS=n asks
// for n turns instead of 100,000. Every failure names the seed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/Font.h"
#include "platforms/headless/HeadlessPlatform.h"
#include "engine/Rooms.h"
#include "engine/Runner.h"
#include "game/Menu.h"
#include "game/Title.h"
#include "tests/engine/Walkthrough.h"
#include "apps/replay/Replay.h"

namespace zaldor {
namespace {

using G = GameState;

// --- The rules of the state ----------------------------------------------------------------

struct FlagRule {
    const char* name;
    Flag flag;
    std::set<int> values;
    bool neverBack;  // within a game the value never decreases
};

const std::vector<FlagRule>& flagRules() {
    static const std::vector<FlagRule> rules = {
        {"exitNorth", &G::exitNorth, {0, 12}, false},
        {"exitSouth", &G::exitSouth, {0, 12}, false},
        {"exitEast", &G::exitEast, {0, 12}, false},
        {"exitWest", &G::exitWest, {0, 12}, false},
        {"hasMatches", &G::hasMatches, {0, 1}, false},
        {"hasKnife", &G::hasKnife, {0, 1}, false},
        {"hasHood", &G::hasHood, {0, 1}, false},
        {"hasSmallMoney", &G::hasSmallMoney, {0, 1}, false},
        {"hasBoomerang", &G::hasBoomerang, {0, 1}, false},
        {"hasHourglass", &G::hasHourglass, {0, 1}, true},
        {"hasHook", &G::hasHook, {0, 1}, false},
        {"hasFish", &G::hasFish, {0, 1}, false},
        {"hasBigMoney", &G::hasBigMoney, {0, 1}, false},
        {"hasBook", &G::hasBook, {0, 1}, false},
        {"hasHoney", &G::hasHoney, {0, 1}, false},
        {"hasBar", &G::hasBar, {0, 1}, true},
        {"hasKey", &G::hasKey, {0, 1}, true},
        {"benchMatchesTaken", &G::benchMatchesTaken, {0, 1}, true},
        {"smokerHelped", &G::smokerHelped, {0, 1}, true},
        {"knifeFound", &G::knifeFound, {0, 1}, true},
        {"knifeTaken", &G::knifeTaken, {0, 1}, true},
        {"fencerState", &G::fencerState, {0, 1, 2}, true},
        {"moneyBagThrown", &G::moneyBagThrown, {0, 1}, true},
        {"fortMoneyTaken", &G::fortMoneyTaken, {0, 1}, true},
        {"boomerangTaken", &G::boomerangTaken, {0, 1}, true},
        {"hourglassTaken", &G::hourglassTaken, {0, 1}, true},
        {"hookBought", &G::hookBought, {0, 1}, true},
        {"bookBought", &G::bookBought, {0, 1}, true},
        {"beesCalmed", &G::beesCalmed, {0, 1}, false},
        {"honeyTaken", &G::honeyTaken, {0, 1}, true},
        {"bearGone", &G::bearGone, {0, 1}, true},
        {"dogsFed", &G::dogsFed, {0, 1}, true},
        {"hollowSearched", &G::hollowSearched, {0, 1}, true},
        {"barFound", &G::barFound, {0, 1}, true},
        {"barTaken", &G::barTaken, {0, 1}, true},
        {"keyOnGround", &G::keyOnGround, {0, 1}, true},
        {"keyTaken", &G::keyTaken, {0, 1}, true},
        {"guardState", &G::guardState, {0, 2}, true},
        {"gateOpen", &G::gateOpen, {0, 1}, true},
    };
    return rules;
}

// A broken rule, with what the monkey needs to say where.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void checkState(const GameState& state, const GameState& earlier) {
    for (const FlagRule& rule : flagRules()) {
        const int value = state.*rule.flag;
        if (!rule.values.contains(value))
            throw Broken(std::string(rule.name) + " holds " + std::to_string(value));
        if (rule.neverBack && value < earlier.*rule.flag)
            throw Broken(std::string(rule.name) + " went back from " + std::to_string(earlier.*rule.flag) +
                         " to " + std::to_string(value));
    }
    for (std::size_t line = 4; line < state.inventorySlots.size(); ++line)
        if (!state.inventorySlots[line].empty())
            throw Broken("inventory line " + std::to_string(line + 1) + " holds \"" + state.inventorySlots[line] + "\"");
    for (const std::string& line : state.roomText)
        if (line.size() > 72) throw Broken("a description line of " + std::to_string(line.size()) + " characters");
    for (const std::string& line : state.messageText)
        if (line.size() > 72) throw Broken("a message line of " + std::to_string(line.size()) + " characters");
}

// The state at a game's first prompt: nothing but the Cottage's first variant.
void checkClean(const GameState& state) {
    GameState expected;
    const Variant& cottage = world().room(RoomId::Cottage).variants.front();
    expected.roomText = cottage.description;
    expected.exitNorth = cottage.compass.north;
    expected.exitSouth = cottage.compass.south;
    expected.exitEast = cottage.compass.east;
    expected.exitWest = cottage.compass.west;
    if (!(state == expected)) throw Broken("a new game did not start clean");
}

// --- The vocabulary --------------------------------------------------------------------------

struct Vocabulary {
    std::vector<std::string> accepted;  // every text that some room's check accepts
    std::vector<std::string> verbs;
    std::vector<std::string> objects;
    std::vector<std::string> global;
};

const Vocabulary& vocabulary() {
    static const Vocabulary words = [] {
        Vocabulary v;
        std::set<std::string> accepted, verbs, objects;
        for (const Room& room : world().rooms())
            for (const Variant& variant : room.variants)
                for (const Check& check : variant.turnChecks)
                    for (const std::string& text : check.commands.texts) {
                        accepted.insert(text);
                        const std::size_t blank = text.find(' ');
                        if (blank == std::string::npos) continue;
                        verbs.insert(text.substr(0, blank));
                        objects.insert(text.substr(blank + 1));
                    }
        // The examinations name the items by their own words.
        for (const char* item : {"kuklu", "nuz", "sirky", "penize", "hacek", "bumerang", "hodiny", "med",
                                 "rybu", "knihu", "klic", "tyc"})
            objects.insert(item);
        verbs.insert("pro");
        v.accepted.assign(accepted.begin(), accepted.end());
        v.verbs.assign(verbs.begin(), verbs.end());
        v.objects.assign(objects.begin(), objects.end());
        v.global = {"help", "tumpa", "pou hodiny", "pro hodiny", "pro kuklu", "pro nuz", "pro sirky",
                    "pro penize", "pro hacek", "pro bumerang", "pro med", "pro rybu", "pro knihu",
                    "pro klic", "pro tyc"};
        return v;
    }();
    return words;
}

// The way through the level, as the walkthrough keeps it: one command (or one key for a
// message box) after another, each its keys.
const std::vector<std::vector<ScriptKey>>& wayThrough() {
    static const std::vector<std::vector<ScriptKey>> way = [] {
        const std::string script =
            testing::walkthroughScript(testing::walkthroughGameStart, testing::walkthroughVictory);
        std::vector<std::vector<ScriptKey>> commands;
        int lineNumber = 0;
        for (const ScriptKey& key : parseScript(script)) {
            if (commands.empty() || key.lineNumber != lineNumber) commands.emplace_back();
            lineNumber = key.lineNumber;
            commands.back().push_back(key);
        }
        return commands;
    }();
    return way;
}

// --- The keys ---------------------------------------------------------------------------------

class Monkey {
public:
    explicit Monkey(std::uint64_t seed) : random_(seed) {}

    // A run's keys: sometimes a stretch of the way through first (with `wholeWay` all of
    // it), then `commands` commands.
    std::vector<ScriptKey> keys(int commands, bool wholeWay = false) {
        keys_.clear();
        starts_.clear();
        if (wholeWay || chance(0.5)) {
            // A stretch of any length; every fourth time the whole way, to the victory.
            const auto& way = wayThrough();
            const std::size_t length = wholeWay || chance(0.25) ? way.size() : pick(way.size() + 1);
            for (std::size_t i = 0; i < length; ++i) {
                begin();
                for (const ScriptKey& k : way[i]) key(k.key, k.line);
            }
        }
        for (int i = 0; i < commands; ++i) {
            begin();
            command();
        }
        starts_.resize(keys_.size(), false);
        return std::move(keys_);
    }
    // Whether key `index` of the last keys() is the first of a command (or of a stray key).
    bool startsCommand(std::size_t index) const { return index < starts_.size() && starts_[index]; }

private:
    void begin() {
        starts_.resize(keys_.size() + 1, false);
        starts_[keys_.size()] = true;
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    template <typename T>
    const T& any(const std::vector<T>& list) { return list[pick(list.size())]; }

    void key(KeyPress press, std::string what) {
        ScriptKey k;
        k.key = press;
        k.line = std::move(what);
        k.lineNumber = static_cast<int>(keys_.size()) + 1;
        keys_.push_back(std::move(k));
    }
    void type(const std::string& text) {
        for (char c : text) key(KeyPress::character(static_cast<std::uint8_t>(c)), "type " + text);
    }
    void line(const std::string& text) {
        type(text);
        key(KeyPress::character(keys::Enter), "line " + text);
    }

    // Capitals here and there, and now and then blanks around the command.
    std::string carelessly(std::string text) {
        if (chance(0.2))
            for (char& c : text)
                if (c >= 'a' && c <= 'z' && chance(0.5)) c = static_cast<char>(c - 'a' + 'A');
        if (chance(0.1)) text = std::string(pick(3), ' ') + text + std::string(pick(3), ' ');
        return text;
    }

    void command() {
        const Vocabulary& words = vocabulary();
        const double roll = std::uniform_real_distribution<double>(0, 1)(random_);
        static const std::vector<std::string> directions = {"s", "j", "v", "z"};
        if (roll < 0.30) return line(carelessly(any(directions)));
        if (roll < 0.55) return line(carelessly(any(words.accepted)));
        if (roll < 0.70) return line(carelessly(any(words.verbs) + " " + any(words.objects)));
        if (roll < 0.76) return line(carelessly(any(words.global)));
        if (roll < 0.80) return line("");
        if (roll < 0.83) return key(KeyPress::character(keys::Enter), "key Enter");  // for a message box
        if (roll < 0.85) return key(KeyPress::character(static_cast<std::uint8_t>('a' + pick(26))), "a stray key");
        if (roll < 0.87) {  // longer than the line editor takes
            std::string text;
            for (std::size_t i = 0, n = 256 + pick(100); i < n; ++i) text += static_cast<char>(32 + pick(95));
            return line(text);
        }
        if (roll < 0.90) {  // a comma or quotes: "Redo from start" or a quoted text
            static const std::vector<std::string> odd = {"vez, sirky", "\"vez sirky\"", "\"s\" x", "\"v", ",",
                                                         "  \"  pou nuz\"  "};
            return line(any(odd));
        }
        if (roll < 0.96) {  // a command with editing keys and control characters among its letters
            const std::string text = any(words.accepted);
            static const std::vector<KeyPress> editing = {
                KeyPress::character(keys::Backspace), KeyPress::character(keys::Escape),
                KeyPress::character(keys::Tab),       KeyPress::character(1),
                KeyPress::character(26),              KeyPress::character(10),
                KeyPress::extended(scan::Left),       KeyPress::extended(scan::Right),
                KeyPress::extended(scan::Home),       KeyPress::extended(scan::End),
                KeyPress::extended(scan::Insert),     KeyPress::extended(scan::Delete),
                KeyPress::extended(scan::Up),         KeyPress::extended(scan::Down),
                KeyPress::extended(scan::CtrlLeft),   KeyPress::extended(scan::CtrlRight),
                KeyPress::extended(scan::CtrlEnd),    KeyPress::extended(scan::F1),
                KeyPress::extended(scan::PageDown),
            };
            for (char c : text) {
                if (chance(0.2)) key(any(editing), "an editing key in " + text);
                key(KeyPress::character(static_cast<std::uint8_t>(c)), "type " + text);
            }
            return key(KeyPress::character(keys::Enter), "line " + text);
        }
        // The rare ways out of a run and the shell (which starts a real interpreter).
        if (roll < 0.9985) return line(carelessly(any(words.accepted)));
        if (roll < 0.9993) {
            line("shell");
            return line("exit");  // the keys after it would go to the interpreter
        }
        if (roll < 0.9997) return line(chance(0.5) ? "konec" : "END");
        key(KeyPress::character(keys::CtrlC), "key Ctrl+C");
        key(KeyPress::character('x'), "a key after the break");
    }

    std::mt19937_64 random_;
    std::vector<ScriptKey> keys_;
    std::vector<bool> starts_;
};

// --- The runs -----------------------------------------------------------------------------------

std::uint64_t envNumber(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

struct Tally {
    long turns = 0;
    long keys = 0;
    long games = 0;
    long deaths = 0;
    long victories = 0;
    long backInMenu = 0;
    long farewells = 0;
    long breaks = 0;
    long runs = 0;
};

// Whether the text stands at (row, column) in one colour on black, read off the pixels.
bool showsAt(const ScreenModel& screen, int row, int column, std::string_view text) {
    const ModeInfo& m = screen.info();
    int ink = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int x0 = (column - 1 + static_cast<int>(i)) * m.cellWidth;
        const int y0 = (row - 1) * m.cellHeight;
        const std::uint8_t* glyph = glyphRows(static_cast<std::uint8_t>(text[i]), m.cellHeight);
        for (int y = 0; y < m.cellHeight; ++y)
            for (int x = 0; x < m.cellWidth; ++x) {
                const int pixel = screen.pixel(x0 + x, y0 + y);
                if (!(glyph && (glyph[y] & (0x80u >> x)))) {
                    if (pixel != 0) return false;
                } else if (ink < 0 && pixel != 0) {
                    ink = pixel;
                } else if (pixel != ink) {
                    return false;
                }
            }
    }
    return true;
}

// Where the program waits, as the screen shows it.
enum class Place { Menu, PlayScreen, Gravestone, Victory, Elsewhere };

Place placeOf(const ScreenModel& screen) {
    if (screen.mode() != ScreenMode::Graphics640x350) return Place::Elsewhere;
    if (showsAt(screen, 8, 30, "HLAVNI MENU")) return Place::Menu;
    if (showsAt(screen, 9, 3, "Co udelas ted ? ")) return Place::PlayScreen;
    if (showsAt(screen, 16, 35, "ZEMRIT")) return Place::Gravestone;
    if (showsAt(screen, 2, 14, "GRATULUJI")) return Place::Victory;
    return Place::Elsewhere;
}

// One run of the program without its title, or now and then with it: the main menu and
// the games it starts, all on `state`, until the keys run out or the program ends. When the
// menu waits, the monkey mostly chooses a new game at once (a key ahead of the scheduled
// one); otherwise the scheduled key meets the menu. A `guided` run goes straight to a game
// and begins with the whole way through, so that every test sees the victory.
void playRun(std::uint64_t seed, GameState& state, Tally& tally, bool guided) {
    Monkey monkey(seed);
    const std::vector<ScriptKey> keys = monkey.keys(2000, guided);
    std::mt19937_64 choices(seed ^ 0x9e3779b97f4a7c15ULL);
    const bool withTitle = !guided && choices() % 10 == 0;

    enum class Phase { Starting, Menu, Game, Ended } phase = Phase::Starting;
    GameState earlier;
    std::string broken;
    std::size_t brokenAt = 0;
    auto breaks = [&](std::string what, std::size_t index) {
        if (!broken.empty()) return;
        broken = std::move(what);
        brokenAt = index;
    };

    ReplayOptions options;
    options.text = true;  // the last screen, for the farewell and the break
    const ReplayResult result = runReplay(keys, options, [&](Console& console) {
        auto& platform = dynamic_cast<HeadlessPlatform&>(console.platform());
        platform.onBeforeKey([&](std::size_t index, const ScreenModel& screen) {
            ++tally.keys;
            if (!broken.empty()) return;
            const Place place = placeOf(screen);
            switch (place) {
            case Place::Menu:
                if (phase == Phase::Game) breaks("the menu came back without the gravestone or the victory", index);
                if (phase == Phase::Ended) ++tally.backInMenu;
                phase = Phase::Menu;
                if (guided || choices() % 5 != 0)
                    console.keys().push(KeyPress::character(choices() % 2 ? 's' : 'S'));
                return;
            case Place::PlayScreen:
                if (phase == Phase::Menu) {
                    // The first look at a game: the first line is not yet ended.
                    ++tally.games;
                    try {
                        checkClean(state);
                    } catch (const Broken& error) {
                        breaks(error.what(), index);
                    }
                    earlier = state;
                    phase = Phase::Game;
                }
                if (monkey.startsCommand(index) && screen.cursorRow() == 9 && screen.cursorColumn() == 19)
                    ++tally.turns;
                break;
            case Place::Gravestone:
            case Place::Victory:
                if (phase != Phase::Game) return;  // still on the screen for a second key
                if (place == Place::Gravestone)
                    ++tally.deaths;
                else if (state.gateOpen == 1)
                    ++tally.victories;
                else
                    breaks("the victory screen with the gate closed", index);
                phase = Phase::Ended;
                break;
            case Place::Elsewhere:
                break;
            }
            if (phase != Phase::Game) return;
            try {
                checkState(state, earlier);
            } catch (const Broken& error) {
                breaks(error.what(), index);
            }
            earlier = state;
        });
        if (withTitle) runTitleSequence(console);
        runMainMenu(console, state);
    });
    ++tally.runs;

    const std::string where = "run seed " + std::to_string(seed) + ", key " + std::to_string(brokenAt + 1) +
                              (brokenAt < keys.size() ? " (" + keys[brokenAt].line + ")" : std::string());
    ASSERT_TRUE(broken.empty()) << broken << " at " << where;
    ASSERT_TRUE(result.error.empty()) << "the console stopped: " << result.error << " in run seed " << seed;
    const std::string& last = result.output;
    switch (result.status) {
    case 0:
        ++tally.farewells;
        ASSERT_NE(last.find("Konec hry Kral Zaldor"), std::string::npos)
            << "the program ended without the farewell in run seed " << seed << "\n" << last;
        break;
    case 130:
        ++tally.breaks;
        ASSERT_NE(last.find("Hit any key to return to system"), std::string::npos)
            << "the program broke off without its message in run seed " << seed << "\n" << last;
        break;
    case 3: break;  // the keys ran out
    default: FAIL() << "the run ended with status " << result.status << " in run seed " << seed;
    }
}

TEST(Monkey, ManyRandomGamesKeepEveryRule) {
    const std::uint64_t seed = envNumber("ZALDOR_MONKEY_SEED", 20261225);
    const long wanted = static_cast<long>(envNumber("ZALDOR_MONKEY_TURNS", 100000));
    const std::string again = "monkey seed " + std::to_string(seed) + " (ZALDOR_MONKEY_SEED=" +
                              std::to_string(seed) + " plays this run again)";
    std::printf("%s\n", again.c_str());
    std::fflush(stdout);
    SCOPED_TRACE(again);

    std::mt19937_64 seeds(seed);
    GameState state;
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    while (tally.turns < wanted) {
        const std::uint64_t runSeed = seeds();
        try {
            playRun(runSeed, state, tally, tally.runs == 0);
        } catch (const std::exception& error) {
            FAIL() << "an exception left the program: " << error.what() << " in run seed " << runSeed;
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("monkey: %ld turns (%ld keys) in %ld runs, %.1f s, %.0f turns per second; %ld games: %ld deaths, "
                "%ld victories, back in the menu %ld times; runs ended by the farewell %ld, by the interrupt "
                "key %ld\n",
                tally.turns, tally.keys, tally.runs, seconds, static_cast<double>(tally.turns) / seconds,
                tally.games, tally.deaths, tally.victories, tally.backInMenu, tally.farewells, tally.breaks);
    EXPECT_GT(tally.deaths, 0);
    EXPECT_GT(tally.victories, 0);
    EXPECT_GT(tally.backInMenu, 0);
    EXPECT_GT(tally.farewells, 0);
    EXPECT_GT(tally.breaks, 0);
}

}  // namespace
}  // namespace zaldor
