#include "engine/MessageBox.h"

#include <algorithm>

#include "engine/Page.h"
#include "engine/Texts.h"

namespace zaldor {

// TRANSLATORS: a direction's letter is the one its command types.
const std::array<const char*, 4> directionWords = {N_("S    Sever"), N_("J    Jih"), N_("V    Vychod"),
                                                   N_("Z    Zapad")};

// TRANSLATORS: a verb as the player types it (at most five letters keep the column), then
// what follows it or its other word, in the context "meaning".
const std::array<CommandWord, 13> verbWords = {{
    {N_("Pro"), NC_("meaning", "Prozkoumej")},
    {N_("Vez"), NC_("meaning", "Vezmi")},
    {N_("Kup"), NC_("meaning", "Kup")},
    {N_("Zab"), NC_("meaning", "Zabij")},
    {N_("Pou"), NC_("meaning", "Pouzij")},
    {N_("Rek"), NC_("meaning", "Rekni")},
    {N_("Dej"), NC_("meaning", "Dej, podej")},
    {N_("Sko"), NC_("meaning", "Skoc (na, o, pres)")},
    {N_("Vys"), NC_("meaning", "Vyskoc (na)")},
    {N_("Hod"), NC_("meaning", "Hod")},
    {N_("Pre"), NC_("meaning", "Precti")},
    {N_("Ote"), NC_("meaning", "Otevri")},
    {N_("Ude"), NC_("meaning", "Udelej, vyrob")},
}};

void printCommandWord(Console& console, int row, int column, const CommandWord& word) {
    const std::string_view abbreviation = tr(console, word.abbreviation);
    printAt(console, row, column, abbreviation, false);
    // A word of six letters or more still keeps a space before its meaning.
    console.printSpaces(std::max(1, 6 - static_cast<int>(abbreviation.size())));
    console.printText(tr(console, meaningContext, word.meaning), true);
}

void showMessage(Console& console, const GameState& state) {
    console.clearScreen();
    drawPage(console, {{10, 10, 570, 90}, {10, 290, 570, 310}});
    for (int line = 0; line < 3; ++line) printAt(console, 2 + line, 3, state.messageText[line]);
    printAt(console, 22, 21, tr(console, "Neco zmackni, at se hnem dal."));
    console.waitKey();
}

void showCommandList(Console& console) {
    drawPage(console, {{200, 10, 400, 290}});
    printAt(console, 2, 31, tr(console, "SEZNAM PRIKAZU"), false);
    int row = 4;
    for (const char* text : directionWords) printAt(console, row++, 28, tr(console, text));
    for (const CommandWord& verb : verbWords) printCommandWord(console, row++, 27, verb);
    drawPanel(console, {10, 305, 570, 325});
    printAt(console, 23, 25, tr(console, "Neco zmackni, at se hnem dal"));
    // Drawn over the play screen, whose rest the list leaves partly in sight.
    console.describe({ScreenPart::area("commands", 1, 26, 22, 51), ScreenPart::area("continue", 23, 2, 23, 72)});
    console.waitKey();
}

}  // namespace zaldor
