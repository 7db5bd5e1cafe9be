#include "game/Pages.h"

#include "engine/MessageBox.h"
#include "engine/Page.h"

namespace zaldor {

// Justified to 45 columns; the paragraphs end at lines 5, 10 and 17.
const std::array<std::string_view, 17> storyLines = {
    "  Jednoho krasneho dne ( podle slunce asi",
    "roku 1328 ) se  probouzis za krasneho modreho",
    "slunecneho rana. Lezis  v kaluzi vlastni krve",
    "s  bolavou hlavou  u sveho  maleho rozpadleho",
    "domku a uvazujes, co se to stalo.",
    "Pamatujes si jen, ze jsi  sel v dosti veselem",
    "rozpolozeni domu a u  sveho domku jsi narazil",
    "na nejake maskovane  hrubiany, kteri odnaseli",
    "tvou milou. Bezel jsi ji na pomoc, ale pak uz",
    "je vse zahaleno hustou tmou.",
    "Nemas u  sebe vubec nic, protoze  jsi vsechno",
    "bud prohral v kartach, anebo te take okradli.",
    "Tve podezreni pada na  krale teto zeme, ktery",
    "uz po tve mile dlouho pokukuje. A tak ses dal",
    "dohromady, sebral posledni zbytky sil a vyra-",
    "zil s heslem: Vzhuru, zachranit svou milou ze",
    "spar toho zvrhleho a zleho krale Zaldora.",
};

// Justified to 36 columns.
const std::array<std::string_view, 5> helpFirstParagraph = {
    "Cela hra se  ovlada  pomoci  prikazu",
    "uvedenych v seznamu v levem sloupci.",
    "Tento seznam si muzete kdykoli vyvo-",
    "lat prikazem \"HELP\". Hra se ukoncuje",
    "prikazem \"END\", a to kdykoli.",
};

const std::array<std::string_view, 9> helpSecondParagraph = {
    "Nektere udaje primo ke hre: kompaso-",
    "va ruzice vpravo dole ukazuje,  kudy",
    "se  prave muzete jit. Za kazdym pri-",
    "kazem  krome \"S, V, J, Z, Help, End\"",
    "musi nasledovat podstatne jmeno, na-",
    "priklad \"Vezmi  dyku.\" Seznam sebra-",
    "nych predmetu,  ktere lze pouzit, je",
    "v tabulce vlevo.  Predlozky se vubec",
    "nepouzivaji !!!",
};

namespace {

// The page lists the game's command words, then the global commands. Every meaning
// starts at column 13: the directions stand at column 8, the verbs at column 7.
constexpr CommandWord globalWords[] = {
    {"Help", "Rejstrik prikazu"},
    {"End", "Konec hry"},
};
constexpr const char* shellWords = "Shell Skok do DOSu";

}  // namespace

void showStoryScreen(Console& console) {
    console.clearScreen();
    console.setColour(15);
    drawPage(console, {{90, 10, 490, 290}});

    console.setColour(9);
    printAt(console, 2, 22, "Uvod do deje hry Kral Zaldor");

    console.setColour(15);
    printAt(console, 4, 19, storyLines[0]);
    for (std::size_t i = 1; i < storyLines.size(); ++i)
        printAt(console, 4 + static_cast<int>(i), 15, storyLines[i]);

    console.waitKey();
}

void showInfoScreen(Console& console) {
    // Drawn over the menu, whose clear has left the strips outside the white box black.
    console.setColour(15);
    drawPage(console, {{40, 10, 240, 325}});

    printAt(console, 2, 12, "SEZNAM PRIKAZU");
    int row = 4;
    for (const char* text : directionWords) printAt(console, row++, 8, text);
    for (const CommandWord& verb : verbWords) printCommandWord(console, row++, 7, verb);
    for (const CommandWord& word : globalWords) printCommandWord(console, row++, 7, word);
    printAt(console, row, 7, shellWords);

    drawPanel(console, {280, 10, 580, 255});
    for (std::size_t i = 0; i < helpFirstParagraph.size(); ++i)
        printAt(console, 2 + static_cast<int>(i), 37, helpFirstParagraph[i]);
    for (std::size_t i = 0; i < helpSecondParagraph.size(); ++i)
        printAt(console, 8 + static_cast<int>(i), 37, helpSecondParagraph[i]);

    printAt(console, 18, 37, "Hodne stesti preje  Ferox Software.");
    printAt(console, 23, 50, "Verze 0.4");
    // Read aloud the list first, then the notes beside it, not row by row across both.
    console.describe({ScreenPart::area("commands", 1, 1, 25, 33), ScreenPart::area("page", 1, 34, 25, 80)});

    console.waitKey();
}

}  // namespace zaldor
