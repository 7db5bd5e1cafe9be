#pragma once
// The screen as text: the one reader of the screen model's text cells for every front end
// and tool. A cell whose pixels are exactly a glyph of the console's font in two colours
// is that character; the screen's parts (ScreenModel::parts, said by the screen that drew
// it) give the reading order, the areas to read and the lines that no cell shows. Drawings
// carry no text and are left out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/ScreenModel.h"

namespace zaldor {

// A screen cell that shows one character: its code and its two palette indices.
struct GlyphCell {
    std::uint8_t code = ' ';
    int foreground = 0;
    int background = 0;
    bool operator==(const GlyphCell&) const = default;
};

// The character a screen cell shows (row and column counted from 1), if it shows one.
// A cell of one colour is a blank on that colour. Codes 1 to 31 and 127 stand for
// pictures and are never read.
std::optional<GlyphCell> readGlyphCell(const ScreenModel& screen, int row, int column);

// The text of cells `left` to `right` of a row (counted from 1, clipped to the screen) in
// UTF-8, every cell that is no character a blank, without the blanks at either end.
std::string readRowText(const ScreenModel& screen, int row, int left, int right);

// One part of the screen as lines: UTF-8, none empty, none with a control character.
struct TextBlock {
    std::string name;  // the part's name; "screen" for a screen that says nothing of itself
    std::vector<std::string> lines;
    bool operator==(const TextBlock&) const = default;
};
using ScreenText = std::vector<TextBlock>;

// The name of the one block of a screen that says nothing of itself.
inline constexpr const char* wholeScreen = "screen";

// The screen as a person reads it aloud: each part in its order, an area as its rows that
// hold text, a said line as it is; parts without text left out. A screen that says
// nothing of itself is one block "screen" of every row that holds text.
ScreenText readScreenText(const ScreenModel& screen);

// Every line of the text, each followed by a newline.
std::string joinLines(const ScreenText& text);

// What a reader says when the screen went from `before` to `now`: the lines of the blocks
// that changed, in order (of a block `wholeScreen` that only grew, the lines added); when
// the screen is another one (its blocks' names differ), all of `now`. Nothing for a
// screen that did not change.
std::vector<std::string> changedLines(const ScreenText& before, const ScreenText& now);

}  // namespace zaldor
