// The page's own words: the Czech that the program's table names is the page's own (its
// defaults in index.html, shown before the program gives its language), and every
// catalogue translates each.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/Languages.h"
#include "platforms/web/PageWords.h"

namespace zaldor {
namespace {

TEST(PageWords, ThePagesOwnCzechIsTheTablesAndEveryCatalogueTranslatesIt) {
    std::ifstream file(std::string(ZALDOR_SOURCE_DIR) + "/platforms/web/index.html");
    ASSERT_TRUE(file) << "no index.html";
    std::stringstream page;
    page << file.rdbuf();
    const std::string html = page.str();
    for (const PageWord& word : pageWords) {
        EXPECT_NE(html.find(std::string(word.id) + ": \"" + word.czech + "\""), std::string::npos)
            << "index.html's words lack " << word.id << ": \"" << word.czech << "\"";
        for (const Language& language : languages()) {
            if (language.catalogue == nullptr) continue;
            const auto found = language.catalogue->find("", word.czech);
            EXPECT_TRUE(found && *found != word.czech) << language.code << " lacks " << word.czech;
        }
    }
}

}  // namespace
}  // namespace zaldor
