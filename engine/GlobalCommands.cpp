/*
 * Carries out the commands that do not depend on a room. The command text is compared whole with
 * fixed words in a row of separate tests, and the caller is not told whether one matched.
 * Examining an item goes through a table: where the words fit and the possession flag is 1, the
 * entry's lines become the current message and are shown.
 */
#include "engine/GlobalCommands.h"

#include <array>
#include <string>

#include "engine/MessageBox.h"
#include "engine/Page.h"

namespace zaldor {

namespace {

struct Examination {
    const char* command;
    const char* alternative;  // a second accepted text, or null
    // Names a field of the game record, not its value; it is read from the record when the command
    // runs.
    Flag held;
    std::array<std::string, 3> lines;
    bool withClock = false;   // line 2 tells the time of day
};

// In the order in which they are made; "pro penize" comes twice, the little money first.
const Examination examinations[] = {
    {"pro kuklu", nullptr, &GameState::hasHood,
     {"Je to sermirska kukla, asi po nejakem hrdinovi. Mozna by se ale",
      "dala pouzit i k necemu uplne jinemu.", ""}},
    {"pro nuz", nullptr, &GameState::hasKnife,
     {"Misty zrezively(jako by lezel ve krovi u potoka), ale jinak",
      "velice ostry nuz.", ""}},
    {"pro sirky", nullptr, &GameState::hasMatches,
     {"Je tam napsano neco jako SAFETY MA?????, z cehoz jsi",
      "dost zmateny.", ""}},
    {"pro penize", nullptr, &GameState::hasSmallMoney,
     {"Je to mala trocha penez za ktere si asi moc nekoupis, mozna",
      "tak nejakou drobnost.", ""}},
    {"pro hacek", nullptr, &GameState::hasHook,
     {"Je to neobycejne obycejny hacek na ryby.", "", ""}},
    {"pro bumerang", nullptr, &GameState::hasBoomerang,
     {"Je to obycejny letajici bumerang z mekeho dreva, takze jako",
      "zbran je k nicemu.", ""}},
    {"pou hodiny", "pro hodiny", &GameState::hasHourglass,
     {"S pomoci bozi, presypacich hodin, slunce a vetru jsi urcil, ze je", "", "display."},
     true},
    {"pro med", nullptr, &GameState::hasHoney,
     {"Je to veliky plast praveho vceliho medu.", "", ""}},
    {"pro penize", nullptr, &GameState::hasBigMoney,
     {"Je to fura penez, kterou nekdo dlouho stradal.", "", ""}},
    {"pro rybu", nullptr, &GameState::hasFish,
     {"Je to nejaka slizka smrdici potvora cela od krve.Fuj jeste se hybe.", "", ""}},
    {"pro knihu", nullptr, &GameState::hasBook,
     {std::string("Obycejna kniha Pohadky a ukolabavky od A az do Z od ") + bookAuthor + ".", "",
      ""}},
    {"pro klic", nullptr, &GameState::hasKey,
     {"Drzis v ruce veliky klic asi ze zeleza.", "", ""}},
    {"pro tyc", nullptr, &GameState::hasBar,
     {"Je to velika ocelova tyc, nebo roura?", "", ""}},
};

// The flags that the debug command sets; the hook and the key are left out.
constexpr Flag debugFlags[] = {
    &GameState::hasHourglass, &GameState::hasMatches, &GameState::hasFish,
    &GameState::hasKnife,     &GameState::hasHood,    &GameState::hasHoney,
    &GameState::hasBar,       &GameState::hasBoomerang, &GameState::hasBigMoney,
    &GameState::hasBook,      &GameState::hasSmallMoney,
};

// All three lines are replaced, so nothing of an older message remains. The clock line must follow
// the copy, which would otherwise overwrite it with the table's empty text.
void examine(Console& console, GameState& state, const Examination& item) {
    state.messageText = item.lines;
    if (item.withClock)
        state.messageText[1] =
            "prave a na pul dne presne " + console.clockText() + " hodin.Jeste, ze maji digitalni";
    showMessage(console, state);
}

}  // namespace

// The pause stands before the exit so that the closing line can be read for two seconds.
void sayFarewell(Console& console) {
    console.clearScreen();
    console.setColour(15);
    printAt(console, 2, 2, "Konec hry Kral Zaldor...........", false);
    console.pauseSeconds(2);
    console.exitProgram();
}

void runGlobalCommands(Console& console, GameState& state) {
    // A reference, not a copy: whatever changed the record's command during one test would be seen
    // by the next.
    const std::string& command = state.command;

    if (command == "help") showCommandList(console);

    if (command == "konec" || command == "end") sayFarewell(console);

    if (command == "shell") {
        console.clearScreen();
        console.printText("******* Napis EXIT pro navrat do hry Kral Zaldor ******", true);
        console.runShell();
    }

    // The loop does not stop at a match. With both sums of money held, "pro penize" shows the
    // little money and then the big, whose text stays as the current message.
    for (const Examination& item : examinations) {
        // The null check must come first, since comparing a std::string with a null pointer is
        // undefined.
        const bool named = command == item.command ||
                           (item.alternative != nullptr && command == item.alternative);
        // An item that is not held gives no message here, even when its command is typed
        // correctly.
        if (named && state.*item.held == 1) examine(console, state, item);
    }

    if (command == "tumpa") {
        console.beep();
        // Only possession flags change: the inventory texts and world flags such as knifeTaken
        // keep their values.
        for (Flag flag : debugFlags) state.*flag = 1;
    }
}

}  // namespace zaldor
