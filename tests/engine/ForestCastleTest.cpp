// The forest and the castle lands, rooms 21 to 35: their texts as the tables hold them, and
// every puzzle and death as a player meets them, played on the headless console and read
// from the screen's pixels.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Rooms.h"
#include "tests/engine/Played.h"
#include "tests/engine/RegionTestSupport.h"
#include "tests/engine/Walkthrough.h"

namespace zaldor {
namespace {

using testing::atGravestone;
using testing::atPrompt;
using testing::inMessageBox;
using testing::inventoryLine;
using testing::litMarks;
using testing::panelLine;
using testing::play;
using testing::Played;
using testing::startIn;
using testing::variantOf;
using testing::walkthroughScript;
using G = GameState;
using enum RoomId;

// Compares enumerator values, so it holds only while the enum keeps the two lands together, with
// ForestPath first and CastleGate last. Both ends count. A room added between them enters the text
// checks below at once and needs its own rows in `texts`.
bool inForestOrCastle(RoomId room) {
    return static_cast<int>(room) >= static_cast<int>(ForestPath) &&
           static_cast<int>(room) <= static_cast<int>(CastleGate);
}

// Takes the first effect that carries a message, a death or a set message, and returns a pointer
// into the check itself, so the check must outlive the result. Null means the check shows no text,
// which callers use as a test. Inventory and Describe effects also hold text but are passed over
// here.
const MessageLines* textOf(const Check& check) {
    for (const Effect& effect : check.effects)
        if (effect.kind == Effect::Kind::Message || effect.kind == Effect::Kind::Death ||
            effect.kind == Effect::Kind::SetMessage)
            return &effect.text;
    return nullptr;
}

// Looks through the whole effect list, not just the effect whose text `textOf` returns, so a death
// placed after a plain message still counts.
bool kills(const Check& check) {
    for (const Effect& effect : check.effects)
        if (effect.kind == Effect::Kind::Death) return true;
    return false;
}

// The `which`-th check of the variant that accepts the command and shows a text.
const Check* textCheck(RoomId room, char variant, const char* command, int which = 0) {
    // The order of the conditions matters: `which` is counted down only for a check that accepts
    // the command and has a text. With `which` 1, as for "ote branu" at the closed gate, the first
    // such check lowers it to 0 and is passed over, and the second is returned.
    for (const Check& check : variantOf(room, variant).turnChecks)
        if (check.commands.accepts(command) && textOf(check) && which-- == 0) return &check;
    // Reached when fewer than `which` + 1 checks match. The table test asserts on this null, but
    // the `said` helper dereferences the result directly.
    return nullptr;
}

// The description line that the check accepting `command` (no command: the variant's
// start-of-turn step) rewrites.
const Effect* rewriteOf(RoomId room, char variant, const char* command) {
    // Both lists have the same type, so the conditional below picks one of them without copying,
    // and the returned pointer refers to the variant's own effect. Without a command the first
    // Describe among the steps is taken, whatever commands the steps carry.
    const Variant& form = variantOf(room, variant);
    for (const Check& check : command ? form.turnChecks : form.turnSteps)
        if (!command || check.commands.accepts(command))
            for (const Effect& effect : check.effects)
                if (effect.kind == Effect::Kind::Describe) return &effect;
    return nullptr;
}

// --- The texts in the tables ---------------------------------------------------------------

enum class Fits { Opens, Is, Ends };

// One expectation about one line of a text. Long lines are quoted only by their opening or ending,
// and short ones can be quoted whole.
struct Quote {
    // Counted from 1, as on the screen's panel; readers subtract 1 before indexing.
    int line;
    Fits fits;
    const char* text;
};

// Tells the table test where to look a row up. Message and Death rows are found the same way and
// differ only in whether the check must kill.
enum class Source {
    Description,  // the variant's six lines
    Message,      // the three lines of the check accepting `command`
    Death,        // the same, and the check kills
    Rewrite,      // the line the check (or, without a command, the step) rewrites
};

// One text of the tables and what is expected of it. `command` may be null only for a Description
// or for a Rewrite made by a step, because Message and Death rows hand it on to `accepts`.
struct TextRow {
    RoomId room;
    char variant;
    Source source;
    const char* command;
    int lines;  // lines 1 to `lines` hold text, the rest are empty (not for rewrites)
    // May hold several quotes for the same line, as for the last line of the tale read to the
    // guard, whose beginning and end are both pinned. A Rewrite row must hold exactly one.
    std::vector<Quote> quotes;
    int which = 0;  // of several checks accepting the command
};

// The test below also reads this table backwards: each variant of the region needs a Description
// row, and each turn check with a text needs a Message or Death row whose command it accepts. A
// new text in the rooms therefore fails the test until a row is added here. Rewrites are checked
// only where a row names them.
const TextRow texts[] = {
    {ForestPath, 'A', Source::Description, nullptr, 3,
     {{1, Fits::Opens, "Plizis se tak nenapadne po cesticce,"}}},
    {BearClearing, 'A', Source::Description, nullptr, 3,
     {{1, Fits::Opens, "Prisel jsi na palouk v hlubokem"}}},
    {BearClearing, 'A', Source::Death, "z", 3,
     {{1, Fits::Opens, "To asi nepujde.Medved se na tebe lacne"}}},
    {BearClearing, 'A', Source::Message, "dej med", 1,
     {{1, Fits::Is, "Medved te nechal byt a odesel si snist svuj zvanec."}}},
    {BearClearing, 'A', Source::Death, "zab medveda", 3,
     {{1, Fits::Opens, "Ten jak uvidel lesknouci se predmet,"}, {3, Fits::Ends, "..."}}},
    {BearClearing, 'B', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Prisel jsi na palouk v hlubokem"}}},
    {BearClearing, 'B', Source::Message, "pro stopy", 1,
     {{1, Fits::Is, "Jsou to velike medvedi stopy, jeste celkem cerstve."}}},
    {ForestCrossroads, 'A', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Prisel jsi na rozcesti.Na severu"}}},
    {DeepForest, 'A', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Jdes hlubokym lesem, nikde nikdo, vsude"}, {2, Fits::Ends, "... To asi ne!"}}},
    {DeadEnd, 'A', Source::Description, nullptr, 1,
     {{1, Fits::Opens, "Kolem tebe je husty les, cesta zde"}}},
    {Lodge, 'A', Source::Description, nullptr, 4,
     {{1, Fits::Opens, "Prisel jsi k mistni hajovne.Vejit"}}},
    {Lodge, 'A', Source::Death, "j", 3,
     {{1, Fits::Opens, "Mas zkratka smulu, nebo jsi slepy, nebo"}}},
    {Lodge, 'A', Source::Message, "pou rybu", 2,
     {{1, Fits::Opens, "Psi si te uz nevsimali a pustili se do"}}},
    {Lodge, 'A', Source::Message, "pro plot", 2,
     {{1, Fits::Opens, "Je to dreveny nenatreny zhnily plot, ve"}}},
    {Lodge, 'B', Source::Description, nullptr, 3,
     {{1, Fits::Opens, "Prisel jsi k mistni hajovne.Vejit"}}},
    {Lodge, 'B', Source::Message, "pro plot", 2,
     {{1, Fits::Opens, "Je to dreveny nenatreny zhnily plot, ve"}}},
    {HollowTree, 'A', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Presel jsi k velikemu kosatemu stromu.Do"}}},
    {HollowTree, 'A', Source::Message, "pro strom", 1,
     {{1, Fits::Is, "Je to obycejny, ale jiste uz stary kosaty buk s dutinou uprostred."}}},
    {HollowTree, 'A', Source::Message, "pro dutinu", 3,
     {{1, Fits::Opens, "Po ruznych zvucich typu uch, ech,"},
      {3, Fits::Is, "kloubil, nasla neco.Bylo to hafo penez."}}},
    {HollowTree, 'B', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Presel jsi k velikemu kosatemu stromu.Do"},
      {2, Fits::Is, "uprostred stromu.Na zemi lezi penize."}}},
    {HollowTree, 'B', Source::Rewrite, nullptr, 0, {{2, Fits::Is, "uprostred stromu."}}},
    {HollowTree, 'B', Source::Message, "pro strom", 1,
     {{1, Fits::Is, "Je to obycejny, ale jiste uz stary kosaty buk s dutinou uprostred."}}},
    {HollowTree, 'B', Source::Message, "pro dutinu", 3,
     {{1, Fits::Opens, "Po ruznych zvucich typu uch, ech,"}, {3, Fits::Is, "kloubil, nenasla vubec nic."}}},

    {ForestEdge, 'A', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Vysel jsi z lesa a prichazis na"}}},
    {RoadBend, 'A', Source::Description, nullptr, 1,
     {{1, Fits::Opens, "Cesta zde zataci, ale jdes porad po"}}},
    {ThornRoad, 'A', Source::Description, nullptr, 1,
     {{1, Fits::Opens, "Cesta vede nezastavitelne dal na jih"}}},
    {ThornRoad, 'A', Source::Message, "pro krovi", 1,
     {{1, Fits::Is, "Je to obycejne sipkove krovi, ktere se zde vyskytuje casto."}}},
    {Dump, 'A', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Dorazil jsi az na mistni skladku.Je u ni"},
      {2, Fits::Is, "zemi lezi hromada haraburdi."}}},
    {Dump, 'A', Source::Message, "pre ceduli", 2,
     {{1, Fits::Opens, "Na ceduli je napsano: SKLADOVANI ODPADU"}}},
    {Dump, 'A', Source::Message, "pro skladku", 3,
     {{1, Fits::Opens, "Tak jse's tak posadil a zacal jsi se"}}},
    {Dump, 'A', Source::Rewrite, "pro haraburdi", 0,
     {{2, Fits::Is, "zemi lezi hromada haraburdi a tyc."}}},
    {Dump, 'B', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Dorazil jsi az na mistni skladku.Je u ni"},
      {2, Fits::Is, "zemi lezi hromada haraburdi."}}},
    {Dump, 'B', Source::Message, "pre ceduli", 2,
     {{1, Fits::Opens, "Na ceduli je napsano: SKLADOVANI ODPADU"}}},
    {Dump, 'B', Source::Message, "pro haraburdi", 3,
     {{1, Fits::Opens, "Tak jse's tak posadil a zacal jsi se"},
      {3, Fits::Is, "jsi toho cely zpoceny nechal."}}},
    {KeyTreeBridge, 'A', Source::Description, nullptr, 3,
     {{1, Fits::Opens, "Pred tebou bubla potucek, pres ktery"},
      {2, Fits::Ends, "kosaty "},
      {3, Fits::Is, "strom.V korune stromu se mu neco leskne."}}},
    {KeyTreeBridge, 'A', Source::Message, "pro korunu", 2,
     {{1, Fits::Opens, "Divam se, div mi oci nevypadnou, ale je"}}},
    {KeyTreeBridge, 'A', Source::Message, "hod bumerang", 2,
     {{1, Fits::Opens, "Bumerang tak chvilku lital, cestou"}}},
    {KeyTreeBridge, 'A', Source::Rewrite, "pou bumerang", 0,
     {{3, Fits::Is, "strom.V korune stromu se mu neco leskne.Na zemi lezi klic."}}},
    {KeyTreeBridge, 'B', Source::Description, nullptr, 3,
     {{1, Fits::Opens, "Pred tebou bubla potucek, pres ktery"}, {3, Fits::Is, "strom."}}},
    {KeyTreeBridge, 'B', Source::Message, "pro strom", 1,
     {{1, Fits::Is, "Divam se, div mi oci nevypadnou, ale vubec nic nevidim."}}},
    {Fisherman, 'A', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Potichu jse's priblizil, abys nevyrusil"}}},
    {Fisherman, 'A', Source::Message, "dej hacek", 2,
     {{1, Fits::Opens, "Rybar radostne vykrikl, protoze to bylo"}}},
    {Fisherman, 'A', Source::Death, "pro rybare", 2,
     {{1, Fits::Opens, "Zacal jsi ho prohledavat a on zmatene"}}},
    {CastleEdge, 'A', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Prisel jsi az na okraj hradu.Nejak"}, {2, Fits::Is, "na vychode je velka brana."}}},
    {CastleEdge, 'A', Source::Death, "v", 2,
     {{1, Fits::Opens, "Rozbehl jses v domeni, ze to probehnes,"}}},
    {CastleEdge, 'A', Source::Message, "pre knihu", 3,
     {{1, Fits::Opens, "Posadil jses na parez a zacal cist"},
      {2, Fits::Opens, "'Bylo nebylo..."},
      {3, Fits::Opens, "..."},
      {3, Fits::Ends, "...a to je radostny konec teto pohadky.'"}}},
    {CastleEdge, 'B', Source::Description, nullptr, 2,
     {{1, Fits::Opens, "Prisel jsi az na okraj hradu.U zdi tu"}, {2, Fits::Is, "na vychode je velka brana."}}},
    {CastleEdge, 'B', Source::Message, "pro straze", 1,
     {{1, Fits::Is, "Nenasel jsi nic zajimaveho, jenom kapesnik, kostky, mariasovky atd."}}},
    {CastleGate, 'A', Source::Description, nullptr, 1,
     {{1, Fits::Opens, "Jsi pred velkou hradni branou.Brana je"}}},
    {CastleGate, 'A', Source::Message, "pou klic", 1,
     {{1, Fits::Is, "Asi 3x cvaklo v zamku a dvere jsou otevrene."}}},
    {CastleGate, 'A', Source::Message, "ote branu", 1,
     {{1, Fits::Is, "To asi nepujde.Nemas klic od zamku."}}, 1},
    {CastleGate, 'B', Source::Description, nullptr, 1, {{1, Fits::Is, "Jsi pred velkou hradni branou."}}},
};

// The comparison is exact, including case and spaces, so a trailing space in a quote such as
// "kosaty " has to be in the table's line too.
bool fits(const std::string& line, const Quote& quote) {
    const std::string text = quote.text;
    switch (quote.fits) {
    case Fits::Opens:
        return line.starts_with(text);
    case Fits::Is:
        return line == text;
    case Fits::Ends:
        return line.ends_with(text);
    }
    // The three cases all return, so only a value outside the enumerators gets here; it counts as
    // a mismatch.
    return false;
}

// A template because a description has six lines and a message three; the array passed in fixes N.
template <std::size_t N>
void expectQuoted(const std::array<std::string, N>& lines, const TextRow& row, const std::string& place) {
    for (int n = 1; n <= static_cast<int>(N); ++n)
        EXPECT_EQ(lines[static_cast<std::size_t>(n - 1)].empty(), n > row.lines)
            << place << " line " << n << " of " << row.lines;
    // `at` throws for a quote whose line lies outside the text, so a mistyped row shows up as a
    // failed test and not as a read past the array. A line number of 0 wraps to a huge index and
    // throws as well.
    for (const Quote& quote : row.quotes)
        EXPECT_TRUE(fits(lines.at(static_cast<std::size_t>(quote.line - 1)), quote))
            << place << " line " << quote.line << ": \""
            << lines.at(static_cast<std::size_t>(quote.line - 1)) << "\" against \"" << quote.text << "\"";
}

// Every line the region shows, with the place it comes from.
std::vector<std::pair<std::string, std::string>> regionLines() {
    // The lines are collected in table order, so the lines of one text stay next to each other.
    // The check for split words depends on this, since it looks for the rest of a word in the
    // following entry.
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Room& room : world().rooms()) {
        if (!inForestOrCastle(room.id)) continue;
        for (const Variant& variant : room.variants) {
            const std::string place = std::string(roomName(room.id)) + " " + variant.name;
            for (const std::string& line : variant.description) lines.emplace_back(line, place);
            // Covers the checks run on a command as well as the start-of-turn steps. Pointers are
            // used because a braced list cannot hold references, and listing the vectors by value
            // would copy them.
            for (const std::vector<Check>* list : {&variant.turnChecks, &variant.turnSteps})
                for (const Check& check : *list)
                    for (const Effect& effect : check.effects) {
                        // The label names the first command of the check; a check without
                        // commands, as a step may be, gets an empty pair of quotes, since
                        // `texts[0]` must not be read then.
                        const std::string at = place + " \"" +
                            (check.commands.texts.empty() ? "" : check.commands.texts[0]) + "\"";
                        // These two kinds fill a single line and are read only at `text[0]`, while
                        // the other kinds contribute the whole of their text, blank lines
                        // included.
                        if (effect.kind == Effect::Kind::Inventory || effect.kind == Effect::Kind::Describe)
                            lines.emplace_back(effect.text[0], at);
                        else
                            for (const std::string& line : effect.text) lines.emplace_back(line, at);
                    }
        }
    }
    return lines;
}

// Works in four passes: the form of each line of the region, the quoted rows against the tables,
// the tables against the rows, and last the lines that two forms of a room share. The second and
// third passes together keep `texts` and the rooms in step in both directions.
TEST(ForestCastleTexts, EveryLineFitsAndEveryQuotedTextStands) {
    // Printable, at most 69 characters; a word split at a line's end goes on in lower case.
    const auto lines = regionLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [line, place] = lines[i];
        EXPECT_LE(line.size(), 69u) << place << ": \"" << line << "\"";
        for (char c : line) EXPECT_TRUE(c >= 32 && c <= 126) << place << ": \"" << line << "\"";
        // Only a hyphen straight after a letter marks a split word; a dash after a space does not.
        // The size test comes first because `size() - 2` would wrap round on a shorter line. The
        // cast to unsigned char is needed because `isalpha` is undefined for negative values.
        if (line.size() >= 2 && line.back() == '-' && std::isalpha(static_cast<unsigned char>(line[line.size() - 2]))) {
            // An assertion and not an expectation, since the next line reads entry i + 1. A split
            // word in the very last entry would have nothing to go on in.
            ASSERT_LT(i + 1, lines.size());
            // In the hollow tree's text, for example, a line ends in "vy-" and the next begins
            // with "kloubil". If the next entry is empty, `[0]` gives the null character, which is
            // not lower case, so a word left hanging fails.
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(lines[i + 1].first[0]))) << place << ": \"" << line << "\"";
        }
    }

    for (const TextRow& row : texts) {
        const std::string place = std::string(roomName(row.room)) + " " + row.variant +
                                  (row.command ? std::string(" \"") + row.command + "\"" : "");
        SCOPED_TRACE(place);
        switch (row.source) {
        case Source::Description:
            expectQuoted(variantOf(row.room, row.variant).description, row, place);
            break;
        case Source::Message:
        case Source::Death: {
            // `which` is passed by value, so the countdown in `textCheck` leaves the row
            // unchanged.
            const Check* check = textCheck(row.room, row.variant, row.command, row.which);
            ASSERT_NE(check, nullptr);
            // Checks both ways: a Death row must lead to a check that kills, and a Message row
            // must lead to one that does not.
            EXPECT_EQ(kills(*check), row.source == Source::Death);
            expectQuoted(*textOf(*check), row, place);
            break;
        }
        case Source::Rewrite: {
            const Effect* rewrite = rewriteOf(row.room, row.variant, row.command);
            ASSERT_NE(rewrite, nullptr);
            // The comparisons below read only the first quote, so a second one would go unnoticed
            // without this. The row's `lines` count is not used for rewrites, which is why it is 0
            // there.
            ASSERT_EQ(row.quotes.size(), 1u);
            // The effect counts its lines from 1 as well, so the two numbers are compared without
            // a shift.
            EXPECT_EQ(rewrite->line, row.quotes[0].line);
            EXPECT_TRUE(fits(rewrite->text[0], row.quotes[0])) << rewrite->text[0];
            break;
        }
        }
    }

    // Every variant and every text of the two regions is in the table above.
    for (const Room& room : world().rooms()) {
        if (!inForestOrCastle(room.id)) continue;
        for (const Variant& variant : room.variants) {
            // For a Description any row of that kind will do, and `check` stays untouched, so null
            // may be passed. Otherwise the Description and Rewrite rows are ruled out before
            // `accepts` is called, which also keeps their null commands away from it. Message and
            // Death rows count alike here, because the earlier pass has already told them apart.
            auto listed = [&](Source source, const Check* check) {
                for (const TextRow& row : texts)
                    if (row.room == room.id && row.variant == variant.name &&
                        (source == Source::Description ? row.source == source
                                                       : row.source != Source::Description &&
                                                             row.source != Source::Rewrite &&
                                                             check->commands.accepts(row.command)))
                        return true;
                return false;
            };
            EXPECT_TRUE(listed(Source::Description, nullptr)) << roomName(room.id) << " " << variant.name;
            for (const Check& check : variant.turnChecks) {
                // Checks that only change state or rewrite a line, such as picking something up
                // silently, have no text to list.
                if (!textOf(check)) continue;
                EXPECT_TRUE(listed(Source::Message, &check))
                    << roomName(room.id) << " " << variant.name << " \"" << check.commands.texts[0] << "\"";
            }
        }
    }

    // The lines that a later form or a second text repeats from the first.
    auto line = [](RoomId room, char variant, int n) {
        // Takes line numbers from 1 and returns a copy, so the comparisons below do not depend on
        // how long the variant lives.
        return variantOf(room, variant).description[static_cast<std::size_t>(n - 1)];
    };
    auto said = [](RoomId room, char variant, const char* command, int n) {
        // Uses the first text check for the command and dereferences it without a test, so it may
        // only be called with commands known to show a text in that variant.
        return (*textOf(*textCheck(room, variant, command)))[static_cast<std::size_t>(n - 1)];
    };
    // The 31 characters are the length of "Prisel jsi na palouk v hlubokem", the opening quoted
    // for both forms. What follows on that line may differ between them.
    EXPECT_EQ(line(BearClearing, 'B', 1).substr(0, 31), line(BearClearing, 'A', 1).substr(0, 31));
    EXPECT_EQ(line(Lodge, 'B', 1), line(Lodge, 'A', 1));
    EXPECT_EQ(line(Lodge, 'B', 2).substr(0, 20), line(Lodge, 'A', 2).substr(0, 20));
    EXPECT_EQ(*textOf(*textCheck(Lodge, 'B', "pro plot")), *textOf(*textCheck(Lodge, 'A', "pro plot")));
    EXPECT_EQ(line(HollowTree, 'B', 1), line(HollowTree, 'A', 1));
    // The same words that the step in form B writes over its second line, so a player who holds
    // the money sees the tree as it looked before the search.
    EXPECT_EQ(line(HollowTree, 'A', 2), "uprostred stromu.");
    // Only the first two lines are compared, as the third is where the forms part: the search of
    // the hollow, for instance, ends in "nasla neco" in one form and in "nenasla vubec nic" in the
    // other.
    for (int n : {1, 2}) {
        EXPECT_EQ(said(HollowTree, 'B', "pro dutinu", n), said(HollowTree, 'A', "pro dutinu", n));
        EXPECT_EQ(said(Dump, 'B', "pro skladku", n), said(Dump, 'A', "pro skladku", n));
        EXPECT_EQ(line(KeyTreeBridge, 'B', n), line(KeyTreeBridge, 'A', n));
    }
    // Compares all six lines. Both forms of the dump look alike on entry, so the difference lies
    // only in what their commands do.
    EXPECT_EQ(variantOf(Dump, 'B').description, variantOf(Dump, 'A').description);
    EXPECT_EQ(*textOf(*textCheck(Dump, 'B', "pre ceduli")), *textOf(*textCheck(Dump, 'A', "pre ceduli")));
    EXPECT_EQ(*textOf(*textCheck(HollowTree, 'B', "pro strom")), *textOf(*textCheck(HollowTree, 'A', "pro strom")));
}

// --- Deaths --------------------------------------------------------------------------------

struct DeathCase {
    const char* name;
    RoomId room;
    // Left empty where the room's starting state will do; otherwise it adjusts that state before
    // play begins.
    std::function<void(GameState&)> setup;
    // Ends at the fatal command with its message box still open, since the test appends the
    // closing keys itself. Boxes opened earlier in the script have to be closed by a "key Enter"
    // of its own.
    const char* script;
    const char* opening;
};

// The flag and the inventory text are separate parts of the state, so a setup that wants the item
// visible must write both. Slot 1 is the panel's second inventory line. The knife gets only its
// flag, as no test here reads a line for it.
void holdKnifeAndHoney(GameState& state) {
    state.hasKnife = 1;
    state.hasHoney = 1;
    state.inventorySlots[1] = "VCELI MED";
}

// Apart from the plain deaths, these cases show that holding the honey or the fish is no
// protection until it is given, that looking at the fence first changes nothing, and that the
// fisherman still kills after the trade. "ZAB" in capitals checks that case does not matter in a
// command.
const DeathCase deaths[] = {
    {"west past the bear", BearClearing, holdKnifeAndHoney, "line z\n",
     "To asi nepujde.Medved se na tebe lacne"},
    {"the knife used on the bear", BearClearing, holdKnifeAndHoney, "line pou nuz\n",
     "Ten jak uvidel lesknouci se predmet,"},
    {"the bear attacked", BearClearing, holdKnifeAndHoney, "line ZAB medveda\n",
     "Ten jak uvidel lesknouci se predmet,"},
    {"south through the dogs' fence", Lodge, [](GameState& s) { s.hasFish = 1; }, "line pro plot\nkey Enter\nline j\n",
     "Mas zkratka smulu, nebo jsi slepy, nebo"},
    {"the fisherman searched", Fisherman, {}, "line pro rybare\n", "Zacal jsi ho prohledavat a on zmatene"},
    {"the fisherman searched after the trade", Fisherman, [](GameState& s) { s.hasHook = 1; },
     "line dej hacek\nkey Enter\nline pro rybare\n", "Zacal jsi ho prohledavat a on zmatene"},
    {"east past the guard", CastleEdge, [](GameState& s) { s.hasBook = 1; }, "line v\n",
     "Rozbehl jses v domeni, ze to probehnes,"},
};

// Each step replays the script from the same start with one more key at the end, so a failure
// points to the key that went wrong. The game must still be running at the message and at the
// gravestone, and returns only after the last key.
TEST(ForestCastleDeaths, EachShowsItsTextThenTheGravestoneThenEndsTheGame) {
    for (const DeathCase& death : deaths) {
        SCOPED_TRACE(death.name);
        const auto game = startIn(death.room, death.setup);
        Played played = play(death.script, game);
        // Stops the test if no box is open, because the panel lines read next would then be those
        // of the room and not of the death.
        ASSERT_TRUE(inMessageBox(played));
        EXPECT_TRUE(panelLine(played, 1).starts_with(death.opening)) << panelLine(played, 1);
        EXPECT_FALSE(played.returned);

        played = play(std::string(death.script) + "key Enter\n", game);
        EXPECT_TRUE(atGravestone(played));
        EXPECT_FALSE(played.returned);

        played = play(std::string(death.script) + "key Enter\nkey Space\n", game);
        EXPECT_TRUE(played.returned);
        // A death is an ordinary end of the game, so its status is 0 like that of any normal
        // finish.
        EXPECT_EQ(played.result.status, 0);
    }
}

// The bear, the dogs and the guard: the open mark kills until the puzzle is solved, then
// leads on, and the mark itself never changes.
struct Blocker {
    const char* name;
    RoomId room;
    std::function<void(GameState&)> setup;
    // The lit directions written just as `litMarks` gives them, order and spaces included, since
    // they are compared as one string.
    const char* marks;
    // The one-letter command for the way out: z is west, j south and v east.
    const char* direction;
    const char* death;
    // Must end with the key that closes the message, or the direction typed after it would not
    // reach the prompt.
    const char* puzzle;
    const char* beyond;  // the next room's first words
};

// Each setup hands over just the item that its puzzle uses up. The directions are the ones whose
// marks are lit from the start, so the panel alone does not warn the player.
const Blocker blockers[] = {
    {"the bear", BearClearing, [](GameState& s) { s.hasHoney = 1; }, "E W", "z",
     "To asi nepujde.Medved", "line dej med\nkey Enter\n", "Prisel jsi na rozcesti.Na severu"},
    {"the dogs", Lodge, [](GameState& s) { s.hasFish = 1; }, "E S", "j",
     "Mas zkratka smulu", "line dej rybu\nkey Enter\n", "Presel jsi k velikemu kosatemu stromu.Do"},
    {"the guard", CastleEdge, [](GameState& s) { s.hasBook = 1; }, "N E", "v",
     "Rozbehl jses v domeni", "line pre knihu\nkey Enter\n", "Jsi pred velkou hradni branou.Brana je"},
};

TEST(ForestCastleDeaths, AnOpenMarkKillsBeforeItsPuzzleAndLeadsOnAfterIt) {
    for (const Blocker& blocker : blockers) {
        SCOPED_TRACE(blocker.name);
        const auto game = startIn(blocker.room, blocker.setup);
        // An empty script stops at the first prompt, which gives the room's screen before any
        // command.
        Played played = play("", game);
        EXPECT_EQ(litMarks(played), blocker.marks);
        played = play(std::string("line ") + blocker.direction + "\n", game);
        ASSERT_TRUE(inMessageBox(played));
        EXPECT_TRUE(panelLine(played, 1).starts_with(blocker.death)) << panelLine(played, 1);

        played = play(blocker.puzzle, game);
        ASSERT_TRUE(atPrompt(played));
        EXPECT_EQ(litMarks(played), blocker.marks);
        // Replays the puzzle and then takes the same direction that killed above. Being at a
        // prompt rules out a death message, and the opening words show that the next room was
        // reached.
        played = play(std::string(blocker.puzzle) + "line " + blocker.direction + "\n", game);
        ASSERT_TRUE(atPrompt(played));
        EXPECT_TRUE(panelLine(played, 1).starts_with(blocker.beyond)) << panelLine(played, 1);
    }
}

// --- Uses without the item, and one-line texts ------------------------------------------------

struct Attempt {
    RoomId room;
    std::function<void(GameState&)> setup;
    const char* command;
};

// Plays the room once with no input and once with the command, and expects the two to match in
// state and on screen. That is stricter than checking for a missing message, as it also catches a
// flag or an inventory line changed silently.
TEST(ForestCastleItems, AUseWithoutItsItemOrBeforeItsTimeDoesNothing) {
    // Most cases lack the item or come before it is found. Others hold the item and still must do
    // nothing: the knife once the bear is gone, and two commands typed with a double space, which
    // do not match the single-spaced ones that would kill or open the gate. "ote branu" without
    // the key is left out because it does show a message.
    const Attempt attempts[] = {
        {BearClearing, {}, "dej med"},      {BearClearing, {}, "pou med"},
        {BearClearing, {}, "pou nuz"},      {BearClearing, {}, "zab medveda"},
        {BearClearing, [](GameState& s) { s.bearGone = 1; s.hasKnife = 1; }, "pou nuz"},
        {Lodge, {}, "dej rybu"},            {Lodge, {}, "pou rybu"},
        {HollowTree, {}, "vez penize"},
        {Dump, {}, "vez tyc"},              {KeyTreeBridge, {}, "hod bumerang"},
        {KeyTreeBridge, {}, "pou bumerang"}, {KeyTreeBridge, {}, "vez klic"},
        {Fisherman, {}, "dej hacek"},       {Fisherman, {}, "pou hacek"},
        {CastleEdge, {}, "pre knihu"},      {CastleGate, {}, "pou klic"},
        {BearClearing, [](GameState& s) { s.hasKnife = 1; }, "pou  nuz"},        {CastleGate, [](GameState& s) { s.hasKey = 1; }, "ote  branu"},
    };
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(std::string(roomName(attempt.room)) + " \"" + attempt.command + "\"");
        const auto game = startIn(attempt.room, attempt.setup);
        const Played before = play("", game);
        const Played after = play(std::string("line ") + attempt.command + "\n", game);
        ASSERT_TRUE(atPrompt(after));
        // A copy, because the typed command is the one difference allowed. It is checked first,
        // double spaces included, and then cleared so that the whole state can be compared at
        // once.
        GameState state = after.state;
        EXPECT_EQ(state.command, attempt.command);
        state.command.clear();
        EXPECT_EQ(state, before.state);
        // Reads all six panel lines from the screen, since a change there might not show in the
        // flags.
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(panelLine(after, n), panelLine(before, n));
    }
}

struct OneLiner {
    RoomId room;
    std::function<void(GameState&)> setup;
    const char* command;
    const char* text;
};

TEST(ForestCastleItems, OneLineTextsAreShownWhole) {
    // The setups move a room on to its later form where the text belongs there: tracks need the
    // bear gone, the bare treetop needs the key taken, and the guard can be searched only when
    // `guardState` is 2, the value set by reading to him.
    const OneLiner oneLiners[] = {
        {BearClearing, [](GameState& s) { s.bearGone = 1; }, "pro stopy",
         "Jsou to velike medvedi stopy, jeste celkem cerstve."},
        {HollowTree, {}, "pro strom", "Je to obycejny, ale jiste uz stary kosaty buk s dutinou uprostred."},
        {ThornRoad, {}, "pro krovi", "Je to obycejne sipkove krovi, ktere se zde vyskytuje casto."},
        {KeyTreeBridge, [](GameState& s) { s.keyTaken = 1; }, "pro korunu",
         "Divam se, div mi oci nevypadnou, ale vubec nic nevidim."},
        {CastleEdge, [](GameState& s) { s.guardState = 2; }, "pro straz",
         "Nenasel jsi nic zajimaveho, jenom kapesnik, kostky, mariasovky atd."},
        {CastleGate, {}, "ote branu", "To asi nepujde.Nemas klic od zamku."},
    };
    for (const OneLiner& one : oneLiners) {
        SCOPED_TRACE(std::string(roomName(one.room)) + " \"" + one.command + "\"");
        const Played played = play(std::string("line ") + one.command + "\n", startIn(one.room, one.setup));
        ASSERT_TRUE(inMessageBox(played));
        EXPECT_EQ(panelLine(played, 1), one.text);
        EXPECT_EQ(panelLine(played, 2), "");
        EXPECT_EQ(panelLine(played, 3), "");
    }
}

// --- The forest's puzzles --------------------------------------------------------------------

TEST(BearClearing, TheHoneySendsTheBearAwayAndLeavesItsTracks) {
    const auto game = startIn(BearClearing, holdKnifeAndHoney);
    Played played = play("", game);
    EXPECT_EQ(inventoryLine(played, 2), "VCELI MED");

    // The honey and its line are gone before the message; the bear leaves after it.
    played = play("line pou med\n", game);
    ASSERT_TRUE(inMessageBox(played));
    EXPECT_EQ(panelLine(played, 1), "Medved te nechal byt a odesel si snist svuj zvanec.");
    EXPECT_EQ(played.state.hasHoney, 0);
    EXPECT_EQ(played.state.inventorySlots[1], "");
    // Effects listed after a message wait until its box is closed, so the room still counts as the
    // bear's while the text is up.
    EXPECT_EQ(played.state.bearGone, 0);

    played = play("line pou med\nkey Enter\n", game);
    ASSERT_TRUE(atPrompt(played));
    EXPECT_EQ(inventoryLine(played, 2), "");
    EXPECT_TRUE(panelLine(played, 2).ends_with("Na zemi jsou videt velike stopy.")) << panelLine(played, 2);
    EXPECT_EQ(panelLine(played, 3), "");
    // The marks are as before the puzzle; only the outcome of going west has changed.
    EXPECT_EQ(litMarks(played), "E W");

    // The knife does nothing to a bear that is not there.
    played = play("line pou med\nkey Enter\nline pou nuz\n", game);
    ASSERT_TRUE(atPrompt(played));
    // The same command with the bear present is one of the deaths above, so this also shows that
    // the room has moved on to its other form.
    EXPECT_EQ(played.state.hasKnife, 1);
}

TEST(Lodge, TheFishFeedsTheDogsAndEmptiesLineOne) {
    const auto game = startIn(Lodge, [](GameState& s) {
        s.hasFish = 1;
        s.inventorySlots[0] = "POTOKOVA RYBA";
    });
    Played played = play("line pro plot\n", game);
    ASSERT_TRUE(inMessageBox(played));
    EXPECT_TRUE(panelLine(played, 2).starts_with("30 centimetru")) << panelLine(played, 2);

    played = play("line dej rybu\n", game);
    ASSERT_TRUE(inMessageBox(played));
    EXPECT_TRUE(panelLine(played, 1).starts_with("Psi si te uz nevsimali a pustili se do"));
    EXPECT_EQ(panelLine(played, 3), "");

    played = play("line dej rybu\nkey Enter\n", game);
    ASSERT_TRUE(atPrompt(played));
    EXPECT_EQ(inventoryLine(played, 1), "");
    EXPECT_TRUE(panelLine(played, 3).ends_with("zerou nejake pomyje.")) << panelLine(played, 3);
    // The first form fills four lines and the second only three, so a blank fourth line shows that
    // the old screen was cleared and not just written over.
    EXPECT_EQ(panelLine(played, 4), "");
    EXPECT_EQ(played.state.hasFish, 0);
    EXPECT_EQ(played.state.dogsFed, 1);
}

// The beech's money: found, shown, taken, hidden; then, once it was spent on the book,
// shown and given again.
TEST(HollowTree, TheMoneyIsShownTakenHiddenAndGivenAgainAfterTheBook) {
    // The long walk to the bookshop and back passes the clearing and the lodge, so the bear and
    // the dogs are dealt with beforehand; otherwise the route would end in a death.
    const auto game = startIn(HollowTree, [](GameState& s) {
        s.bearGone = 1;
        s.dogsFed = 1;
    });
    // The script grows through the whole test and is replayed from the start each time. This first
    // command comes before the search, so it must leave both the room and the inventory as they
    // are.
    std::string script = "line vez penize\n";
    Played played = play(script, game);
    EXPECT_EQ(panelLine(played, 2), "uprostred stromu.");
    EXPECT_EQ(played.state.hasBigMoney, 0);
    EXPECT_EQ(inventoryLine(played, 1), "");

    script += "line pro dutinu\n";
    played = play(script, game);
    ASSERT_TRUE(inMessageBox(played));
    EXPECT_TRUE(panelLine(played, 1).starts_with("Po ruznych zvucich typu uch, ech,"));
    EXPECT_TRUE(panelLine(played, 2).ends_with("vy-"));
    EXPECT_EQ(panelLine(played, 3), "kloubil, nasla neco.Bylo to hafo penez.");

    script += "key Enter\n";
    played = play(script, game);
    // The search reveals the money but does not hand it over, which is why the flag and the
    // inventory line are still unset here.
    EXPECT_EQ(panelLine(played, 2), "uprostred stromu.Na zemi lezi penize.");
    EXPECT_EQ(played.state.hasBigMoney, 0);
    EXPECT_EQ(inventoryLine(played, 1), "");

    script += "line vez penize\n";
    played = play(script, game);
    ASSERT_TRUE(atPrompt(played));  // silently
    EXPECT_EQ(panelLine(played, 2), "uprostred stromu.");
    EXPECT_EQ(inventoryLine(played, 1), "HAFO PENEZ");

    // Tried on the side and not added to `script`, so the message box it opens does not get in the
    // way of the moves that follow.
    played = play(script + "line pro dutinu\n", game);
    EXPECT_EQ(panelLine(played, 3), "kloubil, nenasla vubec nic.");

    // Coming back with the money: the first screen no longer shows it.
    script += "line s\nline j\n";
    played = play(script, game);
    EXPECT_EQ(panelLine(played, 2), "uprostred stromu.");

    // To the bookshop, the walkthrough's way, and back.
    script += walkthroughScript("to the bookshop", "the book");
    played = play(script, game);
    EXPECT_EQ(inventoryLine(played, 1), "KNIHA");
    EXPECT_EQ(played.state.hasBigMoney, 0);
    script +=
        "line s\nline v\nline j\nline j\nline z\nline z\n"  // to the signpost
        "line s\nline z\nline z\nline s\nline z\nline j\n";  // to the beech
    played = play(script, game);
    // Shown on arrival without a new search: the hollow stays searched, and the step that hides
    // the money does nothing while the player has none.
    EXPECT_EQ(panelLine(played, 2), "uprostred stromu.Na zemi lezi penize.");

    script += "line vez penize\n";
    played = play(script, game);
    EXPECT_EQ(played.state.hasBigMoney, 1);
    EXPECT_EQ(inventoryLine(played, 1), "HAFO PENEZ");
    EXPECT_EQ(panelLine(played, 2), "uprostred stromu.");
}

TEST(HollowTree, TakingTheMoneyWhileHoldingItOnlyWritesItsLineAgain) {
    const auto game = startIn(HollowTree, [](GameState& s) {
        s.hollowSearched = 1;
        s.hasBigMoney = 1;
        s.inventorySlots[0] = "HACEK";
    });
    Played played = play("", game);
    EXPECT_EQ(panelLine(played, 2), "uprostred stromu.");
    EXPECT_EQ(inventoryLine(played, 1), "HACEK");
    played = play("line vez penize\n", game);
    EXPECT_EQ(inventoryLine(played, 1), "HAFO PENEZ");
}

// --- The castle lands' puzzles ---------------------------------------------------------------

TEST(Dump, TheDigIsKeptAcrossLeavingAndReturning) {
    const auto game = startIn(Dump);
    std::string script = "line pre ceduli\n";
    Played played = play(script, game);
    ASSERT_TRUE(inMessageBox(played));
    EXPECT_TRUE(panelLine(played, 1).starts_with("Na ceduli je napsano: SKLADOVANI ODPADU"));

    script += "key Enter\nline pro haraburdi\n";
    played = play(script, game);
    ASSERT_TRUE(inMessageBox(played));
    EXPECT_TRUE(panelLine(played, 1).starts_with("Tak jse's tak posadil a zacal jsi se"));
    // Kept to compare with a second dig, so the test need not repeat the wording of the find.
    const std::string found = panelLine(played, 3);
    EXPECT_NE(found, "");
    EXPECT_EQ(played.state.barFound, 0);  // the find counts once the box is closed
    // Taken from the state and not from the screen, because the panel shows the message while its
    // box is open. Index 1 is the second line.
    EXPECT_EQ(played.state.roomText[1], "zemi lezi hromada haraburdi.");

    script += "key Enter\n";
    played = play(script, game);
    EXPECT_EQ(panelLine(played, 2), "zemi lezi hromada haraburdi a tyc.");

    // The dig can be repeated and finds the same.
    played = play(script + "line pro skladku\n", game);
    EXPECT_EQ(panelLine(played, 3), found);

    // Goes north and comes back south. Entering the room again loads its description afresh, so
    // the rewritten line is lost although the find itself is remembered.
    script += "line s\nline j\n";
    played = play(script, game);
    EXPECT_EQ(panelLine(played, 2), "zemi lezi hromada haraburdi.");
    EXPECT_EQ(inventoryLine(played, 2), "");

    // The bar can be taken although the description no longer mentions it, since the flag decides
    // and not the text on screen.
    script += "line vez tyc\n";
    played = play(script, game);
    ASSERT_TRUE(atPrompt(played));
    EXPECT_EQ(inventoryLine(played, 2), "VELKA OCELOVA TYC");
    EXPECT_EQ(panelLine(played, 2), "zemi lezi hromada haraburdi.");
    EXPECT_EQ(played.state.hasBar, 1);

    // With the bar in hand the dump is in its second form, so the same dig now ends with nothing
    // found.
    played = play(script + "line pro haraburdi\n", game);
    EXPECT_EQ(panelLine(played, 3), "jsi toho cely zpoceny nechal.");
}

TEST(KeyTreeBridge, TheThrowIsKeptAcrossLeavingAndReturning) {
    // Slot 2 is the third inventory line; the key takes over that same line later in the test.
    const auto game = startIn(KeyTreeBridge, [](GameState& s) {
        s.hasBoomerang = 1;
        s.inventorySlots[2] = "BUMERANG";
    });
    std::string script = "line pro strom\n";
    Played played = play(script, game);
    ASSERT_TRUE(inMessageBox(played));
    EXPECT_TRUE(panelLine(played, 1).starts_with("Divam se, div mi oci nevypadnou, ale je"));
    EXPECT_NE(panelLine(played, 2), "");

    script += "key Enter\nline hod bumerang\n";
    played = play(script, game);
    ASSERT_TRUE(inMessageBox(played));
    EXPECT_TRUE(panelLine(played, 1).starts_with("Bumerang tak chvilku lital, cestou"));
    // The slot is overwritten with a single space and not emptied, so the state holds " " while
    // the panel reads as blank further on. A test of the state must expect the space.
    EXPECT_EQ(played.state.inventorySlots[2], " ");
    EXPECT_EQ(played.state.hasBoomerang, 0);
    EXPECT_EQ(played.state.keyOnGround, 0);  // the key falls once the box is closed

    script += "key Enter\n";
    played = play(script, game);
    EXPECT_EQ(panelLine(played, 3), "strom.V korune stromu se mu neco leskne.Na zemi lezi klic.");
    EXPECT_EQ(inventoryLine(played, 3), "");

    // The boomerang is gone: a second throw does nothing.
    played = play(script + "line hod bumerang\n", game);
    ASSERT_TRUE(atPrompt(played));

    // Leaves to the east and returns west. As at the dump, the line about the key on the ground is
    // gone after this, but the key can still be taken.
    script += "line v\nline z\n";
    played = play(script, game);
    EXPECT_EQ(panelLine(played, 3), "strom.V korune stromu se mu neco leskne.");

    script += "line vez klic\n";
    played = play(script, game);
    ASSERT_TRUE(atPrompt(played));
    EXPECT_EQ(inventoryLine(played, 3), "OBYCEJNY KLIC");
    // The room changes to its second form at once, without leaving it: the glint in the treetop
    // goes together with the key.
    EXPECT_EQ(panelLine(played, 3), "strom.");
    EXPECT_EQ(litMarks(played), "N E S");
    EXPECT_EQ(played.state.hasKey, 1);
}

TEST(Fisherman, TheHookBuysTheFishOnce) {
    const auto game = startIn(Fisherman, [](GameState& s) {
        s.hasHook = 1;
        s.inventorySlots[0] = "HACEK";
    });
    Played played = play("line pou hacek\n", game);
    ASSERT_TRUE(inMessageBox(played));
    EXPECT_TRUE(panelLine(played, 1).starts_with("Rybar radostne vykrikl, protoze to bylo"));
    EXPECT_EQ(panelLine(played, 3), "");
    EXPECT_EQ(played.state.inventorySlots[0], "HACEK");  // the fish comes after the box
    EXPECT_EQ(played.state.hasFish, 0);

    played = play("line pou hacek\nkey Enter\n", game);
    ASSERT_TRUE(atPrompt(played));
    EXPECT_EQ(inventoryLine(played, 1), "POTOKOVA RYBA");
    EXPECT_EQ(played.state.hasHook, 0);
    EXPECT_EQ(played.state.hasFish, 1);

    // The trade clears the hook's flag, so offering it again finds no matching check and play
    // stays at the prompt without a message.
    played = play("line pou hacek\nkey Enter\nline dej hacek\n", game);
    ASSERT_TRUE(atPrompt(played));
    EXPECT_EQ(played.state.hasFish, 1);
}

TEST(CastleEdge, TheBookPutsTheGuardToSleep) {
    const auto game = startIn(CastleEdge, [](GameState& s) {
        s.hasBook = 1;
        s.inventorySlots[0] = "KNIHA";
    });
    Played played = play("line pre knihu\n", game);
    ASSERT_TRUE(inMessageBox(played));
    EXPECT_TRUE(panelLine(played, 1).starts_with("Posadil jses na parez a zacal cist"));
    EXPECT_TRUE(panelLine(played, 2).starts_with("'Bylo nebylo"));
    EXPECT_TRUE(panelLine(played, 3).ends_with("a to je radostny konec teto pohadky.'"));
    // The book and its line are gone while the guard is being read to.
    EXPECT_EQ(played.state.inventorySlots[0], "        ");
    // Unlike the bear, who leaves only after his message, the guard is marked asleep before the
    // box closes. The new room text still appears only once it is closed.
    EXPECT_EQ(played.state.guardState, 2);
    EXPECT_EQ(played.state.hasBook, 0);

    played = play("line pre knihu\nkey Enter\n", game);
    ASSERT_TRUE(atPrompt(played));
    EXPECT_TRUE(panelLine(played, 1).starts_with("Prisel jsi az na okraj hradu.U zdi tu"));
    EXPECT_EQ(panelLine(played, 2), "na vychode je velka brana.");
    // The slot holds eight spaces at this point, which the panel line reads as empty.
    EXPECT_EQ(inventoryLine(played, 1), "");
}

TEST(CastleGate, TheKeyOpensTheGateAndEastIsTheVictory) {
    // Both wordings must lead through the whole sequence alike, so everything below runs once for
    // each of them.
    for (const char* command : {"ote branu", "pou klic"}) {
        SCOPED_TRACE(command);
        // The guard is already asleep because the test later goes west into his room and returns
        // east; awake, he would kill on the way back.
        const auto game = startIn(CastleGate, [](GameState& s) {
            s.hasKey = 1;
            s.guardState = 2;
        });
        Played played = play("", game);
        // East is dark while the gate is shut, unlike the blocked ways above, which are lit and
        // deadly.
        EXPECT_EQ(litMarks(played), "W");
        const std::string open = std::string("line ") + command + "\n";
        played = play(open, game);
        ASSERT_TRUE(inMessageBox(played));
        EXPECT_EQ(panelLine(played, 1), "Asi 3x cvaklo v zamku a dvere jsou otevrene.");
        // The opening takes effect once the box is closed, so the room keeps its first form behind
        // the message.
        EXPECT_EQ(played.state.gateOpen, 0);

        // One message only; the key stays.
        played = play(open + "key Enter\n", game);
        ASSERT_TRUE(atPrompt(played));
        EXPECT_EQ(panelLine(played, 1), "Jsi pred velkou hradni branou.");
        EXPECT_EQ(panelLine(played, 2), "");
        EXPECT_EQ(litMarks(played), "E W");
        EXPECT_EQ(played.state.hasKey, 1);

        // West meets the sleeping guard; back east, and east again is the victory.
        played = play(open + "key Enter\nline z\n", game);
        EXPECT_TRUE(panelLine(played, 1).starts_with("Prisel jsi az na okraj hradu.U zdi tu"));
        played = play(open + "key Enter\nline z\nline v\nline v\n", game);
        // The victory screen is not the room panel, so its text is read straight from the screen;
        // 48 is the length of the expected sentence.
        EXPECT_EQ(played.text(2, 14, 48), "GRATULUJI, prave jsi dojel 1.level teto textovky");
        EXPECT_FALSE(played.returned);
        // One more key ends the game after the victory, without the gravestone step that follows a
        // death.
        played = play(open + "key Enter\nline z\nline v\nline v\nkey Enter\n", game);
        EXPECT_TRUE(played.returned);
    }
}

}  // namespace
}  // namespace zaldor
