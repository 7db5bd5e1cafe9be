#include "engine/MessageBox.h"

namespace zaldor {

namespace {

struct VerbRow {
    const char* abbreviation;
    const char* meaning;
};

constexpr const char* directionRows[] = {"S    Sever", "J    Jih", "V    Vychod", "Z    Zapad"};

constexpr VerbRow verbRows[] = {
    {"Pro", "Prozkoumej"}, {"Vez", "Vezmi"},  {"Kup", "Kup"},
    {"Zab", "Zabij"},      {"Pou", "Pouzij"}, {"Rek", "Rekni"},
    {"Dej", "Dej, podej"}, {"Sko", "Skoc (na, o, pres)"},
    {"Vys", "Vyskoc (na)"}, {"Hod", "Hod"},   {"Pre", "Precti"},
    {"Ote", "Otevri"},     {"Ude", "Udelej, vyrob"},
};

}  // namespace

void showMessage(Console& console, const GameState& state) {
    console.clearScreen();
    console.fillBox(0, 0, 600, 340, 15);
    console.fillBox(20, 20, 580, 100, 8);
    console.fillBox(10, 10, 570, 90, 0);
    console.fillBox(20, 300, 580, 320, 8);
    console.fillBox(10, 290, 570, 310, 0);
    for (int line = 0; line < 3; ++line) {
        console.locate(2 + line, 3);
        console.printText(state.messageText[line], true);
    }
    console.locate(22, 21);
    console.printText("Neco zmackni, at se hnem dal.", true);
    console.waitKey();
}

void showCommandList(Console& console) {
    console.fillBox(0, 0, 600, 340, 15);
    console.fillBox(210, 20, 410, 300, 8);
    console.fillBox(200, 10, 400, 290, 0);
    console.locate(2, 31);
    console.printText("SEZNAM PRIKAZU", false);
    int row = 4;
    for (const char* text : directionRows) {
        console.locate(row++, 28);
        console.printText(text, true);
    }
    for (const VerbRow& verb : verbRows) {
        console.locate(row++, 27);
        console.printText(verb.abbreviation, false);
        console.printSpaces(3);
        console.printText(verb.meaning, true);
    }
    console.fillBox(20, 315, 580, 335, 8);
    console.fillBox(10, 305, 570, 325, 0);
    console.locate(23, 25);
    console.printText("Neco zmackni, at se hnem dal", true);
    console.waitKey();
}

}  // namespace zaldor
