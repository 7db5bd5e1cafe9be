// The story page and the commands-and-information page: their texts as set, and where
// and in which colours they stand on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "game/Pages.h"
#include "tests/game/GameRun.h"

namespace zaldor::gametest {
namespace {

// A justified column: the stated lengths, single or doubled blanks only between words,
// no blank at either end, and a hyphen at a line end only inside a split word.
template <std::size_t N>
void expectJustified(const std::array<std::string_view, N>& lines,
                     const std::array<std::size_t, N>& lengths, std::size_t indent) {
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view line = lines[i].substr(i == 0 ? indent : 0);
        EXPECT_EQ(lines[i].size(), lengths[i]) << "line " << i + 1 << ": " << lines[i];
        EXPECT_NE(line.front(), ' ') << "line " << i + 1;
        EXPECT_NE(line.back(), ' ') << "line " << i + 1;
        EXPECT_EQ(line.find("   "), std::string_view::npos) << "line " << i + 1;
        for (unsigned char c : line) EXPECT_TRUE(c >= 32 && c < 127) << "line " << i + 1;
        if (line.back() == '-') {
            ASSERT_LT(i + 1, N);
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(line[line.size() - 2])));
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(lines[i + 1].front())))
                << "line " << i + 2;
        }
    }
}

TEST(StoryText, IsAJustifiedColumnOfSeventeenLines) {
    std::array<std::size_t, 17> lengths;
    lengths.fill(45);
    lengths[0] = 41;   // with its two-blank indent, from column 19
    lengths[4] = 33;   // the paragraph ends
    lengths[9] = 28;
    lengths[16] = 41;  // the end of the story
    expectJustified(storyLines, lengths, 2);
    EXPECT_TRUE(storyLines[0].starts_with("  Jednoho krasneho dne ( podle slunce"));
    EXPECT_NE(storyLines[16].find("krale Zaldora"), std::string_view::npos);
    const auto hyphenated = std::count_if(storyLines.begin(), storyLines.end(),
                                          [](std::string_view l) { return l.back() == '-'; });
    EXPECT_GE(hyphenated, 1);
}

TEST(HelpText, IsTwoJustifiedParagraphs) {
    std::array<std::size_t, 5> first;
    first.fill(36);
    first[4] = 29;
    expectJustified(helpFirstParagraph, first, 0);
    std::array<std::size_t, 9> second;
    second.fill(36);
    second[8] = 15;
    expectJustified(helpSecondParagraph, second, 0);
    EXPECT_EQ(helpFirstParagraph[0], "Cela hra se  ovlada  pomoci  prikazu");
    EXPECT_TRUE(helpSecondParagraph[0].starts_with("Nektere udaje primo ke hre:"));
    EXPECT_TRUE(helpSecondParagraph[8].ends_with("nepouzivaji !!!"));
    std::string all;
    for (auto l : helpFirstParagraph) all += std::string(l) + "\n";
    for (auto l : helpSecondParagraph) all += std::string(l) + "\n";
    for (const char* quoted : {"\"HELP\"", "\"END\"", "\"S, V, J, Z, Help, End\"", "\"Vezmi  dyku.\""})
        EXPECT_NE(all.find(quoted), std::string::npos) << quoted;
}

TEST(StoryPage, ShowsTheStoryInItsPanel) {
    const Played page = run("type u\n", menuOnly);
    ASSERT_TRUE(page.result.waiting);
    EXPECT_EQ(page.text(2, 21, 30), " Uvod do deje hry Kral Zaldor ");
    EXPECT_EQ(page.colours(2, 22, 4), "9999");
    EXPECT_EQ(page.text(4, 19, 43), std::string(storyLines[0]) + "  ");
    for (int row = 5; row <= 20; ++row) {
        const std::string_view line = storyLines[static_cast<std::size_t>(row - 4)];
        EXPECT_EQ(page.text(row, 14, line.size() + 2), " " + std::string(line) + " ") << "row " << row;
        EXPECT_EQ(page.colours(row, 15, 1), "f") << "row " << row;
    }
    // The full lines and the first one end at column 59.
    EXPECT_EQ(page.text(4, 59, 2), std::string(1, storyLines[0].back()) + " ");
    EXPECT_EQ(page.text(6, 59, 2), std::string(1, storyLines[2].back()) + " ");
    // White background, black strips outside it, the panel over its shadow.
    expectPixels(page, {{50, 100, 15}, {620, 100, 0}, {300, 345, 0},              // page, strips
                        {495, 295, 8}, {95, 295, 15}, {91, 11, 0}, {491, 11, 15}});  // shadow, panel
}

TEST(InfoPage, ShowsTheCommandListAndTheHelpText) {
    const Played page = run("type p\n", menuOnly);
    ASSERT_TRUE(page.result.waiting);
    EXPECT_EQ(page.text(2, 12, 14), "SEZNAM PRIKAZU");
    const struct { int row; const char* text; } words[] = {
        {4, "S    Sever"},    {5, "J    Jih"},      {6, "V    Vychod"},     {7, "Z    Zapad"},
        {8, "Pro   Prozkoumej"}, {9, "Vez   Vezmi"},  {10, "Kup   Kup"},      {11, "Zab   Zabij"},
        {12, "Pou   Pouzij"}, {13, "Rek   Rekni"},    {14, "Dej   Dej, podej"},
        {15, "Sko   Skoc (na, o, pres)"},             {16, "Vys   Vyskoc (na)"},
        {17, "Hod   Hod"},    {18, "Pre   Precti"},   {19, "Ote   Otevri"},
        {20, "Ude   Udelej, vyrob"},                  {21, "Help  Rejstrik prikazu"},
        {22, "End   Konec hry"},                      {23, "Shell Skok do DOSu"},
    };
    for (const auto& w : words) {
        const std::string text = w.text;
        const int column = w.row <= 7 ? 8 : 7;
        EXPECT_EQ(page.text(w.row, column - 1, text.size() + 1), " " + text) << "row " << w.row;
        // Every full word starts at column 13.
        EXPECT_NE(page.text(w.row, 13, 1), " ") << "row " << w.row;
        EXPECT_EQ(page.text(w.row, 12, 1), " ") << "row " << w.row;
    }
    // The longest line ends at column 30, the last whole column of the panel.
    EXPECT_EQ(page.text(15, 30, 2), ")\u00b7");

    for (std::size_t i = 0; i < helpFirstParagraph.size(); ++i)
        EXPECT_EQ(page.text(2 + static_cast<int>(i), 37, 36),
                  std::string(helpFirstParagraph[i]) + std::string(36 - helpFirstParagraph[i].size(), ' '));
    EXPECT_EQ(page.text(7, 37, 36), std::string(36, ' '));
    for (std::size_t i = 0; i < helpSecondParagraph.size(); ++i)
        EXPECT_EQ(page.text(8 + static_cast<int>(i), 37, 36),
                  std::string(helpSecondParagraph[i]) + std::string(36 - helpSecondParagraph[i].size(), ' '));
    EXPECT_EQ(page.text(18, 37, 35), "Hodne stesti preje  Ferox Software.");
    // The version stands on the white background as a black strip of nine cells.
    EXPECT_EQ(page.text(23, 49, 11), "\u00b7Verze 0.4\u00b7");
    EXPECT_EQ(page.colours(23, 50, 9), "fffff fff");

    // Panels over their shadows on the white background.
    expectPixels(page, {{245, 330, 8}, {41, 11, 0}, {260, 100, 15},    // the commands' panel
                        {585, 260, 8}, {579, 254, 0}, {620, 100, 0}});  // the help's panel, a strip
}

}  // namespace
}  // namespace zaldor::gametest
