/*
 * Draws the two panels that stop a turn until a key is pressed, and holds the words of the command
 * list. Both start with drawPage, which also drops the console's earlier description of the
 * screen.
 */
#include "engine/MessageBox.h"

#include "engine/Page.h"

namespace zaldor {

const std::array<const char*, 4> directionWords = {"S    Sever", "J    Jih", "V    Vychod", "Z    Zapad"};

const std::array<CommandWord, 13> verbWords = {{
    {"Pro", "Prozkoumej"}, {"Vez", "Vezmi"},  {"Kup", "Kup"},
    {"Zab", "Zabij"},      {"Pou", "Pouzij"}, {"Rek", "Rekni"},
    {"Dej", "Dej, podej"}, {"Sko", "Skoc (na, o, pres)"},
    {"Vys", "Vyskoc (na)"}, {"Hod", "Hod"},   {"Pre", "Precti"},
    {"Ote", "Otevri"},     {"Ude", "Udelej, vyrob"},
}};

// The padding depends on the abbreviation's length: "Pro" gets 6 - 3 = 3 spaces. An abbreviation
// longer than six characters would make the count negative.
void printCommandWord(Console& console, int row, int column, const CommandWord& word) {
    const std::string_view abbreviation = word.abbreviation;
    printAt(console, row, column, abbreviation, false);
    console.printSpaces(6 - static_cast<int>(abbreviation.size()));
    console.printText(word.meaning, true);
}

void showMessage(Console& console, const GameState& state) {
    console.clearScreen();
    drawPage(console, {{10, 10, 570, 90}, {10, 290, 570, 310}});
    for (int line = 0; line < 3; ++line) printAt(console, 2 + line, 3, state.messageText[line]);
    printAt(console, 22, 21, "Neco zmackni, at se hnem dal.");
    console.waitKey();
}

void showCommandList(Console& console) {
    drawPage(console, {{200, 10, 400, 290}});
    printAt(console, 2, 31, "SEZNAM PRIKAZU", false);
    // One counter runs through both tables: directions take rows 4 to 7, verbs 8 to 20. Longer
    // tables would run towards the panel at row 23 and out of the described area.
    int row = 4;
    for (const char* text : directionWords) printAt(console, row++, 28, text);
    for (const CommandWord& verb : verbWords) printCommandWord(console, row++, 27, verb);
    drawPanel(console, {10, 305, 570, 325});
    printAt(console, 23, 25, "Neco zmackni, at se hnem dal");
    // Drawn over the play screen, whose rest the list leaves partly in sight.
    console.describe({ScreenPart::area("commands", 1, 26, 22, 51), ScreenPart::area("continue", 23, 2, 23, 72)});
    console.waitKey();
}

}  // namespace zaldor
