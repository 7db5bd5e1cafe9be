#include "game/Menu.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/GlobalCommands.h"
#include "engine/Page.h"
#include "engine/Texts.h"
#include "engine/Runner.h"
#include "game/Pages.h"

namespace zaldor {

namespace {

enum class Choice { Story, NewGame, Info, Quit };

struct MenuItem {
    int row;
    const char* hotLetter;
    const char* rest;  // always 24 characters
    Choice choice;
};

constexpr MenuItem menuItems[] = {
    // TRANSLATORS: each item is its hot letter (the key that chooses it, in the context
    // "menu hot letter") and the rest of its word and line, exactly 24 characters; the
    // four hot letters differ.
    {menuStoryRow, NC_("menu hot letter", "U"), N_("VOD DO DEJE             "), Choice::Story},
    {menuNewGameRow, NC_("menu hot letter", "S"), N_("TART HRY                "), Choice::NewGame},
    {menuInfoRow, NC_("menu hot letter", "P"), N_("RIKAZY A INFORMACE      "), Choice::Info},
    {menuQuitRow, NC_("menu hot letter", "K"), N_("ONEC HRY                "), Choice::Quit},
};

constexpr char plainMarker = '\xB3';        // code 179, a light vertical line
constexpr char highlightMarker = '\xB1';    // code 177, a medium shade block

constexpr const char* hotLetterContext = "menu hot letter";

// A hot letter chooses its item in either case.
bool isHotKey(const Console& console, const MenuItem& item, const std::string& key) {
    const std::string_view letter = tr(console, hotLetterContext, item.hotLetter);
    return key.size() == 1 && letter.size() == 1 &&
           (key[0] == letter[0] ||
            (letter[0] >= 'A' && letter[0] <= 'Z' && key[0] == letter[0] - 'A' + 'a'));
}

const std::string upKey("\0H", 2);
const std::string downKey("\0P", 2);
const std::string enterKey("\r");

void printItem(Console& console, const MenuItem& item, bool highlighted) {
    console.setColour(highlighted ? 6 : 12);
    printAt(console, item.row, 24, tr(console, hotLetterContext, item.hotLetter));
    console.setColour(highlighted ? 3 : 15);
    const std::string rest(tr(console, item.rest));
    printAt(console, item.row, 25, rest + (highlighted ? highlightMarker : plainMarker));
}

// The white background, the black box over its grey shadow, and the title.
void drawMenuScreen(Console& console) {
    console.clearScreen();
    drawPage(console, {{160, 90, 410, 190}});
    console.setColour(9);
    printAt(console, 8, 30, tr(console, "HLAVNI MENU"));
}

// The menu read aloud: its title, then each item as its letter and its whole name, the
// one under the highlight (shown by colour and its marker alone) said to be chosen.
void describeMenu(Console& console, int menuSelection) {
    std::vector<ScreenPart> parts{ScreenPart::area("menu", 8, 21, 8, 52)};
    for (const MenuItem& item : menuItems) {
        const std::string letter(tr(console, hotLetterContext, item.hotLetter));
        std::string name = letter + std::string(tr(console, item.rest));
        name.erase(name.find_last_not_of(' ') + 1);
        // TRANSLATORS: said after the menu item under the highlight, for a screen reader.
        const std::string chosen = item.row == menuSelection ? " " + std::string(tr(console, N_("(vybrano)"))) : "";
        parts.push_back(ScreenPart::said("menu", letter + ": " + name + chosen));
    }
    console.describe(std::move(parts));
}

// All four items plain, then the one under the highlight again, highlighted. Moving up
// from the first item wraps to the last, moving down from the last to the first.
void drawItems(Console& console, int& menuSelection) {
    for (const MenuItem& item : menuItems) printItem(console, item, false);
    if (menuSelection == menuStoryRow - 1) menuSelection = menuQuitRow;
    if (menuSelection == menuQuitRow + 1) menuSelection = menuStoryRow;
    for (const MenuItem& item : menuItems)
        if (item.row == menuSelection) printItem(console, item, true);
    describeMenu(console, menuSelection);
}

Choice choiceOfRow(int menuSelection) {
    for (const MenuItem& item : menuItems)
        if (item.row == menuSelection) return item.choice;
    return Choice::Story;  // the highlight is always on an item
}

// Reads keys until one chooses an item; the arrow keys move the highlight on the way.
Choice chooseItem(Console& console, int& menuSelection, Keeping* keeping) {
    for (;;) {
        drawItems(console, menuSelection);
        for (;;) {
            const std::string key = console.pollKey();
            if (key == upKey) {
                --menuSelection;
                break;
            }
            if (key == downKey) {
                ++menuSelection;
                break;
            }
            if (key == enterKey) return choiceOfRow(menuSelection);
            for (const MenuItem& item : menuItems)
                if (isHotKey(console, item, key)) return item.choice;
            if (keeping && key.size() == 2 && key[0] == '\0' &&
                keeping->menuKey(KeyPress::extended(static_cast<std::uint8_t>(key[1]))))
                continue;
        }
    }
}

}  // namespace

void runMainMenu(Console& console, GameState& state, Keeping* keeping) {
    for (;;) {
        console.setScreenMode(ScreenMode::Graphics640x350);
        int menuSelection = menuStoryRow;
        bool gamePlayed = false;
        while (!gamePlayed) {
            drawMenuScreen(console);
            switch (chooseItem(console, menuSelection, keeping)) {
                case Choice::Story:
                    showStoryScreen(console);
                    break;
                case Choice::Info:
                    showInfoScreen(console);
                    break;
                case Choice::Quit:
                    sayFarewell(console);  // the same farewell as the quit commands of a game
                case Choice::NewGame:
                    if (keeping) keeping->gameBegins();
                    newGame(console, state);
                    if (keeping) keeping->gameEnds();
                    gamePlayed = true;
                    break;
            }
        }
    }
}

}  // namespace zaldor
