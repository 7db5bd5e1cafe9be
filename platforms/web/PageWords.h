#pragma once
// The page's own words (index.html: its buttons and what it says when the game ends), as
// the page has them in Czech, for the program to give the page in its language. What the
// page says when the program cannot be loaded stays Czech: no program, no catalogue.

#include <array>

#include "console/Catalogue.h"

namespace zaldor {

struct PageWord {
    const char* id;     // the key of the page's words (Page.words in index.html)
    const char* czech;  // the page's own text
};

// TRANSLATORS: the web page's buttons and its lines when the game has ended.
inline constexpr std::array<PageWord, 11> pageWords = {{
    {"fullscreen", N_("Cela obrazovka")},
    {"soundOn", N_("Zvuk: zapnuto")},
    {"soundOff", N_("Zvuk: vypnuto")},
    // TRANSLATORS: the page's buttons that save, restore and undo as the keys F2, F3 and
    // F4 do, and the one that continues the kept game.
    {"save", N_("Ulozit (F2)")},
    {"restore", N_("Nahrat (F3)")},
    {"undo", N_("Zpet (F4)")},
    {"continueGame", N_("Pokracovat")},
    {"again", N_("Hrat znovu")},
    {"ended", N_("Hra skoncila.")},
    {"broken", N_("Hra byla prerusena.")},
    {"error", N_("Hra skoncila chybou: ")},
}};

}  // namespace zaldor
