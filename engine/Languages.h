#pragma once
// The languages the game plays in: Czech, as the texts are written, and one for each
// catalogue compiled into the program (po/*.po); and the world in each of them.

#include <string>
#include <string_view>
#include <vector>

#include "console/Catalogue.h"
#include "engine/Rooms.h"

namespace zaldor {

struct Language {
    std::string code;                      // as --language takes it: "cs", "en"
    std::string name;                      // in the language itself
    const Catalogue* catalogue = nullptr;  // none for Czech
};

// Czech first, then the compiled catalogues in the order of their codes.
const std::vector<Language>& languages();

// The language of the code, or null.
const Language* findLanguage(std::string_view code);

// The codes with their names for a message: "cs (cestina), en (English)".
std::string languageList();

// The world's rooms with every shown text and command text in the catalogue's language:
// a command's translation may hold alternatives, each accepted, split by '|'.
World translateWorld(const World& rooms, const Catalogue& catalogue);

// The game's world in the catalogue's language (the world as written without one), built
// once for each language.
const World& world(const Catalogue* catalogue);

// A command text in the catalogue's language: its alternatives; the text alone without a
// catalogue.
std::vector<std::string> commandTexts(const Catalogue* catalogue, std::string_view text);

// Whether the lower-cased command line is one of the command text's alternatives.
bool commandIs(const Catalogue* catalogue, std::string_view command, std::string_view text);

}  // namespace zaldor
