/*
 * Checks how a ScreenModel becomes the page's picture: four bytes a pixel through the mode's
 * palette, remade only after a change, with the cursor worked out apart as a mark. The last test
 * covers ShellNotice, which draws over a screen while it lives and gives the screen back when it
 * is destroyed.
 */
#include <gtest/gtest.h>

#include "platforms/web/ShellNotice.h"
#include "platforms/web/WebPicture.h"
#include "apps/replay/Replay.h"

namespace zaldor {
namespace {

// Rows follow each other without padding, four bytes a pixel: in a picture 640 wide, pixel (2, 3)
// begins at byte (3 * 640 + 2) * 4 = 7688. The fourth byte must be 255, fully opaque.
Rgb rgbaAt(const WebPicture& p, int x, int y) {
    const std::size_t o = (static_cast<std::size_t>(y) * p.width() + x) * 4;
    EXPECT_EQ(p.rgba()[o + 3], 255);
    return {p.rgba()[o], p.rgba()[o + 1], p.rgba()[o + 2]};
}

TEST(WebPicture, EveryPixelThroughTheModesPalette) {
    for (ScreenMode mode : {ScreenMode::Graphics640x350, ScreenMode::Graphics320x200}) {
        SCOPED_TRACE(modeName(mode));
        ScreenModel screen;
        screen.setScreenMode(mode);
        const int colours = screen.info().colours;
        // Puts colour c at column c of row 3, so one row shows the whole palette; the far corner,
        // never plotted, must show colour 0.
        for (int c = 0; c < colours; ++c) screen.plot(c, 3, c);
        WebPicture picture;
        ASSERT_TRUE(picture.update(screen));
        EXPECT_EQ(picture.width(), screen.width());
        EXPECT_EQ(picture.height(), screen.height());
        EXPECT_EQ(picture.rgba().size(), screen.pixels().size() * 4);
        for (int c = 0; c < colours; ++c) EXPECT_EQ(rgbaAt(picture, c, 3), screen.rgb(c)) << c;
        EXPECT_EQ(rgbaAt(picture, screen.width() - 1, screen.height() - 1), screen.rgb(0));
    }
}

TEST(WebPicture, MadeAnewOnlyWhenTheScreenChanged) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    WebPicture picture;
    EXPECT_TRUE(picture.update(screen));
    // Nothing was drawn since the last update, so there is nothing to make anew.
    EXPECT_FALSE(picture.update(screen));
    screen.plot(10, 10, 4);
    EXPECT_TRUE(picture.update(screen));
    EXPECT_EQ(rgbaAt(picture, 10, 10), screen.rgb(4));
    ScreenModel other;  // another screen in the same state is another picture
    other.setScreenMode(ScreenMode::Graphics640x350);
    EXPECT_TRUE(picture.update(other));
}

TEST(WebPicture, TheCursorUnderlinesItsCell) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);  // cells of 8 x 14
    screen.setColour(14);
    screen.locate(9, 19);
    const std::optional<CursorMark> mark = WebPicture::cursorOf(screen);
    ASSERT_TRUE(mark);
    // Column 19 begins at 18 * 8 = 144. Row 9 begins at 8 * 14 = 112 and ends before 126, so a
    // mark two rows thick starts at 124.
    EXPECT_EQ(*mark, (CursorMark{144, 124, 8, 2, screen.rgb(14)}));

    screen.setScreenMode(ScreenMode::Graphics320x200);  // cells of 8 x 8: one row thick
    screen.locate(25, 40);
    const std::optional<CursorMark> corner = WebPicture::cursorOf(screen);
    ASSERT_TRUE(corner);
    // The last cell of the screen: the mark must end exactly at the picture's edges, not beyond
    // them.
    EXPECT_EQ(corner->y + corner->height, 200);
    EXPECT_EQ(corner->x + corner->width, 320);
    EXPECT_EQ(corner->height, 1);
}

TEST(ShellNotice, SaysThereIsNoInterpreterThenGivesTheScreenBack) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    screen.setColour(3);
    screen.printText("******* banner *******", true);
    screen.drawCircle(600, 300, 30, 12);
    screen.locate(7, 11);
    // A copy, since the notice draws into the screen's own pixels.
    const std::vector<std::uint8_t> before = screen.pixels();
    {
        // The block ends the notice's life, and its destructor restores the picture. Text colour
        // and cursor must already be as before while it still shows.
        const ShellNotice notice(screen);
        const std::string text = screenText(screen);
        for (const char* line : noShellLines) EXPECT_NE(text.find(line), std::string::npos) << line;
        EXPECT_NE(text.find(noShellKeyLine), std::string::npos);
        EXPECT_EQ(screen.textColour(), 3);
        EXPECT_EQ(screen.cursorRow(), 7);
        EXPECT_EQ(screen.cursorColumn(), 11);
        EXPECT_EQ(screen.pixel(0, 0), 15);  // the white page of the game's panels
        EXPECT_EQ(screen.pixel(639, 349), 15);
    }
    EXPECT_EQ(screen.pixels(), before);
    EXPECT_EQ(screen.textColour(), 3);
}

}  // namespace
}  // namespace zaldor
