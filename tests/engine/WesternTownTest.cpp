// The western lands and the town, rooms 1 to 20: their texts as the tables hold them, and
// every item, puzzle and death as a player meets them, played on the headless console and
// read from the screen's pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GlobalCommands.h"
#include "engine/Rooms.h"
#include "engine/Runner.h"
#include "tests/engine/Played.h"
#include "tests/engine/RegionTestSupport.h"

namespace zaldor {
namespace {

using testing::Game;
using testing::play;
using testing::Played;
using testing::atPrompt;
using testing::startIn;
using testing::variantOf;
using G = GameState;
using enum RoomId;

// Checks rooms 1 to 20 twice: first their tables as data, then the same rooms as played. The table
// tests match the quotes in texts, sameLines and sameMessages against world(), then walk world()
// the other way to find a text that no table lists. The played tests write a way as a path such as
// "v|j|@", which walk turns into a key script and walked plays from the start, so a later moment
// is reached by a longer path and not by going on. The helpers roomLine, itemLine and messageLine
// read the screen back, while puzzle flags are read from the final GameState.
bool inWest(RoomId room) { return static_cast<int>(room) <= static_cast<int>(TreeMeadow); }
// Both tests of region compare enumerator values, so they depend on RoomId being numbered in map
// order: the west ends at TreeMeadow, the town at BeeMeadow. A room inserted among them changes
// which texts are covered and which width applies.
bool inRegions(RoomId room) { return static_cast<int>(room) <= static_cast<int>(BeeMeadow); }

bool hasText(const Check& check) {
    // Describe is left out on purpose: it changes a line of the room and opens no message, and its
    // width is checked separately.
    for (const Effect& effect : check.effects)
        if (effect.kind == Effect::Kind::Message || effect.kind == Effect::Kind::Death ||
            effect.kind == Effect::Kind::SetMessage)
            return true;
    return false;
}

// The first check of the variant that accepts the command and shows a text.
const Check* textCheck(RoomId room, char variant, const char* command) {
    // Looks at commands alone and ignores what a check needs, so of several checks on one command
    // the earliest with a text is found. The pointer refers to the variant's own table and is null
    // when nothing fits.
    for (const Check& check : variantOf(room, variant).turnChecks)
        if (check.commands.accepts(command) && hasText(check)) return &check;
    return nullptr;
}

// Gives the first text among the effects, by the same three kinds as hasText; a second text in one
// check would go unseen. Without any text the lines are empty, so callers make sure of hasText
// first.
MessageLines textOf(const Check& check) {
    for (const Effect& effect : check.effects)
        if (effect.kind == Effect::Kind::Message || effect.kind == Effect::Kind::Death ||
            effect.kind == Effect::Kind::SetMessage)
            return effect.text;
    return {};
}

// --- The texts in the tables ---------------------------------------------------------------

// A line quoted whole, or only its opening words.
struct Quote {
    // Counted from 1, so the tests subtract 1 to index the line.
    int line;
    const char* text;
    // False compares as many characters as the quote has; true also fails when the line goes on
    // after it.
    bool whole = false;
};

// A description (no command) or the text of the first check accepting `command`: lines 1
// to `lines` hold text, the rest are empty.
struct TextRow {
    RoomId room;
    char variant;
    // Null selects the description, with six lines; a command selects a message, with three.
    const char* command;
    int lines;
    std::vector<Quote> quotes;
};

// Lets the rows below say whole in place of a bare true for the last member of Quote.
constexpr bool whole = true;

// A row may quote less than it counts: Cottage B has three lines and quotes the third, because
// sameLines ties the first two to variant A. The two "pou sirky" rows of the cottage differ in the
// final full stop, so they stand here as two texts and not as a repeat.
const std::vector<TextRow> texts = {
    {Cottage, 'A', nullptr, 3,
     {{1, "Stojis u sveho polorozpadleho domku."}, {3, "oknem je lavicka, na ktere lezi sirky.", whole}}},
    {Cottage, 'B', nullptr, 3, {{3, "oknem je prazdna lavicka.", whole}}},
    {Cottage, 'A', "ote dvere", 2, {{1, "No, dvere jsou zavrene, NEUMIS CIST ?!?."}}},
    {Cottage, 'A', "ote okno", 3, {{1, "S namahou jse's vyskrabal na lavicku"}}},
    {Cottage, 'A', "pou sirky", 1,
     {{1, "Stacilo jednou skrtnout a dum krasne vzplanul a ty jsi uhorel s nim", whole}}},
    {Cottage, 'B', "pou sirky", 1,
     {{1, "Stacilo jednou skrtnout a dum krasne vzplanul a ty jsi uhorel s nim.", whole}}},
    {Signpost, 'A', nullptr, 2,
     {{1, "Dosel jsi na rozcestnik."}, {2, "Je tu zapichnuta velka drevena cedule.", whole}}},
    {Signpost, 'A', "pre ceduli", 2, {{1, "Je tu napsano neco jako ROZ ES NIK"}}},
    {DustyRoad, 'A', nullptr, 4, {{1, "A heleme se, stojis na prasne ceste"}}},
    {DustyRoad, 'A', "pre ceduli", 2, {{1, "Klasika, zase ukazatel SEVER:ROSCESTI,"}}},
    {SmokerPath, 'A', nullptr, 4, {{1, "Odbocil jsi na jakousi blize neurcitelnou cesticku."}}},
    {SmokerPath, 'B', nullptr, 1, {{1, "Stojis na blize neurcitelne cestice."}}},
    {SmokerPath, 'A', "pou sirky", 3,
     {{1, "Muz asi 10 minut slukoval, dym mu sel"},
      {3, "do tvrze a rekni heslo KOSTIBAN a dostanes je'.S tim odesel pryc.", whole}}},
    {Brook, 'A', nullptr, 3,
     {{1, "Dosel jsi k takovemu normalnimu mokremu potucku"},
      {3, "neco se v nem totiz leskne.Za potokem je vysoka hradni zed.", whole}}},
    {Brook, 'B', nullptr, 3, {{3, "za potokem je vysoka hradni zed.", whole}}},
    {Brook, 'A', "pro krovi", 3, {{1, "Pro tebe bohuzel,to bylo sipkove krovi."}}},
    {Brook, 'A', "sko potok", 2, {{1, "Uspesne jsi se udrazil pekne s rozbehem"}}},
    {Footbridge, 'A', nullptr, 4, {{1, "Dosel jsi az na nejaky mustek,ktery vede"}}},
    {CastleWall, 'A', nullptr, 2, {{1, "Prochazis kolem vysoke hradni zdi."}}},
    {CastleWall, 'A', "pro zed", 2, {{1, "Je postavena z velikych kvadru"}}},
    {EmptyCrossroads, 'A', nullptr, 2, {{1, "Stojis na rozcesti.Nikde ani noha"}}},
    {FencerHut, 'A', nullptr, 5,
     {{1, "Dosel jsi az k nejake chysi, nebo co to je."},
      {4, "sermu.Jeden z nich k tobe bezi"},
      {5, "nim lezi nejaka bedna nebo co to je.", whole}}},
    {FencerHut, 'B', nullptr, 6, {{4, "sermu.Mrtvola jednoho tady jeste lezi."}, {6, "videt kuklu.", whole}}},
    {FencerHut, 'C', nullptr, 5, {{5, "byl jeste brutalnejsi nez oni.", whole}}},
    {FencerHut, 'A', "zab sermire", 2, {{1, "Sermir padl na zem a skonal."}}},
    {FencerHut, 'A', "pro bednu", 2, {{1, "Sermir se na tebe krveziznive vrhl"}}},
    {FencerHut, 'B', "pro mrtvolu", 2, {{1, "Byla brutalne zabita, protoze nuz je vzadech"}}},
    {FortCrossroads, 'A', nullptr, 2, {{1, "Stojis na rozcesti.Vidis ukazatel"}, {2, "sano: VYCHOD:TVRZ.", whole}}},
    {Fort, 'A', nullptr, 2, {{1, "Stojis pred velkou kamennou tvrzi."}, {2, "ky popsany papir.", whole}}},
    {Fort, 'B', nullptr, 2, {{2, "ky popsany papir.", whole}}},
    {Fort, 'A', "pre papir", 1, {{1, "Na papiru byl tento vzkaz:'Rekni co chces a zmiz!'", whole}}},
    {Fort, 'A', "ote dvere", 1, {{1, "To asi nepujde, protoze jsou zamcene na desatero zapadu.", whole}}},
    {Fort, 'A', "rek kostiban", 2, {{1, "Nekdo otevrel dvere, a se slovy:'Zase nas"}}},
    {Fort, 'A', "rek penize", 1, {{1, "Nekdo otevrel a zarval:'Zadarmo ani kure nehrabe.'", whole}}},
    {Fort, 'B', "rek kostiban", 2, {{1, "Nekdo otevrel dvere, a se slovy:'Mas smulu"}}},
    {SmallBridge, 'A', nullptr, 2, {{1, "Stojis na blize neurcenem mustku"}}},
    {TreeMeadow, 'A', nullptr, 3, {{1, "Prisel jsi na dlouhou, sirokou (a taky"}}},
    {TreeMeadow, 'B', nullptr, 2, {{2, "stoji velky, preveliky strom.", whole}}},
    {TownRoad, 'A', nullptr, 2, {{1, "Stojis na rovne ceste vedouci do maleho"}}},
    {TownRoad, 'B', nullptr, 2, {{2, "asi od nejake budovy.", whole}}},
    {TownRoad, 'A', "pro zed", 1, {{1, "Nic zajimaveho, zed je pravdepodobne z cihel nebo palene hliny.", whole}}},
    {Market, 'A', nullptr, 2, {{1, "Dosel jsi az na trziste, momentalne tady"}}},
    {Market, 'A', "pro trziste", 1,
     {{1, "Je tu plno stolu a regalu, vse je po vcerejsim desti trochu navlhle.", whole}}},
    {FishingStall, 'A', nullptr, 3, {{1, "Trziste zde jeste pokracuje, u jednoho"}}},
    {FishingStall, 'B', nullptr, 2, {{1, "Trznice zde jeste pokracuje, ale je"}}},
    {FishingStall, 'A', "kup prut", 2, {{1, "'Tolik penez zase nemas, kdybys mel tak"}}},
    {FishingStall, 'B', "pro sochu", 2, {{1, "Je to socha zakladatele zdejsi vesnicky"}}},
    {StonePath, 'A', nullptr, 1, {{1, "Jdes prave po kamenne cesticce, nikde"}}},
    {SmallCrossroads, 'A', nullptr, 2, {{1, "Dosel jsi na male rozcesti, na jihu je"}}},
    {Bookshop, 'A', nullptr, 3, {{1, "Vesel jsi do knihkupectvi.Na pulte lezi"}}},
    {Bookshop, 'B', nullptr, 2, {{2, "bude tezke.", whole}}},
    {Bookshop, 'A', "pro pult", 1,
     {{1, "Na pultu lezi krome uz zminene knihy take slovnik, kucharka, aj.", whole}}},
    {Bookshop, 'A', "kup knihu", 2, {{1, "Prodavac se naklonil nad penize a"}, {2, "Asi jo.", whole}}},
    {Bookshop, 'A', "pou nuz", 3, {{1, "Ihned po tom, co jsi vytasil"}}},
    {BeeMeadow, 'A', nullptr, 3, {{1, "Jsi na kvetinove louce a uprostred je"}}},
    {BeeMeadow, 'B', nullptr, 2, {{1, "Jsi na kvetinove louce a uprostred je"}}},
    {BeeMeadow, 'A', "vez med", 2, {{1, "Vcely te nenechaly ani se priblizit k"}}},
    {BeeMeadow, 'A', "pou kuklu", 2, {{1, "Vcely zustaly tam kde jsou, protoze se"}}},
    {BeeMeadow, 'A', "pou sirky", 3, {{1, "Ul vzplanul a s nim i sucha trava"}}},
};

// Lines that a later variant takes over unchanged: lines 1 to `count`.
struct SameLines {
    RoomId room;
    char later, earlier;
    // Empty lines count too: 6 for Fort means the two descriptions are equal from top to bottom.
    int count;
};
// Comparisons may form a chain: FencerHut C follows B for four lines, while B follows A for three,
// as the fourth line changes when the fencer dies.
const SameLines sameLines[] = {
    {Cottage, 'B', 'A', 2},  {Brook, 'B', 'A', 2},   {FencerHut, 'B', 'A', 3},
    {FencerHut, 'C', 'B', 4}, {Fort, 'B', 'A', 6},   {TreeMeadow, 'B', 'A', 1},
    {TownRoad, 'B', 'A', 1}, {Bookshop, 'B', 'A', 1},
};

// Messages that another check repeats word for word.
struct SameMessage {
    RoomId room;
    char variant;
    const char* command;
    // The check that holds the original wording. It should be one listed in texts, since the test
    // compares with it directly and does not follow a repeat of a repeat.
    RoomId asRoom;
    char asVariant;
    const char* asCommand;
};
// A repeat may come from another room: the stall's "pro trziste" has the market's text.
const SameMessage sameMessages[] = {
    {Cottage, 'B', "ote dvere", Cottage, 'A', "ote dvere"},
    {Cottage, 'B', "ote okno", Cottage, 'A', "ote okno"},
    {Brook, 'B', "sko potok", Brook, 'A', "sko potok"},
    {FencerHut, 'A', "vez bednu", FencerHut, 'A', "pro bednu"},
    {FencerHut, 'A', "pou nuz", FencerHut, 'A', "zab sermire"},
    {FencerHut, 'C', "pro mrtvolu", FencerHut, 'B', "pro mrtvolu"},
    {Fort, 'B', "pre papir", Fort, 'A', "pre papir"},
    {Fort, 'B', "ote dvere", Fort, 'A', "ote dvere"},
    {TownRoad, 'B', "pro zed", TownRoad, 'A', "pro zed"},
    {FishingStall, 'B', "pro trziste", Market, 'A', "pro trziste"},
    {Bookshop, 'A', "zab prodavace", Bookshop, 'A', "pou nuz"},
    {Bookshop, 'B', "pro pult", Bookshop, 'A', "pro pult"},
};

// Hand-wrapped: printable, within the region's width, no blank at either end, and a word
// split with a hyphen goes on at the start of the next line.
void expectWellWrapped(const std::array<std::string, 6>& lines, std::size_t count, std::size_t limit,
                       const std::string& place) {
    // Only the first `count` lines are looked at, so a message passes 3 although the array has
    // room for 6. Empty lines are skipped, as the number of filled lines is tested elsewhere.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        EXPECT_LE(line.size(), limit) << place << ": \"" << line << "\"";
        // The range 32 to 126 is printable ASCII, so an accented letter or a control code fails.
        for (char c : line) EXPECT_TRUE(c >= 32 && c <= 126) << place << ": \"" << line << "\"";
        EXPECT_NE(line.front(), ' ') << place << ": \"" << line << "\"";
        EXPECT_NE(line.back(), ' ') << place << ": \"" << line << "\"";
        // A hyphen counts as a split word only after a letter; a dash after a blank or a digit
        // does not. The casts are needed because isalpha and islower are undefined for a negative
        // char.
        const bool split = line.size() >= 2 && line.back() == '-' && std::isalpha(
            static_cast<unsigned char>(line[line.size() - 2]));
        // A split on the last counted line has nothing to go on to and is not examined.
        if (split && i + 1 < count) {
            const std::string& next = lines[i + 1];
            // A line ending "pri-" may be followed by "sel" but not by "Sel" or an empty line.
            EXPECT_TRUE(!next.empty() && std::islower(static_cast<unsigned char>(next.front())))
                << place << ": \"" << next << "\"";
        }
    }
}

// Names a text both in failure messages and as the key in the sets of the coverage test, so a
// table row and a walk through world() must build it here to match. Without a command it is the
// room and variant alone.
std::string where(RoomId room, char variant, const char* command) {
    return std::string(roomName(room)) + " " + variant + (command ? std::string(" \"") + command + "\"" : "");
}

TEST(WesternTownTexts, LinesFitTheirRegionAndTheQuotedTextsStandAsQuoted) {
    for (const TextRow& row : texts) {
        const std::string place = where(row.room, row.variant, row.command);
        // Six empty lines to begin with; a message fills the first three and the rest stay empty,
        // so the checks below serve both kinds of text.
        std::array<std::string, 6> lines;
        if (row.command) {
            const Check* check = textCheck(row.room, row.variant, row.command);
            // An assertion and not an expectation, because the pointer is used on the next line.
            ASSERT_NE(check, nullptr) << place;
            const MessageLines message = textOf(*check);
            std::copy(message.begin(), message.end(), lines.begin());
        } else {
            lines = variantOf(row.room, row.variant).description;
        }
        for (int line = 1; line <= 6; ++line)
            EXPECT_EQ(lines[static_cast<std::size_t>(line - 1)].empty(), line > row.lines)
                << place << " line " << line;
        for (const Quote& quote : row.quotes) {
            const std::string& line = lines[static_cast<std::size_t>(quote.line - 1)];
            if (quote.whole)
                EXPECT_EQ(line, quote.text) << place << " line " << quote.line;
            else
                EXPECT_EQ(line.substr(0, std::string_view(quote.text).size()), quote.text)
                    << place << " line " << quote.line;
        }
        // Western texts may be 72 characters wide, those of the town 69.
        expectWellWrapped(lines, row.command ? 3 : 6, inWest(row.room) ? 72 : 69, place);
    }
}

// Every description and every text of rooms 1 to 20 is in the table above, or repeats one
// that is, so the table's line counts, widths and quotes cover them all.
TEST(WesternTownTexts, EveryTextOfTheRegionsIsAccountedFor) {
    std::set<std::string> described, messages;
    // Splits the rows by kind: those with a command go into messages, those without into
    // described.
    for (const TextRow& row : texts)
        (row.command ? messages : described).insert(where(row.room, row.variant, row.command));
    for (const SameMessage& same : sameMessages) {
        const Check* check = textCheck(same.room, same.variant, same.command);
        const Check* as = textCheck(same.asRoom, same.asVariant, same.asCommand);
        ASSERT_TRUE(check && as) << where(same.room, same.variant, same.command);
        EXPECT_EQ(textOf(*check), textOf(*as)) << where(same.room, same.variant, same.command);
        // Added once compared, so the walk below accepts a repeated text just as it accepts one
        // quoted in the table.
        messages.insert(where(same.room, same.variant, same.command));
    }
    // Here lines are counted from 0, and 1 is added for the failure message alone.
    for (const SameLines& same : sameLines)
        for (int line = 0; line < same.count; ++line)
            EXPECT_EQ(variantOf(same.room, same.later).description[static_cast<std::size_t>(line)],
                      variantOf(same.room, same.earlier).description[static_cast<std::size_t>(line)])
                << where(same.room, same.later, nullptr) << " line " << line + 1;

    // From here the direction turns: the rooms are walked and looked up in the sets, so a text
    // added to a room but to no table fails.
    for (const Room& room : world().rooms()) {
        if (!inRegions(room.id)) continue;
        for (const Variant& variant : room.variants) {
            EXPECT_TRUE(described.count(where(room.id, variant.name, nullptr)))
                << where(room.id, variant.name, nullptr);
            for (const Check& check : variant.turnChecks) {
                if (!hasText(check)) continue;
                bool listed = false;
                // A check can accept several spellings, and one of them in the tables is enough to
                // count it as listed. The wrapping is tested whether or not it is listed.
                for (const std::string& command : check.commands.texts) {
                    const std::string place = where(room.id, variant.name, command.c_str());
                    listed = listed || messages.count(place) > 0;
                    expectWellWrapped({textOf(check)[0], textOf(check)[1], textOf(check)[2]}, 3,
                                      inWest(room.id) ? 72 : 69, place);
                }
                EXPECT_TRUE(listed) << where(room.id, variant.name, check.commands.texts[0].c_str());
            }
            // Describe effects put a new line into the room during play. They appear in no table
            // above, so their width is tested here against the same limits as the descriptions.
            for (const Check& check : variant.turnChecks)
                for (const Effect& effect : check.effects)
                    if (effect.kind == Effect::Kind::Describe) {
                        EXPECT_LE(effect.text[0].size(), inWest(room.id) ? 72u : 69u);
                    }
        }
    }
}

// The bookseller's bestseller is the book the player later reads: the same writer.
TEST(WesternTownTexts, TheBookshopNamesTheWriterOfTheBook) {
    const std::string line3 = variantOf(Bookshop, 'A').description[2];
    // The blank in front makes the name stand as a word of its own and not as the tail of a longer
    // one.
    const std::string ending = std::string(" ") + bookAuthor + ".";
    // Must hold before the subtraction below, which would wrap round to a huge position if the
    // line were shorter than the ending.
    ASSERT_GE(line3.size(), ending.size());
    EXPECT_EQ(line3.substr(line3.size() - ending.size()), ending);
}

// --- Played --------------------------------------------------------------------------------

// A path of commands: "v|j|pro krovi|@" types each command and Enter; "@" is one key
// that closes a message box.
std::string walk(std::string_view path) {
    // "v|pro krovi|@" becomes "line v", "line pro krovi" and "key Enter", each on its own line. An
    // empty path gives an empty script, which leaves the game at its first prompt.
    std::string script;
    while (!path.empty()) {
        const std::size_t bar = path.find('|');
        // With no bar left, find gives npos and substr takes the rest, which is then the last
        // step.
        const std::string_view step = path.substr(0, bar);
        // Only a step that is exactly "@" becomes a bare key; within a longer step the sign would
        // be typed.
        script += step == "@" ? std::string("key Enter\n") : "line " + std::string(step) + "\n";
        // The loop ends on an empty rest, so a bar at the very end adds no command.
        path = bar == std::string_view::npos ? std::string_view() : path.substr(bar + 1);
    }
    return script;
}

// Leaves out the bar when one side is empty: "|vez sirky" would type an empty command before the
// real one and spend a turn on it.
std::string joinPaths(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    return std::string(a) + "|" + std::string(b);
}

// The ways from the cottage, as a player walks them.
constexpr const char* toBrook = "v|j|z|j";
// The ways to the fencer, the fort and the tree meadow share v|j|j|j|v and part after it. The
// letters are the directions of the compass: v east, j south, z west, s north.
constexpr const char* toFencer = "v|j|j|j|v|v";
constexpr const char* toFort = "v|j|j|j|v|s|v";
constexpr const char* toTreeMeadow = "v|j|j|j|v|s|s|v";
constexpr const char* toTownRoad = "v|v";
constexpr const char* toBees = "v|v|v|s|s|z|z";

// Starts a fresh game at each call, so nothing carries over from an earlier one. To look at a
// moment and at what follows, tests call it twice, the second time with the path extended.
Played walked(std::string_view path, const Game& game = testing::oneNewGame) {
    return play(walk(path), game);
}

// What the screen shows from (row, column) over `width` cells, without the blanks and
// unreadable cells at its end.
std::string shown(const Played& played, int row, int column, std::size_t width) {
    // Cells are kept apart until the end has been trimmed, because the mark of an unreadable cell
    // is two bytes long and cannot be cut from a joined string as one char.
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < width; ++i) cells.push_back(played.text(row, column + static_cast<int>(i), 1));
    // Blanks at the start or in the middle stay. An item line with "SIRKY" and 19 blanks gives
    // "SIRKY", and a blank line gives an empty string.
    while (!cells.empty() && (cells.back() == " " || cells.back() == "\u00b7" || cells.back().empty()))
        cells.pop_back();
    std::string out;
    for (const std::string& cell : cells) out += cell;
    return out;
}
std::string roomLine(const Played& played, int line) { return shown(played, line + 1, 3, 74); }
std::string itemLine(const Played& played, int line) { return shown(played, line + 13, 6, 24); }
// Reads the same cells as roomLine, since a message takes the place of the room's text. The two
// names tell which of them the test expects there, and expectMessage confirms it by the box's own
// prompt.
std::string messageLine(const Played& played, int line) { return shown(played, line + 1, 3, 74); }


// The message box shows `lines` lines, the first opening with `opening`.
void expectMessage(const Played& played, std::string_view opening, int lines, const std::string& place) {
    // This prompt belongs to the message box and tells it from a room description standing in the
    // same cells.
    EXPECT_EQ(played.text(22, 21, 29), "Neco zmackni, at se hnem dal.") << place;
    EXPECT_EQ(messageLine(played, 1).substr(0, opening.size()), opening) << place;
    // Lines after the stated number must be blank, which also catches remains of the room's text
    // below a short message.
    for (int line = 1; line <= 3; ++line)
        EXPECT_EQ(messageLine(played, line).empty(), line > lines) << place << " line " << line;
}

struct ItemWay {
    const char* item;
    // Where play begins: at the cottage, or by startIn in a given room with flags set by hand when
    // the whole way would be long.
    Game game;
    const char* before;  // the way to the item and what it takes to get at it
    const char* take;
    int slot;
    const char* panel;
    // A pointer to a GameState member, read as state.*has, so one loop can test a different flag
    // for each item.
    Flag has;
    int roomLineAfter;  // the room's next variant no longer shows the item here
    const char* lineAfter;
};

// Gives the ordinary new game as a Game value, so that table rows name their start in the same
// form as those using startIn.
Game newGameFromTheCottage() { return testing::oneNewGame; }

// Built on first use and then kept. Holding it inside a function avoids depending on the order in
// which global objects of different files are set up.
const std::vector<ItemWay>& itemWays() {
    static const std::vector<ItemWay> ways = {
        {"matches", newGameFromTheCottage(), "", "vez sirky", 1, "SIRKY", &G::hasMatches, 3,
         "oknem je prazdna lavicka."},
        {"knife", newGameFromTheCottage(), "v|j|z|j|pro krovi|@", "vez nuz", 2, "NUZ", &G::hasKnife, 3,
         "za potokem je vysoka hradni zed."},
        {"hood", newGameFromTheCottage(), "v|j|z|j|pro krovi|@|vez nuz|s|v|j|j|v|v|zab sermire|@",
         "vez kuklu", 2, "KUKLA", &G::hasHood, 5, "byl jeste brutalnejsi nez oni."},
        {"little money", newGameFromTheCottage(), "v|j|j|j|v|s|v|rek kostiban|@", "vez penize", 1,
         "TROCHA PENEZ", &G::hasSmallMoney, 2, "ky popsany papir."},
        {"boomerang", newGameFromTheCottage(), toTreeMeadow, "vez bumerang", 3, "BUMERANG",
         &G::hasBoomerang, 2, "stoji velky, preveliky strom."},
        {"hourglass", newGameFromTheCottage(), toTownRoad, "vez hodiny", 4, "PRESYPACI HODINY",
         &G::hasHourglass, 2, "asi od nejake budovy."},
        {"hook", newGameFromTheCottage(), "v|j|j|j|v|s|v|rek kostiban|@|vez vak|z|j|z|s|s|s|v|v|s",
         "kup hacek", 1, "HACEK", &G::hasHook, 2, "stoji socha."},
        {"book", startIn(Bookshop, [](GameState& s) { s.hasBigMoney = 1; }), "", "kup knihu", 1, "KNIHA",
         &G::hasBook, 2, "bude tezke."},
        {"honey", newGameFromTheCottage(),
         "v|j|z|j|pro krovi|@|vez nuz|s|v|j|j|v|v|zab sermire|@|vez kuklu|z|z|s|s|s|v|v|s|s|z|z|pou kuklu|@",
         "vez med", 2, "VCELI MED", &G::hasHoney, 2, "z nej vybral vsechen med a vcely odletely."},
    };
    return ways;
}

TEST(WesternTownItems, EachItemGoesFromItsRoomIntoThePanelOnce) {
    for (const ItemWay& way : itemWays()) {
        const Played before = walked(way.before, way.game);
        // Stops if the way there did not end at a prompt: an unexpected box or death would make
        // the comparisons below meaningless.
        ASSERT_TRUE(atPrompt(before)) << way.item << ": " << before.result.error;
        // Tests for a different text and not for a blank line, because the line may hold another
        // item: before the hook it shows the little money.
        EXPECT_NE(itemLine(before, way.slot), way.panel) << way.item;
        EXPECT_EQ(before.state.*way.has, 0) << way.item;

        // The matches are taken in the first room with no way before them, which is why joinPaths
        // has to accept an empty first part.
        const std::string taken = joinPaths(way.before, way.take);
        const Played after = walked(taken, way.game);
        ASSERT_TRUE(atPrompt(after)) << way.item;
        EXPECT_EQ(itemLine(after, way.slot), way.panel) << way.item;
        EXPECT_EQ(after.state.*way.has, 1) << way.item;
        EXPECT_EQ(roomLine(after, way.roomLineAfter), way.lineAfter) << way.item;

        // Taking it once more finds nothing.
        Played again = walked(joinPaths(taken, way.take), way.game);
        // The typed command is set equal because it is not under test. The rest of the state is,
        // so a second take that changed a flag, an item line or a message would fail.
        again.state.command = after.state.command;
        EXPECT_EQ(again.state, after.state) << way.item;
    }
}

// The password comes from the smoker, for a light.
TEST(WesternTownPuzzles, TheSmokerTellsThePasswordForALight) {
    // Takes the matches, then goes by the signpost and the dusty road to the smoker.
    const std::string lit = "vez sirky|v|j|z|pou sirky";
    Played played = walked(lit);
    expectMessage(played, "Muz asi 10 minut slukoval, dym mu sel", 3, "smoker");
    EXPECT_EQ(messageLine(played, 3), "do tvrze a rekni heslo KOSTIBAN a dostanes je'.S tim odesel pryc.");

    // The key closes the box, and the next turn shows variant B, as the smoker has left.
    played = walked(lit + "|@");
    EXPECT_EQ(roomLine(played, 1).substr(0, 36), "Stojis na blize neurcitelne cestice.");
    // The earlier description had four lines and this one has a single line, so leftovers would
    // show here.
    for (int line = 2; line <= 6; ++line) EXPECT_EQ(roomLine(played, line), "") << line;
    EXPECT_EQ(itemLine(played, 1), "");
    EXPECT_EQ(played.state.hasMatches, 0);

    // The matches are gone: neither the smoker's path nor the cottage does anything with them.
    for (const char* after : {"pou sirky", "v|s|z|pou sirky"}) {
        const Played quiet = walked(lit + "|@|" + after);
        EXPECT_TRUE(atPrompt(quiet)) << after;
        // Message lines stay in the state after a box is closed. The password still in the third
        // one shows that no later message has replaced it.
        EXPECT_TRUE(quiet.state.messageText[2].find("KOSTIBAN") != std::string::npos) << after;
        EXPECT_FALSE(quiet.returned) << after;
    }
}

TEST(WesternTownPuzzles, TheBrookHidesTheKnifeInTheDogRoses) {
    const std::string searched = joinPaths(toBrook, "pro krovi");
    Played played = walked(searched);
    expectMessage(played, "Pro tebe bohuzel,to bylo sipkove krovi.", 3, "bushes");
    // Closing the box reveals the rewritten third line. The variant is still A, since it changes
    // when the knife is taken.
    played = walked(searched + "|@");
    EXPECT_EQ(roomLine(played, 3), "na zemi lezi nuz, ktery jsi nasel.Za potokem je vysoka hradni zed.");
    EXPECT_EQ(played.state.knifeFound, 1);

    // Searched, left, come back: the glint again, yet the knife is taken at once.
    played = walked(searched + "|@|s|j");
    EXPECT_EQ(roomLine(played, 3), "neco se v nem totiz leskne.Za potokem je vysoka hradni zed.");
    played = walked(searched + "|@|s|j|vez nuz");
    EXPECT_EQ(itemLine(played, 2), "NUZ");
    EXPECT_EQ(roomLine(played, 3), "za potokem je vysoka hradni zed.");
}

TEST(WesternTownPuzzles, TheKnifeStaysInTheFencerAndLeavesHisHood) {
    // The bushes must be searched before the knife can be taken, and "@" closes that box; without
    // it the next step would be spent on closing it.
    const std::string killed = "v|j|z|j|pro krovi|@|vez nuz|s|v|j|j|v|v|zab sermire";
    Played played = walked(killed);
    expectMessage(played, "Sermir padl na zem a skonal.", 2, "fencer");
    played = walked(joinPaths(killed, "@"));
    EXPECT_EQ(itemLine(played, 2), "");
    EXPECT_EQ(played.state.hasKnife, 0);
    EXPECT_EQ(roomLine(played, 4).substr(0, 38), "sermu.Mrtvola jednoho tady jeste lezi.");
    EXPECT_EQ(roomLine(played, 6), "videt kuklu.");
    // The path already ends with the open box, so "@" has to come before the next command.
    played = walked(joinPaths(killed, "@|pro mrtvolu"));
    expectMessage(played, "Byla brutalne zabita, protoze nuz je vzadech", 2, "corpse");
}

TEST(WesternTownPuzzles, ThePasswordMakesTheFortThrowOutTheBag) {
    // Commands are matched in lower case, so the password must work however the player types it.
    for (const char* password : {"rek kostiban", "REK Kostiban"}) {
        const std::string said = std::string(toFort) + "|" + password;
        Played played = walked(said);
        expectMessage(played, "Nekdo otevrel dvere, a se slovy:'Zase nas", 2, password);
        played = walked(said + "|@");
        // The bag appears as a rewritten line and not as a new variant, so it disappears from the
        // text when the player leaves and returns.
        EXPECT_EQ(roomLine(played, 2), "ky popsany papir.Na zemi lezi vak s penezi.") << password;
    }
    // Once the bag is taken the fort has nothing more to give.
    Played played = walked(joinPaths(toFort, "rek kostiban|@|vez vak|rek kostiban"));
    expectMessage(played, "Nekdo otevrel dvere, a se slovy:'Mas smulu", 2, "again");
    played = walked(joinPaths(toFort, "rek penize"));
    EXPECT_EQ(messageLine(played, 1), "Nekdo otevrel a zarval:'Zadarmo ani kure nehrabe.'");
}

TEST(WesternTownPuzzles, TheStallSellsTheHookButNotTheRod) {
    // Sets the flag alone and writes nothing to the item panel, which is enough because the stall
    // looks at the flag.
    const Game withMoney = startIn(FishingStall, [](GameState& s) { s.hasSmallMoney = 1; });
    Played played = walked("kup prut", withMoney);
    expectMessage(played, "'Tolik penez zase nemas, kdybys mel tak", 2, "rod");
    played = walked("kup prut|@", withMoney);
    // The refusal costs nothing: the money is still held and the stall still has its hook.
    EXPECT_EQ(played.state.hasSmallMoney, 1);
    EXPECT_EQ(played.state.hookBought, 0);

    // The purchase brings variant B, where the statue can be seen. Before it, the same command
    // does nothing, as the quiet cases further down check.
    played = walked("kup hacek|pro sochu", withMoney);
    expectMessage(played, "Je to socha zakladatele zdejsi vesnicky", 2, "statue");
    played = walked("kup hacek|pro trziste", withMoney);
    EXPECT_EQ(messageLine(played, 1), "Je tu plno stolu a regalu, vse je po vcerejsim desti trochu navlhle.");
}

TEST(WesternTownPuzzles, TheHoodKeepsTheBeesAwayFromTheHoney) {
    // Starts next door and not in the meadow itself, so that the player walks in as in the real
    // game and the room's entry takes place.
    const Game hooded = startIn(SmallCrossroads, [](GameState& s) { s.hasHood = 1; });
    Played played = walked("z|pou kuklu", hooded);
    expectMessage(played, "Vcely zustaly tam kde jsou, protoze se", 2, "hood");
    played = walked("z|pou kuklu|@", hooded);
    EXPECT_EQ(played.text(15, 6, 2), "  ");  // line 2 holds one blank
    // The used hood leaves a single blank in its line and not an empty text, so a test for
    // emptiness would fail here. The honey later writes over it.
    EXPECT_EQ(played.state.inventorySlots[1], " ");
    EXPECT_EQ(played.state.hasHood, 0);
    played = walked("z|pou kuklu|@|vez med", hooded);
    EXPECT_EQ(itemLine(played, 2), "VCELI MED");
}

// --- Deaths --------------------------------------------------------------------------------

struct Death {
    const char* name;
    Game game;
    // An owned string, unlike the other texts, because some paths are put together by joinPaths
    // and would not outlive the row otherwise.
    std::string path;
    const char* opening;
    int lines;
    // Null when the death uses up no item; the test must check for that before reading the flag.
    Flag lost = nullptr;  // the item used up on the way, 0 afterwards
};

const std::vector<Death>& deaths() {
    // Comes before the list because two rows copy it: attacking the bookseller and merely drawing
    // the knife end alike.
    static const Game knifeInBookshop = startIn(Bookshop, [](GameState& s) { s.hasKnife = 1; });
    static const std::vector<Death> list = {
        {"window", newGameFromTheCottage(), "ote okno", "S namahou jse's vyskrabal na lavicku", 3},
        {"window, bench empty", newGameFromTheCottage(), "vez sirky|ote okno",
         "S namahou jse's vyskrabal na lavicku", 3},
        {"cottage burnt, matches on the bench", newGameFromTheCottage(), "tumpa|pou sirky",
         "Stacilo jednou skrtnout a dum krasne vzplanul a ty jsi uhorel s nim", 1, &G::hasMatches},
        {"cottage burnt", newGameFromTheCottage(), "vez sirky|pou sirky",
         "Stacilo jednou skrtnout a dum krasne vzplanul a ty jsi uhorel s nim.", 1, &G::hasMatches},
        {"brook jumped", newGameFromTheCottage(), "v|j|z|j|sko potok", "Uspesne jsi se udrazil pekne s rozbehem", 2},
        {"brook jumped with the knife", newGameFromTheCottage(), "v|j|z|j|pro krovi|@|vez nuz|sko potok",
         "Uspesne jsi se udrazil pekne s rozbehem", 2},
        {"crate looked at", newGameFromTheCottage(), "v|j|j|j|v|v|pro bednu", "Sermir se na tebe krveziznive vrhl", 2},
        {"crate taken, knife held", newGameFromTheCottage(), "v|j|z|j|pro krovi|@|vez nuz|s|v|j|j|v|v|vez bednu",
         "Sermir se na tebe krveziznive vrhl", 2},
        {"bookseller attacked", knifeInBookshop, "zab prodavace", "Ihned po tom, co jsi vytasil", 3, &G::hasKnife},
        {"knife drawn in the bookshop", knifeInBookshop, "pou nuz", "Ihned po tom, co jsi vytasil", 3, &G::hasKnife},
        {"honey without the hood", newGameFromTheCottage(), joinPaths(toBees, "vez med"),
         "Vcely te nenechaly ani se priblizit k", 2},
        {"hive burnt", newGameFromTheCottage(), joinPaths("vez sirky", joinPaths(toBees, "pou sirky")), "Ul vzplanul a s nim i sucha trava",
         3, &G::hasMatches},
    };
    return list;
}

TEST(WesternTownDeaths, EachDeathShowsItsTextThenTheGravestoneAndEndsTheGame) {
    for (const Death& death : deaths()) {
        Played played = walked(death.path, death.game);
        expectMessage(played, death.opening, death.lines, death.name);
        // A null member pointer must not be applied to the state, so deaths that cost no item skip
        // this test.
        if (death.lost) {
            EXPECT_EQ(played.state.*death.lost, 0) << death.name;
        }
        // The death is settled, yet the game has not returned: the message and then the gravestone
        // each wait for a key.
        EXPECT_FALSE(played.returned) << death.name;

        played = walked(joinPaths(death.path, "@"), death.game);
        EXPECT_EQ(played.text(16, 35, 6), "ZEMRIT") << death.name;
        EXPECT_FALSE(played.returned) << death.name;

        // The second key leaves the gravestone, and only now does the game come back with status
        // 0.
        played = walked(joinPaths(death.path, "@|@"), death.game);
        EXPECT_TRUE(played.returned) << death.name;
        EXPECT_EQ(played.result.status, 0) << death.name;
    }
}

// --- Edge cases ----------------------------------------------------------------------------

// The little money writes over "SIRKY", yet the matches still light the smoker's cigarette,
// which empties line 1 while the money is still held; the password works before the smoker
// ever told it.
TEST(WesternTownEdges, TheLittleMoneyHidesTheMatchesThatStillLightTheSmoker) {
    const std::string money = "vez sirky|v|j|j|j|v|s|v|rek kostiban|@|vez penize";
    Played played = walked(money);
    // The fort accepted the password although the smoker had not been met, so it depends on the
    // words and not on this flag.
    EXPECT_EQ(played.state.smokerHelped, 0);
    EXPECT_EQ(itemLine(played, 1), "TROCHA PENEZ");
    EXPECT_EQ(played.state.hasMatches, 1);

    // From the fort back west and north to the smoker, with the matches held but not shown.
    const std::string smoker = money + "|z|j|z|s|s|z|pou sirky";
    played = walked(smoker);
    expectMessage(played, "Muz asi 10 minut slukoval, dym mu sel", 3, "smoker");
    played = walked(smoker + "|@");
    EXPECT_EQ(itemLine(played, 1), "");
    EXPECT_EQ(played.state.hasSmallMoney, 1);

    played = walked(smoker + "|@|v|s|v|v|s|kup hacek");
    EXPECT_EQ(itemLine(played, 1), "HACEK");
    EXPECT_EQ(played.state.hasSmallMoney, 0);
    EXPECT_EQ(played.state.hasHook, 1);
}

TEST(WesternTownEdges, TheBagThrownAndLeftIsStillThereOnReturn) {
    // Leaves west and returns with the bag still lying there, the same situation as the knife left
    // in the bushes.
    const std::string back = joinPaths(toFort, "rek kostiban|@|z|v");
    Played played = walked(back);
    // Entering afresh restores the plain second line, so the bag is no longer mentioned, yet the
    // take below succeeds.
    EXPECT_EQ(roomLine(played, 2), "ky popsany papir.");
    played = walked(back + "|vez penize");
    EXPECT_EQ(itemLine(played, 1), "TROCHA PENEZ");
    EXPECT_EQ(played.state.fortMoneyTaken, 1);
}

TEST(WesternTownEdges, TheBeesCalmEndsWhenThePlayerLeavesTheMeadow) {
    const Game hooded = startIn(SmallCrossroads, [](GameState& s) { s.hasHood = 1; });
    Played played = walked("z|pou kuklu|@", hooded);
    EXPECT_EQ(played.state.beesCalmed, 1);
    // One step out and back is enough to end the calm. The hood was used up before, so it cannot
    // be used a second time.
    played = walked("z|pou kuklu|@|v|z", hooded);
    EXPECT_EQ(played.state.beesCalmed, 0);
    EXPECT_EQ(played.state.inventorySlots[1], " ");
    // With the bees no longer calmed, the command that gave the honey before now leads to a death;
    // the next path closes its box and finds the gravestone.
    played = walked("z|pou kuklu|@|v|z|vez med", hooded);
    expectMessage(played, "Vcely te nenechaly ani se priblizit k", 2, "bees");
    played = walked("z|pou kuklu|@|v|z|vez med|@", hooded);
    EXPECT_EQ(played.text(16, 35, 6), "ZEMRIT");
}

// Both kinds of money: the heap buys the book, and in the same turn the bookseller still
// sneers at the little money.
TEST(WesternTownEdges, BothKindsOfMoneyBuyTheBookAndDrawTheSneer) {
    // Sets both flags by hand, because two checks on "kup knihu" look at different ones and both
    // should act in one turn.
    const Game rich = startIn(Bookshop, [](GameState& s) {
        s.hasSmallMoney = 1;
        s.hasBigMoney = 1;
    });
    Played played = walked("kup knihu", rich);
    expectMessage(played, "Prodavac se naklonil nad penize a", 2, "both");
    EXPECT_EQ(messageLine(played, 2), "Asi jo.");
    // The box is still open here and the book is already held, so the purchase takes effect before
    // the key is awaited.
    EXPECT_EQ(played.state.hasBook, 1);
    EXPECT_EQ(played.state.hasBigMoney, 0);
    EXPECT_EQ(played.state.hasSmallMoney, 1);

    // A single key brings the room back, so the two checks together opened one box.
    played = walked("kup knihu|@", rich);
    EXPECT_EQ(itemLine(played, 1), "KNIHA");
    EXPECT_EQ(roomLine(played, 2), "bude tezke.");
    // Variant A had the bestseller in its third line; here it must be blank.
    EXPECT_EQ(roomLine(played, 3), "");

    // With the little money alone the sneer is all there is.
    const Game poor = startIn(Bookshop, [](GameState& s) { s.hasSmallMoney = 1; });
    played = walked("kup knihu|@", poor);
    EXPECT_EQ(played.state.hasBook, 0);
    // Read from the state because the box is already closed; message lines outlast it.
    EXPECT_EQ(played.state.messageText[1], "Asi jo.");
}

// Commands that fit the room's words but not its state: nothing changes, nothing shows.
struct Quiet {
    const char* name;
    Game game;
    // The way to the situation, which has to end at a prompt with no box left open.
    const char* before;
    const char* command;
};

TEST(WesternTownEdges, ACommandWithoutWhatItNeedsDoesNothing) {
    // The four starts have no flag set by hand, so whatever a command needs must come from the
    // path before it.
    const Game cottage = newGameFromTheCottage();
    const Game stall = startIn(FishingStall, [](GameState&) {});
    const Game bookshop = startIn(Bookshop, [](GameState&) {});
    const Game bees = startIn(BeeMeadow, [](GameState&) {});
    // Many of these commands work elsewhere in this file once their condition holds, so a case
    // fails if that condition is dropped. In "smoker gone", "tumpa" hands the matches back, so the
    // man's absence is what keeps the command quiet.
    const Quiet cases[] = {
        {"knife before the search", cottage, toBrook, "vez nuz"},
        {"money before the password", cottage, toFort, "vez penize"},
        {"bag before the password", cottage, toFort, "vez vak"},
        {"beggar at the fort after the bag", cottage, "v|j|j|j|v|s|v|rek kostiban|@|vez vak", "rek penize"},
        {"fencer without the knife", cottage, toFencer, "pou nuz"},
        {"fencer unarmed", cottage, toFencer, "zab sermire"},
        {"crate by the corpse", cottage, "v|j|z|j|pro krovi|@|vez nuz|s|v|j|j|v|v|zab sermire|@", "pro bednu"},
        {"crate after the hood", cottage, "v|j|z|j|pro krovi|@|vez nuz|s|v|j|j|v|v|zab sermire|@|vez kuklu",
         "vez bednu"},
        {"smoker without matches", cottage, "v|j|z", "pou sirky"},
        {"smoker gone", cottage, "vez sirky|v|j|z|pou sirky|@|tumpa", "pou sirky"},
        {"matches taken twice", cottage, "vez sirky", "vez sirky"},
        {"rod without money", stall, "", "kup prut"},
        {"hook without money", stall, "", "kup hacek"},
        {"statue hidden by the stall", stall, "", "pro sochu"},
        {"market at the busy stall", stall, "", "pro trziste"},
        {"book without money", bookshop, "", "kup knihu"},
        {"bookseller, no knife", bookshop, "", "pou nuz"},
        {"bookseller attacked unarmed", bookshop, "", "zab prodavace"},
        {"hive without matches", bees, "", "pou sirky"},
        {"bees without a hood", bees, "", "pou kuklu"},
        {"the small crossroads north", startIn(SmallCrossroads, [](GameState&) {}), "", "s"},
    };
    for (const Quiet& quiet : cases) {
        // The same path is played without and then with the command, and the two results are
        // compared, so no expected text has to be written down.
        const Played before = walked(quiet.before, quiet.game);
        ASSERT_TRUE(atPrompt(before)) << quiet.name;
        Played after = walked(joinPaths(quiet.before, quiet.command), quiet.game);
        EXPECT_TRUE(atPrompt(after)) << quiet.name;
        // The two runs end on different commands, so that field is made equal before the whole
        // states are compared. The stored message lines take part, which would reveal a message
        // even after its box closed.
        after.state.command = before.state.command;
        EXPECT_EQ(after.state, before.state) << quiet.name;
        // The state alone could miss something drawn straight on the screen, so the six room lines
        // are compared as well.
        for (int line = 1; line <= 6; ++line)
            EXPECT_EQ(roomLine(after, line), roomLine(before, line)) << quiet.name << " line " << line;
    }
}

}  // namespace
}  // namespace zaldor
