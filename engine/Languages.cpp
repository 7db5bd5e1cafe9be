/*
 * Puts the game's texts and rooms into each language that has a compiled catalogue. The catalogues
 * are indexed once, the language list points at those indexes, and the translated worlds are built
 * from the list, so each layer rests on the one before. A null catalogue stands for the texts as
 * written.
 */
#include "engine/Languages.h"

#include <memory>
#include <span>
#include <stdexcept>

#include "engine/CompiledCatalogues.h"

namespace zaldor {

namespace {

constexpr char alternativeSeparator = '|';

// The compiled catalogues' indexes, read once; they read the program's own bytes.
const std::vector<std::unique_ptr<const Catalogue>>& compiled() {
    // Language entries keep plain pointers to these catalogues, so the vector must not change once
    // it is built.
    static const std::vector<std::unique_ptr<const Catalogue>> built = [] {
        std::vector<std::unique_ptr<const Catalogue>> all;
        for (const CompiledCatalogue& entry : compiledCatalogues())
            all.push_back(std::make_unique<const Catalogue>(entry.bytes));
        return all;
    }();
    return built;
}

std::string translated(const Catalogue& catalogue, const std::string& text) {
    return std::string(translate(&catalogue, text));
}

void translateLines(const Catalogue& catalogue, std::span<std::string> lines) {
    for (std::string& line : lines) line = translated(catalogue, line);
}

// A check without command texts stays without them, so a start-of-turn step still makes no command
// test. One text may become several, any of which the check then accepts.
void translateChecks(const Catalogue& catalogue, std::vector<Check>& checks) {
    for (Check& check : checks) {
        std::vector<std::string> texts;
        for (const std::string& text : check.commands.texts)
            for (std::string& alternative : commandTexts(&catalogue, text))
                texts.push_back(std::move(alternative));
        check.commands.texts = std::move(texts);
        for (Effect& effect : check.effects) translateLines(catalogue, effect.text);
    }
}

}  // namespace

const std::vector<Language>& languages() {
    static const std::vector<Language> all = [] {
        std::vector<Language> list{{"cs", NC_("language name", "cestina"), nullptr}};
        const auto codes = compiledCatalogues();
        // The index pairs each code with its catalogue, as compiled() was filled in the same
        // order.
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const Catalogue* catalogue = compiled()[i].get();
            list.push_back({std::string(codes[i].code),
                            std::string(translate(catalogue, "language name", "cestina")),
                            catalogue});
        }
        return list;
    }();
    return all;
}

const Language* findLanguage(std::string_view code) {
    for (const Language& language : languages())
        if (language.code == code) return &language;
    return nullptr;
}

std::string languageList() {
    std::string out;
    for (const Language& language : languages()) {
        if (!out.empty()) out += ", ";
        out += language.code + " (" + language.name + ")";
    }
    return out;
}

std::vector<std::string> commandTexts(const Catalogue* catalogue, std::string_view text) {
    const std::string_view all = translate(catalogue, text);
    std::vector<std::string> texts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = all.find(alternativeSeparator, start);
        // For "a|b" the first pass takes "a"; the second starts at 2, finds no separator, and
        // substr cuts the oversized count down to "b". At least one text is thus returned.
        texts.emplace_back(all.substr(start, end - start));
        if (end == std::string_view::npos) return texts;
        start = end + 1;
    }
}

bool commandIs(const Catalogue* catalogue, std::string_view command, std::string_view text) {
    // Without a catalogue the text is compared whole, with no split at the separator.
    if (catalogue == nullptr) return command == text;
    for (const std::string& alternative : commandTexts(catalogue, text))
        if (command == alternative) return true;
    return false;
}

// Works on a copy of the rooms. Entry effects are not translated, because enterVariant accepts
// only flag changes there.
World translateWorld(const World& rooms, const Catalogue& catalogue) {
    std::vector<Room> result = rooms.rooms();
    for (Room& room : result) {
        for (Variant& variant : room.variants) {
            translateLines(catalogue, variant.description);
            translateChecks(catalogue, variant.turnSteps);
            translateChecks(catalogue, variant.turnChecks);
        }
    }
    return World(std::move(result));
}

const World& world(const Catalogue* catalogue) {
    if (catalogue == nullptr) return world();
    static const std::vector<World> translatedWorlds = [] {
        std::vector<World> all;
        for (const Language& language : languages())
            if (language.catalogue != nullptr)
                all.push_back(translateWorld(world(), *language.catalogue));
        return all;
    }();
    // Counts only languages with a catalogue, as the worlds were built: with "cs" first and "en"
    // second, "en" has world 0. Catalogues are matched by address, not by content.
    std::size_t index = 0;
    for (const Language& language : languages()) {
        if (language.catalogue == nullptr) continue;
        if (language.catalogue == catalogue) return translatedWorlds.at(index);
        ++index;
    }
    // A catalogue of the caller's own (a test's) has its world from translateWorld.
    throw std::invalid_argument("the catalogue is none of the program's languages");
}

}  // namespace zaldor
