#include "game/Pages.h"

#include "engine/MessageBox.h"
#include "engine/Page.h"
#include "engine/Texts.h"

namespace zaldor {

// TRANSLATORS: the story, justified to 45 columns by doubled spaces (the first line to
// 41, it is indented); the paragraphs end at lines 5, 10 and 17.
const std::array<std::string_view, 17> storyLines = {
    N_("  Jednoho krasneho dne ( podle slunce asi"),
    N_("roku 1328 ) se  probouzis za krasneho modreho"),
    N_("slunecneho rana. Lezis  v kaluzi vlastni krve"),
    N_("s  bolavou hlavou  u sveho  maleho rozpadleho"),
    N_("domku a uvazujes, co se to stalo."),
    N_("Pamatujes si jen, ze jsi  sel v dosti veselem"),
    N_("rozpolozeni domu a u  sveho domku jsi narazil"),
    N_("na nejake maskovane  hrubiany, kteri odnaseli"),
    N_("tvou milou. Bezel jsi ji na pomoc, ale pak uz"),
    N_("je vse zahaleno hustou tmou."),
    N_("Nemas u  sebe vubec nic, protoze  jsi vsechno"),
    N_("bud prohral v kartach, anebo te take okradli."),
    N_("Tve podezreni pada na  krale teto zeme, ktery"),
    N_("uz po tve mile dlouho pokukuje. A tak ses dal"),
    N_("dohromady, sebral posledni zbytky sil a vyra-"),
    N_("zil s heslem: Vzhuru, zachranit svou milou ze"),
    N_("spar toho zvrhleho a zleho krale Zaldora."),
};

// TRANSLATORS: the help, justified to 36 columns.
const std::array<std::string_view, 5> helpFirstParagraph = {
    N_("Cela hra se  ovlada  pomoci  prikazu"),
    N_("uvedenych v seznamu v levem sloupci."),
    N_("Tento seznam si muzete kdykoli vyvo-"),
    N_("lat prikazem \"HELP\". Hra se ukoncuje"),
    N_("prikazem \"END\", a to kdykoli."),
};

const std::array<std::string_view, 9> helpSecondParagraph = {
    N_("Nektere udaje primo ke hre: kompaso-"),
    N_("va ruzice vpravo dole ukazuje,  kudy"),
    N_("se  prave muzete jit. Za kazdym pri-"),
    N_("kazem  krome \"S, V, J, Z, Help, End\""),
    N_("musi nasledovat podstatne jmeno, na-"),
    N_("priklad \"Vezmi  dyku.\" Seznam sebra-"),
    N_("nych predmetu,  ktere lze pouzit, je"),
    N_("v tabulce vlevo.  Predlozky se vubec"),
    N_("nepouzivaji !!!"),
};

namespace {

// The page lists the game's command words, then the global commands. Every meaning
// starts at column 13: the directions stand at column 8, the verbs at column 7.
constexpr CommandWord globalWords[] = {
    {N_("Help"), NC_("meaning", "Rejstrik prikazu")},
    {N_("End"), NC_("meaning", "Konec hry")},
};
constexpr const char* shellWords = N_("Shell Skok do DOSu");

}  // namespace

void showStoryScreen(Console& console) {
    console.clearScreen();
    console.setColour(15);
    drawPage(console, {{90, 10, 490, 290}});

    console.setColour(9);
    printAt(console, 2, 22, tr(console, "Uvod do deje hry Kral Zaldor"));

    console.setColour(15);
    printAt(console, 4, 19, tr(console, storyLines[0]));
    for (std::size_t i = 1; i < storyLines.size(); ++i)
        printAt(console, 4 + static_cast<int>(i), 15, tr(console, storyLines[i]));

    console.waitKey();
}

void showInfoScreen(Console& console) {
    // Drawn over the menu, whose clear has left the strips outside the white box black.
    console.setColour(15);
    drawPage(console, {{40, 10, 240, 325}});

    printAt(console, 2, 12, tr(console, "SEZNAM PRIKAZU"));
    int row = 4;
    for (const char* text : directionWords) printAt(console, row++, 8, tr(console, text));
    for (const CommandWord& verb : verbWords) printCommandWord(console, row++, 7, verb);
    for (const CommandWord& word : globalWords) printCommandWord(console, row++, 7, word);
    printAt(console, row, 7, tr(console, shellWords));

    drawPanel(console, {280, 10, 580, 255});
    for (std::size_t i = 0; i < helpFirstParagraph.size(); ++i)
        printAt(console, 2 + static_cast<int>(i), 37, tr(console, helpFirstParagraph[i]));
    for (std::size_t i = 0; i < helpSecondParagraph.size(); ++i)
        printAt(console, 8 + static_cast<int>(i), 37, tr(console, helpSecondParagraph[i]));

    printAt(console, 18, 37, tr(console, "Hodne stesti preje  Ferox Software."));
    printAt(console, 23, 50, tr(console, "Verze 0.4"));
    // Read aloud the list first, then the notes beside it, not row by row across both.
    console.describe({ScreenPart::area("commands", 1, 1, 25, 33), ScreenPart::area("page", 1, 34, 25, 80)});

    console.waitKey();
}

}  // namespace zaldor
