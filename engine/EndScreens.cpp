/*
 * Draws the two closing screens of a game, and both hold the caller until a key is pressed. Their
 * wording is kept as source texts and goes through tr only at the moment of printing, so it
 * follows the catalogue the console has then. Nothing is remembered between calls.
 */
#include "engine/EndScreens.h"

#include "engine/Page.h"
#include "engine/Texts.h"

namespace zaldor {

namespace {

struct Placed {
    int row;
    int column;
    const char* text;
};

constexpr Placed epitaph[] = {
    {1, 10, N_("Takto neslavne skoncilo tve putovani za tvou milou, ktera")},
    {2, 8, N_("ma bohuzel  smulu. Nemela si najit takoveho neschopneho muze.")},
    {8, 30, N_("1301 *")},
    {8, 40, N_("+ pred chvili")},
    {11, 33, N_("Zarmouceni")},
    {12, 25, N_("vesnicane mistnimu hrdinovi,")},
    {13, 26, N_("ktery vydobival sve prava")},
    {14, 24, N_("a bohuzel se mu to nepodarilo")},
    {15, 27, N_("a musel zahadnou smrti")},
    {16, 35, N_("ZEMRIT")},
    {18, 25, N_("**************************")},
};

// Invented contact lines: no such person, street, town or number exists.
constexpr const char* contactLines[] = {
    N_("Adresa:   Vaclav Vymysleny"),
    N_("Nikdejsi 0"),
    N_("Zapadakov nad Nicim"),
    N_("000 00"),
    N_("tel. 000 000 000"),
};

}  // namespace

std::string levelCode() {
    constexpr int codes[] = {75, 55, 90, 51};  // four characters of the code
    std::string code;
    for (int c : codes) {
        // The string is empty only on the first pass, so blanks fall between characters and never
        // at the ends: four codes give seven characters.
        if (!code.empty()) code += ' ';
        code += static_cast<char>(c);
    }
    return code;
}

void showDeathScreen(Console& console) {
    console.setScreenMode(ScreenMode::Graphics640x350);
    console.clearScreen();
    console.setPixel(200, 50);
    console.drawTurtle("r200f40d200r20d20l320u20r20u200e50r200f40d200r20d20g10");
    console.setPixel(290, 60);
    console.drawTurtle("r10d15r20d10l20d30l10u30l20u10r20u15");
    // The turtle strings hold relative moves only, so each needs its start point set first. This
    // one is the upper left corner of the base, which the first outline reaches after l320u20.
    console.setPixel(140, 290);
    console.drawTurtle("e10r10");
    for (const Placed& text : epitaph) printAt(console, text.row, text.column, tr(console, text.text));
    console.waitKey();
}

void showVictoryScreen(Console& console) {
    console.setScreenMode(ScreenMode::Graphics640x350);
    drawPage(console, {{90, 10, 490, 290}});

    console.setColour(15);
    printAt(console, 2, 14, tr(console, "GRATULUJI, prave jsi dojel 1.level teto textovky"));
    printAt(console, 3, 15, tr(console, "Pokud chces dalsi levely pis na nize uvedenou"));
    printAt(console, 4, 14, tr(console, "adresu, stejne jako i pripominky k teto textovce"));
    console.setColour(9);
    printAt(console, 6, 28, tr(console, "KOD DO LEVEL 2:"));
    console.setColour(12);
    // Printed without tr, so the code reads the same in every language.
    printAt(console, 8, 31, levelCode());
    console.setColour(15);
    printAt(console, 13, 16, tr(console, contactLines[0]));
    // The label with its blanks takes ten columns from 16, so column 26 lines these rows up under
    // the name. The bound is the length of contactLines and must change with it.
    for (int line = 1; line < 5; ++line) printAt(console, 13 + line, 26, tr(console, contactLines[line]));
    printAt(console, 19, 15, tr(console, "Dekuji, ze jste vydrzeli hrat tuto asi jinak"));
    printAt(console, 20, 15, tr(console, "bidnou hru."));
    console.waitKey();
}

}  // namespace zaldor
