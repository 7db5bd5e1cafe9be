// The languages the program carries: Czech as written, and each compiled catalogue complete
// for every text of the world and the screens, its texts within the room the screens leave
// them, and its commands such that no line takes two checks that Czech keeps apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Languages.h"
#include "engine/MessageBox.h"
#include "engine/PlayScreen.h"
#include "game/Pages.h"

namespace zaldor {
namespace {

// The widths the screens leave: a room's or a message's line within its black panel from
// column 3, an item within the inventory's panel from column 6. A Czech text that is
// wider already keeps its width.
constexpr std::size_t panelLine = 69;
constexpr std::size_t inventoryLine = 18;

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::vector<const Language*> translations() {
    std::vector<const Language*> result;
    for (const Language& language : languages())
        if (language.catalogue != nullptr) result.push_back(&language);
    return result;
}

TEST(Languages, CzechIsTheWorldAsWrittenAndEnglishIsThere) {
    ASSERT_GE(languages().size(), 2u);
    EXPECT_EQ(languages()[0].code, "cs");
    EXPECT_EQ(languages()[0].catalogue, nullptr);
    EXPECT_EQ(&world(nullptr), &world());
    ASSERT_NE(findLanguage("en"), nullptr);
    EXPECT_EQ(findLanguage("en")->name, "English");
    EXPECT_EQ(findLanguage("xx"), nullptr);
    EXPECT_EQ(findLanguage(""), nullptr);
    EXPECT_EQ(languageList().substr(0, 26), "cs (cestina), en (English)");
    // Each language's world is built once.
    EXPECT_EQ(&world(findLanguage("en")->catalogue), &world(findLanguage("en")->catalogue));
}

TEST(Languages, ACommandsAlternativesAreEachAccepted) {
    const Catalogue* english = findLanguage("en")->catalogue;
    EXPECT_EQ(commandTexts(english, "vez sirky"), (std::vector<std::string>{"take matches", "get matches"}));
    EXPECT_EQ(commandTexts(nullptr, "vez sirky"), (std::vector<std::string>{"vez sirky"}));
    EXPECT_TRUE(commandIs(english, "get matches", "vez sirky"));
    EXPECT_TRUE(commandIs(english, "take matches", "vez sirky"));
    EXPECT_FALSE(commandIs(english, "vez sirky", "vez sirky"));
    EXPECT_FALSE(commandIs(english, "take matches|get matches", "vez sirky"));
    EXPECT_TRUE(commandIs(nullptr, "vez sirky", "vez sirky"));
    EXPECT_FALSE(commandIs(nullptr, "take matches", "vez sirky"));
}

// Every text of every room in each language: a translation for each (a text without one
// would come in Czech), each line within its width.
TEST(Languages, EveryRoomsTextIsTranslatedWithinItsWidth) {
    for (const Language* language : translations()) {
        const Catalogue& catalogue = *language->catalogue;
        const World& czech = world();
        const World& translated = world(&catalogue);
        auto check = [&](const std::string& source, const std::string& text, std::size_t width,
                         const std::string& where) {
            if (blank(source)) return;
            EXPECT_TRUE(catalogue.find("", source)) << language->code << " lacks " << where << ": " << source;
            EXPECT_LE(text.size(), std::max(width, source.size())) << language->code << " " << where << ": " << text;
        };
        for (std::size_t r = 0; r < czech.rooms().size(); ++r) {
            const Room& room = czech.rooms()[r];
            for (std::size_t v = 0; v < room.variants.size(); ++v) {
                const Variant& source = room.variants[v];
                const Variant& variant = translated.rooms()[r].variants[v];
                const std::string where = std::string(roomName(room.id)) + " " + source.name;
                for (std::size_t l = 0; l < source.description.size(); ++l)
                    check(source.description[l], variant.description[l], panelLine, where);
                for (auto lists : {std::pair{&source.turnChecks, &variant.turnChecks},
                                   std::pair{&source.turnSteps, &variant.turnSteps}}) {
                    for (std::size_t c = 0; c < lists.first->size(); ++c) {
                        const Check& from = (*lists.first)[c];
                        const Check& to = (*lists.second)[c];
                        for (const std::string& command : from.commands.texts)
                            EXPECT_TRUE(catalogue.find("", command)) << language->code << " lacks " << command;
                        for (std::size_t e = 0; e < from.effects.size(); ++e) {
                            const bool item = from.effects[e].kind == Effect::Kind::Inventory;
                            for (std::size_t l = 0; l < 3; ++l)
                                check(from.effects[e].text[l], to.effects[e].text[l],
                                      item ? inventoryLine : panelLine, where);
                        }
                    }
                }
            }
        }
    }
}

// A check's English commands: what a lower-cased line can be (no capitals, no blank at an
// end or two together), and never a line that another check of the room takes where the
// Czech texts of the two differ.
TEST(Languages, CommandsOfTwoChecksOfARoomStayApart) {
    for (const Language* language : translations()) {
        const World& czech = world();
        const World& translated = world(language->catalogue);
        int pairs = 0;
        for (std::size_t r = 0; r < czech.rooms().size(); ++r) {
            for (std::size_t v = 0; v < czech.rooms()[r].variants.size(); ++v) {
                const auto& from = czech.rooms()[r].variants[v].turnChecks;
                const auto& to = translated.rooms()[r].variants[v].turnChecks;
                const std::string where = std::string(roomName(czech.rooms()[r].id)) + " " +
                                          czech.rooms()[r].variants[v].name;
                for (const Check& check : to)
                    for (const std::string& text : check.commands.texts) {
                        EXPECT_FALSE(text.empty()) << where;
                        EXPECT_EQ(text, lowerCaseCommand(text)) << where;
                        EXPECT_EQ(text.find("  "), std::string::npos) << where << ": " << text;
                        EXPECT_TRUE(!text.empty() && text.front() != ' ' && text.back() != ' ') << where;
                    }
                for (std::size_t a = 0; a < from.size(); ++a)
                    for (std::size_t b = a + 1; b < from.size(); ++b) {
                        const auto& ca = from[a].commands.texts;
                        const auto& cb = from[b].commands.texts;
                        const bool czechApart = std::none_of(ca.begin(), ca.end(), [&](const std::string& t) {
                            return std::find(cb.begin(), cb.end(), t) != cb.end();
                        });
                        if (!czechApart) continue;
                        ++pairs;
                        for (const std::string& text : to[a].commands.texts)
                            EXPECT_EQ(std::count(to[b].commands.texts.begin(), to[b].commands.texts.end(), text), 0)
                                << language->code << " " << where << ": '" << text << "' takes checks "
                                << a + 1 << " and " << b + 1;
                    }
            }
        }
        EXPECT_GT(pairs, 100);
    }
}

// The four global commands that every room hears keep apart from each other and from
// the rooms' own, as in Czech.
TEST(Languages, GlobalCommandsKeepApartFromTheRooms) {
    const char* const globals[] = {CMD_("help"), CMD_("konec"), CMD_("shell"), CMD_("tumpa")};
    for (const Language* language : translations()) {
        std::set<std::string> globalTexts;
        for (const char* text : globals)
            for (const std::string& alternative : commandTexts(language->catalogue, text))
                EXPECT_TRUE(globalTexts.insert(alternative).second) << alternative;
        for (const Room& room : world(language->catalogue).rooms())
            for (const Variant& variant : room.variants)
                for (const Check& check : variant.turnChecks)
                    for (const std::string& text : check.commands.texts)
                        EXPECT_EQ(globalTexts.count(text), 0u) << roomName(room.id) << ": " << text;
        EXPECT_TRUE(commandIs(language->catalogue, "end", "end"));
    }
}

std::string english(std::string_view text, std::string_view context = {}) {
    return std::string(translate(findLanguage("en")->catalogue, context, text));
}

// The screens' own texts: set by hand within the widths and line counts of the Czech.
TEST(Languages, TheScreensTextsKeepTheirLayout) {
    // The story justified to 45 columns, the first line to 41 behind its indent; the
    // paragraphs' last lines (5, 10, 17) may be shorter.
    for (std::size_t i = 0; i < storyLines.size(); ++i) {
        const std::string line = english(storyLines[i]);
        const std::size_t width = i == 0 ? 41 : 45;
        const bool last = i == 4 || i == 9 || i == 16;
        if (last) EXPECT_LE(line.size(), width) << line;
        else EXPECT_EQ(line.size(), width) << line;
        EXPECT_NE(line.back(), ' ') << line;
    }
    EXPECT_EQ(english(storyLines[0]).substr(0, 3), "  O");
    for (const auto* paragraph : {&helpFirstParagraph[0], &helpSecondParagraph[0]}) {
        const std::size_t size = paragraph == &helpFirstParagraph[0] ? helpFirstParagraph.size()
                                                                      : helpSecondParagraph.size();
        for (std::size_t i = 0; i < size; ++i) {
            const std::string line = english(paragraph[i]);
            if (i + 1 < size) EXPECT_EQ(line.size(), 36u) << line;
            else EXPECT_LE(line.size(), 36u) << line;
        }
    }
    // The menu: four hot letters, distinct capitals, each before the rest of its line in
    // 24 columns.
    const std::pair<const char*, const char*> items[] = {
        {"U", "VOD DO DEJE             "}, {"S", "TART HRY                "},
        {"P", "RIKAZY A INFORMACE      "}, {"K", "ONEC HRY                "}};
    std::set<std::string> letters;
    for (const auto& [letter, rest] : items) {
        const std::string hot = english(letter, "menu hot letter");
        EXPECT_TRUE(hot.size() == 1 && hot[0] >= 'A' && hot[0] <= 'Z') << hot;
        letters.insert(hot);
        EXPECT_EQ(english(rest).size(), 24u) << english(rest);
    }
    EXPECT_EQ(letters.size(), 4u);
    // The command list: a direction's letter is the one its command types; a verb before
    // its meaning within the list's 23 columns.
    const char* const directions[] = {CMD_("s"), CMD_("j"), CMD_("v"), CMD_("z")};
    for (std::size_t i = 0; i < directionWords.size(); ++i) {
        const std::string word = english(directionWords[i]);
        EXPECT_EQ(std::string(1, static_cast<char>(word[0] - 'A' + 'a')), english(directions[i])) << word;
        EXPECT_LE(word.size(), 23u);
    }
    for (const CommandWord& verb : verbWords) {
        const std::string abbreviation = english(verb.abbreviation);
        const std::size_t line = std::max<std::size_t>(6, abbreviation.size() + 1) +
                                 english(verb.meaning, meaningContext).size();
        EXPECT_LE(line, 23u) << abbreviation;
    }
    // Lines placed at a column of a screen: within the screen's or the panel's columns.
    const struct {
        const char* text;
        std::size_t room;
    } placed[] = {
        {"KLASICKOU TEXTOVKU...", 31},     {"K R A L   Z A L D O R ", 31},
        {"Naprogramoval a vymyslel", 32},  {"PRESENTS...", 28},
        {"GRATULUJI, prave jsi dojel 1.level teto textovky", 48},
        {"Pokud chces dalsi levely pis na nize uvedenou", 47},
        {"adresu, stejne jako i pripominky k teto textovce", 48},
        {"Dekuji, ze jste vydrzeli hrat tuto asi jinak", 47}, {"bidnou hru.", 47},
        {"Takto neslavne skoncilo tve putovani za tvou milou, ktera", 71},
        {"ma bohuzel  smulu. Nemela si najit takoveho neschopneho muze.", 73},
        {"Neco zmackni, at se hnem dal.", 50}, {"Neco zmackni, at se hnem dal", 46},
        {"Mas u sebe:", 14},                {"Hodne stesti preje  Ferox Software.", 36},
        {"Uvod do deje hry Kral Zaldor", 40}, {"Shell Skok do DOSu", 23},
    };
    for (const auto& line : placed) EXPECT_LE(english(line.text).size(), line.room) << english(line.text);
}

}  // namespace
}  // namespace zaldor
