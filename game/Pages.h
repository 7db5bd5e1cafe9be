#pragma once
// The two text pages of the main menu: how the adventure begins, and the command words
// with a few words on how the game is played. Each waits for one key and returns.

#include <array>
#include <string_view>

#include "console/Console.h"

namespace zaldor {

// The story, as set on its page: line 1 with its two-space indent, then lines 2 to 17.
extern const std::array<std::string_view, 17> storyLines;
// The help text of the information page: rows 2 to 6, a blank row, rows 8 to 16.
extern const std::array<std::string_view, 5> helpFirstParagraph;
extern const std::array<std::string_view, 9> helpSecondParagraph;

// The story page. Expects the 640 x 350 mode and leaves it.
void showStoryScreen(Console& console);
// The commands-and-information page, drawn over the menu. Expects the 640 x 350 mode.
void showInfoScreen(Console& console);

}  // namespace zaldor
