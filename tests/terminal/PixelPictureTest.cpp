// The exact picture in sixel and kitty images: where it stands, and what a terminal shows
// after the frames, read back by decoding them here: every pixel of the screen model as a
// square of whole pixels, black around it, only the changed tiles sent again.

#include <gtest/gtest.h>

#include <glib.h>
#include <map>
#include <string>
#include <vector>

#include "console/ScreenModel.h"
#include "console/TextCursor.h"
#include "platforms/terminal/PixelPicture.h"

namespace zaldor {
namespace {

// Checks where a picture stands and then the bytes drawn for it, by playing them through a small
// terminal emulator and comparing pixels. Terminal::show() splits a frame into escape sequences;
// sixel images paint straight into the pixels, while kitty images are kept as placements and
// composed at the end of the call. expectShows() then works out the wanted colour of each terminal
// pixel from the screen model. PixelPicture remembers what it sent, so a Terminal must be shown
// the frames in the order they were made, or the differences land on the wrong picture.
TEST(PixelLayout, TheLargestWholeScaleCentredAndSixelKeepsOffTheLastRow) {
    struct Case {
        const char* what;
        PixelProtocol protocol;
        TerminalSize size;
        CellSize cell;
        PixelLayout layout;
    };
    // The expected layouts read scale, column, row, columns, rows, x, y, the last two being pixels
    // inside the first cell. In "sixel, once" the 34 pixels at the left are 5 cells of 6 and 4
    // more, the 111 above are 8 cells of 13 and 7 more. The picture then touches (4 + 640) / 6,
    // rounded up to 108 columns, and (7 + 350) / 13, rounded up to 28 rows. Odd margins round
    // down: 715 - 700 leaves 15, so 7 above.
    const std::vector<Case> cases = {
        // 800 x 640 pixels: once, 80 pixels left and right, 145 above and below.
        {"kitty, once", PixelProtocol::Kitty, {100, 40}, {8, 16}, {1, 10, 9, 80, 22, 0, 1}},
        // 1300 x 760: twice (1280 x 700), 10 pixels left, 30 above.
        {"kitty, twice", PixelProtocol::Kitty, {130, 40}, {10, 19}, {2, 1, 1, 128, 38, 0, 11}},
        // 708 x 572: once, 34 pixels left, 111 above.
        {"sixel, once", PixelProtocol::Sixel, {118, 44}, {6, 13}, {1, 5, 8, 108, 28, 4, 7}},
        // 1296 x 741: twice, 20 above, which leaves the last row and 5 pixels above it free.
        {"sixel, twice", PixelProtocol::Sixel, {216, 57}, {6, 13}, {2, 1, 1, 214, 55, 2, 7}},
        // 1296 x 715: kitty twice (700), but sixel needs the last row and 5 pixels more.
        {"kitty, twice in 715", PixelProtocol::Kitty, {216, 55}, {6, 13}, {2, 1, 0, 214, 55, 2, 7}},
        {"sixel, once in 715", PixelProtocol::Sixel, {216, 55}, {6, 13}, {1, 54, 14, 108, 27, 4, 0}},
        {"too small", PixelProtocol::Kitty, {79, 25}, {8, 14}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelLayout(640, 350, c.size, c.cell, c.protocol), c.layout) << c.what;
}

// The size is minimal in both directions: it gives scale 1, and one column or one row less gives
// scale 0, the value for no fit. Cells of 7 pixels test the rounding: 91 columns are 637 pixels,
// too few for 640, so 92 are needed.
TEST(PixelLayout, TheSizeNeededIsTheSmallestThatFits) {
    for (const PixelProtocol protocol : {PixelProtocol::Sixel, PixelProtocol::Kitty})
        for (const CellSize cell : {CellSize{8, 16}, CellSize{6, 13}, CellSize{10, 19}, CellSize{7, 6}})
            for (const auto& [width, height] : {std::pair{640, 350}, std::pair{640, 480}, std::pair{320, 200}}) {
                const TerminalSize needed = pixelCellsNeeded(width, height, cell, protocol);
                EXPECT_EQ(pixelLayout(width, height, needed, cell, protocol).scale, 1);
                EXPECT_EQ(pixelLayout(width, height, {needed.columns - 1, needed.rows}, cell, protocol).scale, 0);
                EXPECT_EQ(pixelLayout(width, height, {needed.columns, needed.rows - 1}, cell, protocol).scale, 0);
            }
}

// --- What a terminal makes of the frames --------------------------------------------------

struct Terminal {
    TerminalSize size;
    CellSize cell;
    std::vector<Rgb> pixels;  // images over a black screen
    // The cursor's cell, counted from 0. A cursor sequence sets it, and the next image takes it as
    // its upper left cell.
    int row = 0, column = 0;
    // Counts a sixel image per sequence but a kitty image only once its last chunk has come. A
    // test may set it to 0 to count the images of one frame.
    int images = 0;
    int translucent = 0;  // kitty pixels shown that are not opaque
    std::map<int, int> kittyIds;  // image name: times sent

    Terminal(TerminalSize s, CellSize c)
        : size(s), cell(c), pixels(static_cast<std::size_t>(s.columns * c.width * s.rows * c.height), Rgb{0, 0, 0}) {}
    int width() const { return size.columns * cell.width; }
    // Rows lie one after the other. There is no range check, so x and y must be on the screen;
    // sixel() asserts its limits before it paints.
    Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width() + x)]; }

    // Paints one image from the cursor's cell on, directly over what is there. A failed ASSERT
    // leaves only this method, and show() goes on with the next sequence.
    void sixel(const std::string& body) {
        // After "q": colour definitions (#n;2;r;g;b in percents), colour choices, sixels,
        // repeats (!n), carriage returns ($) and new bands (-). Unset bits stay as they are.
        std::map<int, Rgb> colours;
        Rgb colour{0, 0, 0};
        int x = 0, band = 0;
        std::size_t i = body.find('q') + 1;
        // Reads digits from i on and stops at the first other character. Without a digit it gives
        // 0 and does not move.
        auto number = [&] {
            int n = 0;
            while (i < body.size() && isdigit(static_cast<unsigned char>(body[i]))) n = n * 10 + (body[i++] - '0');
            return n;
        };
        while (i < body.size()) {
            const char c = body[i];
            // The raster attributes are four numbers, as in "1;1;640;350. They are read only to
            // step over them, because the painting follows from the sixels themselves.
            if (c == '"') {
                ++i;
                for (int k = 0; k < 4; ++k) {
                    number();
                    if (body[i] == ';') ++i;
                }
            } else if (c == '#') {
                ++i;
                const int n = number();
                // A semicolon after the number makes it a definition, which here only stores the
                // colour; without one the number chooses the colour to paint with.
                if (i < body.size() && body[i] == ';') {
                    ++i;
                    number();  // 2: RGB
                    int p[3];
                    for (int& v : p) {
                        ++i;
                        v = number();
                    }
                    // Percents become levels from 0 to 255, rounded to the nearest: 67 gives
                    // (17085 + 50) / 100 = 171. A level of 170 sent as 67 percent thus returns as
                    // 171, which is why expectShows() allows a small difference.
                    auto level = [](int percent) { return static_cast<std::uint8_t>((percent * 255 + 50) / 100); };
                    colours[n] = Rgb{level(p[0]), level(p[1]), level(p[2])};
                } else {
                    // The table of colours lives for one image, so an image must define the
                    // colours it chooses; at() throws for a number it has not defined.
                    colour = colours.at(n);
                }
            } else if (c == '$') {
                // Back to the left edge in the same band, so that another colour can fill pixels
                // the earlier ones left unset.
                x = 0;
                ++i;
            } else if (c == '-') {
                x = 0;
                ++band;
                ++i;
            } else {
                int repeat = 1;
                if (c == '!') {
                    ++i;
                    repeat = number();
                }
                // The character less '?' gives six bits, the lowest for the top pixel: '@' is 1,
                // the top pixel alone, and '~' is 63, all six. A '?' paints nothing but still
                // moves x on.
                const int bits = body[i++] - '?';
                for (int k = 0; k < repeat; ++k, ++x)
                    for (int b = 0; b < 6; ++b)
                        if (bits >> b & 1) {
                            const int px = column * cell.width + x, py = row * cell.height + band * 6 + b;
                            ASSERT_LT(px, width());
                            // Only set bits reach this check, so the unset bits of a last band may
                            // hang below the limit. A height of 350, for example, fills 58 bands
                            // and 2 rows of the next.
                            ASSERT_LT(py, (size.rows - 1) * cell.height) << "a sixel image reaches the last row";
                            at(px, py) = colour;
                        }
            }
        }
    }

    // Kitty images stand over the screen by name, in layers (z), until deleted.
    struct Placement {
        // Left and top are screen pixels, already joined from the cursor's cell and the offset
        // within it.
        int left, top, width, height, z;
        std::vector<Rgb> pixels;
    };
    // Kept apart from the screen's pixels, so that deleting an image uncovers what lies under it
    // without that being sent again.
    std::map<int, Placement> placements;

    // Takes one whole image: s and v are the size sent, w and h the part shown, X and Y the offset
    // in the cursor's cell.
    void kitty(const std::map<std::string, int>& keys, const std::string& data) {
        gsize length = 0;
        guchar* rgba = g_base64_decode(data.c_str(), &length);
        // A key not given reads as 0, a valid offset or layer, but a missing format still fails
        // the check for 32, four bytes a pixel.
        auto key = [&](const char* name) { return keys.count(name) ? keys.at(name) : 0; };
        const int s = key("s"), v = key("v"), w = key("w"), h = key("h");
        ASSERT_EQ(key("f"), 32);
        ASSERT_EQ(length, static_cast<gsize>(s * v * 4));
        ASSERT_EQ(key("x"), 0);
        ASSERT_EQ(key("y"), 0);
        // Given cells, kitty scales the part shown to fill them: they must be its size.
        if (keys.count("c")) {
            ASSERT_EQ(key("c") * cell.width, w) << "the part shown is scaled";
        }
        if (keys.count("r")) {
            ASSERT_EQ(key("r") * cell.height, h) << "the part shown is scaled";
        }
        ++kittyIds[key("i")];
        Placement placement{column * cell.width + key("X"), row * cell.height + key("Y"), w, h, key("z"), {}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are s pixels apart in the data though only w of them are shown. With s = 16
                // and w = 10 the second row begins at pixel 16, byte 64, not at pixel 10.
                const guchar* p = rgba + (y * s + x) * 4;
                // Only the part shown is counted; pixels sent outside w x h may have any opacity.
                if (p[3] != 255) ++translucent;
                placement.pixels.push_back(Rgb{p[0], p[1], p[2]});
            }
        g_free(rgba);
        placements[key("i")] = std::move(placement);  // an image sent again replaces its name's
    }

    // Builds the picture anew from black, so a deleted or replaced image leaves no trace. Layer 0
    // goes first and layer 1 covers it; an image in another layer is not drawn and would show up
    // as wrong pixels.
    void composeKitty() {
        std::fill(pixels.begin(), pixels.end(), Rgb{0, 0, 0});
        for (int z : {0, 1})
            for (const auto& [id, p] : placements)
                if (p.z == z)
                    for (int y = 0; y < p.height; ++y)
                        for (int x = 0; x < p.width; ++x) at(p.left + x, p.top + y) = p.pixels[static_cast<std::size_t>(y * p.width + x)];
    }

    // Cursor, pixels and placements last from call to call, but the keys and data of a kitty image
    // do not: its chunks must all come in the same string.
    void show(const std::string& bytes) {
        std::size_t i = 0;
        std::map<std::string, int> keys;
        std::string data;
        while (i < bytes.size()) {
            ASSERT_EQ(bytes[i], '\x1b') << "text among the images at " << i;
            if (bytes[i + 1] == '[') {
                std::size_t end = bytes.find_first_of("HJm", i + 2);
                const std::string args = bytes.substr(i + 2, end - i - 2);
                if (bytes[end] == 'H') {
                    // The sequence counts from 1, row first: "10;11" becomes row 9, column 10. The
                    // first stoi stops at the semicolon.
                    row = std::stoi(args) - 1;
                    column = std::stoi(args.substr(args.find(';') + 1)) - 1;
                } else if (bytes[end] == 'J') {
                    // Blackens the pixels only. Kitty placements stay here until a delete command
                    // removes them.
                    std::fill(pixels.begin(), pixels.end(), Rgb{0, 0, 0});
                }
                i = end + 1;
            } else if (bytes[i + 1] == 'P') {
                const std::size_t end = bytes.find("\x1b\\", i);
                ++images;
                sixel(bytes.substr(i + 2, end - i - 2));
                i = end + 2;
            } else if (bytes[i + 1] == '_' && bytes[i + 2] == 'G') {
                const std::size_t end = bytes.find("\x1b\\", i);
                const std::string body = bytes.substr(i + 3, end - i - 3);
                const std::size_t semicolon = body.find(';');
                std::map<std::string, std::string> fields;
                std::string control = body.substr(0, semicolon);
                // Splits the control part at its commas: "a=T,f=32" gives a the value T and f the
                // value 32.
                for (std::size_t k = 0; k < control.size();) {
                    std::size_t comma = control.find(',', k);
                    if (comma == std::string::npos) comma = control.size();
                    const std::string field = control.substr(k, comma - k);
                    fields[field.substr(0, field.find('='))] = field.substr(field.find('=') + 1);
                    k = comma + 1;
                }
                // Commands with an action delete images or begin a new one. Those without belong
                // to the image begun last: one with a payload adds data, and one with m=0 and no
                // payload ends it.
                const bool action = fields.count("a") != 0;
                if (action && fields["a"] == "d") {
                    EXPECT_EQ(fields["q"], "2") << "kitty would answer, into the keys";
                    if (fields["d"] == "A") {
                        placements.clear();
                    } else {
                        EXPECT_EQ(fields["d"], "I");
                        EXPECT_EQ(placements.erase(std::stoi(fields["i"])), 1u) << "deleting an image not shown";
                    }
                } else if (action) {
                    EXPECT_EQ(fields["a"], "T");
                    EXPECT_EQ(fields["q"], "2") << "kitty would answer, into the keys";
                    EXPECT_EQ(fields["C"], "1") << "kitty would move the cursor";
                    keys.clear();
                    // The fields left for kitty() must be numbers. The action has to stay out,
                    // since stoi would throw on its letter.
                    for (const auto& [k, value] : fields)
                        if (k != "a" && k != "q" && k != "C" && k != "m") keys[k] = std::stoi(value);
                    data.clear();
                } else if (semicolon != std::string::npos) {
                    // The base64 text is joined before it is decoded, so a chunk may end in the
                    // middle of a pixel.
                    data += body.substr(semicolon + 1);
                } else if (fields["m"] == "0") {
                    ++images;
                    kitty(keys, data);
                }
                i = end + 2;
            } else {
                FAIL() << "an unknown sequence at " << i;
            }
        }
        // The names sent are never forgotten, so composing goes on after the last placement is
        // deleted and its pixels vanish. A terminal that got only sixels must not compose: that
        // would blacken its picture.
        if (!placements.empty() || kittyIds.size()) composeKitty();
    }
};

// A screen of text, lines, a circle and fills in every colour of its mode.
ScreenModel drawnScreen(ScreenMode mode) {
    ScreenModel screen;
    screen.setScreenMode(mode);
    const int w = screen.width(), h = screen.height(), n = screen.info().colours;
    screen.fillBox(0, 0, w - 1, h - 1, n - 1);
    screen.fillBox(40, 30, w / 2, h / 3, 1);
    // The sixteenth box spans 190 to 199, so the row fits even a screen 320 wide. In modes with
    // fewer than 16 colours the remainder repeats them.
    for (int c = 0; c < 16; ++c) screen.fillBox(10 + c * 12, h - 40, 19 + c * 12, h - 10, c % n);
    screen.drawCircle(w / 2, h / 2, h / 4, 2 % n);
    screen.drawLine(0, 0, w - 1, h - 1, 3 % n);
    screen.setColour(n - 2);
    screen.locate(3, 8);
    screen.printText("Co udelas ted ?", false);
    return screen;
}

// Every terminal pixel: the screen's pixel under it, or black around the picture.
void expectShows(Terminal& terminal, const ScreenModel& screen, const std::optional<TextCursor>& cursor,
                 PixelProtocol protocol, const std::string& what) {
    const PixelLayout layout = pixelLayout(screen.width(), screen.height(), terminal.size, terminal.cell, protocol);
    ASSERT_GT(layout.scale, 0) << what;
    // A copy, so that the cursor is drawn into the expected picture and not into the screen model.
    std::vector<std::uint8_t> indices = screen.pixels();
    if (cursor) drawTextCursor(*cursor, indices, screen.width());
    const int left = layout.column * terminal.cell.width + layout.x, top = layout.row * terminal.cell.height + layout.y;
    int wrong = 0;
    for (int y = 0; y < terminal.size.rows * terminal.cell.height; ++y)
        for (int x = 0; x < terminal.width(); ++x) {
            const int sx = (x - left) / layout.scale, sy = (y - top) / layout.scale;
            // Division rounds towards zero, so x and y are compared with the edge as well: with
            // left 10 and scale 2, x = 9 gives sx = 0 and would pass for the first column.
            const bool inside = x >= left && y >= top && sx < screen.width() && sy < screen.height();
            const Rgb want = inside ? screen.rgb(indices[static_cast<std::size_t>(sy * screen.width() + sx)]) : Rgb{0, 0, 0};
            const Rgb seen = terminal.at(x, y);
            // Sixel gives colours in percents.
            auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
            if (!near(seen.r, want.r) || !near(seen.g, want.g) || !near(seen.b, want.b)) {
                // Counts all wrong pixels but describes the first three only, to keep a failure
                // readable.
                if (wrong++ < 3)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") shows " << int(seen.r) << ","
                                  << int(seen.g) << "," << int(seen.b) << ", not " << int(want.r) << "," << int(want.g)
                                  << "," << int(want.b);
            }
        }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_EQ(terminal.translucent, 0) << what << ": kitty pixels shown that are not opaque";
}

struct Setting {
    const char* what;
    PixelProtocol protocol;
    TerminalSize size;
    CellSize cell;
};
// The sizes of the first four layout cases, so 640 x 350 is known to be shown once or twice as
// named.
const Setting settings[] = {
    {"sixel, once", PixelProtocol::Sixel, {118, 44}, {6, 13}},
    {"sixel, twice", PixelProtocol::Sixel, {216, 57}, {6, 13}},
    {"kitty, once", PixelProtocol::Kitty, {100, 40}, {8, 16}},
    {"kitty, twice", PixelProtocol::Kitty, {130, 40}, {10, 19}},
};

TEST(PixelPicture, TheTerminalShowsTheScreenExactlyAndAfterAChangeOnlyItsTilesAreSent) {
    for (const Setting& s : settings) {
        PixelPicture picture(s.protocol, s.cell);
        Terminal terminal(s.size, s.cell);
        ScreenModel screen = drawnScreen(ScreenMode::Graphics640x350);
        const std::string first = picture.frame(screen, std::nullopt, s.size);
        terminal.show(first);
        expectShows(terminal, screen, std::nullopt, s.protocol, std::string(s.what) + ", the first frame");
        const int firstImages = terminal.images;

        // An empty string means that the terminal already shows this screen.
        EXPECT_EQ(picture.frame(screen, std::nullopt, s.size), "") << s.what << ": nothing changed";

        // One character more, and the line editor's cursor after it.
        screen.printText("x", false);
        const std::optional<TextCursor> cursor = textCursorOf(screen);
        ASSERT_TRUE(cursor);
        // From here the count covers the change alone. It may use at most a tenth of the first
        // frame's images: if that took 50, up to 5.
        terminal.images = 0;
        const std::string change = picture.frame(screen, cursor, s.size);
        terminal.show(change);
        expectShows(terminal, screen, cursor, s.protocol, std::string(s.what) + ", a letter and the cursor");
        EXPECT_LT(change.size() * 20, first.size()) << s.what << ": a change sends much less than the first frame";
        EXPECT_LE(terminal.images * 10, firstImages) << s.what;

        // The cursor blinks off and on: in sixel its tiles again, in kitty its own image.
        const std::string off = picture.frame(screen, std::nullopt, s.size);
        EXPECT_FALSE(off.empty()) << s.what;
        terminal.show(off);
        expectShows(terminal, screen, std::nullopt, s.protocol, std::string(s.what) + ", the cursor off");
        const std::string on = picture.frame(screen, cursor, s.size);
        terminal.show(on);
        expectShows(terminal, screen, cursor, s.protocol, std::string(s.what) + ", the cursor on again");
        // Taking the cursor away in kitty has to fit in under 64 bytes, which leaves no room for
        // tiles; the pixels under it must come back from the images already there.
        if (s.protocol == PixelProtocol::Kitty) {
            EXPECT_LT(off.size(), 64u) << s.what;
            EXPECT_LT(on.size(), 4000u) << s.what;
        }

        if (s.protocol == PixelProtocol::Kitty) {
            // Counted over the four frames shown, so a name sent again with each of them would
            // fail.
            for (const auto& [id, times] : terminal.kittyIds) EXPECT_LE(times, 3) << s.what << ": image " << id;
        }
    }
}

TEST(PixelPicture, AnotherModeOrSizeOrAnInvalidateSendsAllAgainInItsPlace) {
    for (const Setting& s : settings) {
        PixelPicture picture(s.protocol, s.cell);
        Terminal terminal(s.size, s.cell);
        ScreenModel screen = drawnScreen(ScreenMode::Graphics640x350);
        terminal.show(picture.frame(screen, std::nullopt, s.size));

        // In the two settings named "twice" the scale also falls to 1, since 960 rows of pixels do
        // not fit in 741 or 760. What remained of the larger picture would be seen in the margins.
        screen = drawnScreen(ScreenMode::Graphics640x480);
        terminal.show(picture.frame(screen, std::nullopt, s.size));
        expectShows(terminal, screen, std::nullopt, s.protocol, std::string(s.what) + ", 640 x 480");

        const TerminalSize larger{s.size.columns + 7, s.size.rows + 3};
        // A fresh terminal holds nothing from earlier frames, so a tile left out as unchanged
        // would be missing here, and deleting a kitty image by its name would fail.
        Terminal resized(larger, s.cell);
        resized.show(picture.frame(screen, std::nullopt, larger));
        expectShows(resized, screen, std::nullopt, s.protocol, std::string(s.what) + ", resized");

        picture.invalidate();
        Terminal cleared(larger, s.cell);
        cleared.pixels.assign(cleared.pixels.size(), Rgb{9, 9, 9});  // what another program left
        cleared.show(picture.frame(screen, std::nullopt, larger));
        expectShows(cleared, screen, std::nullopt, s.protocol, std::string(s.what) + ", after an invalidate");

        screen = drawnScreen(ScreenMode::Graphics320x200);
        cleared.show(picture.frame(screen, std::nullopt, larger));
        expectShows(cleared, screen, std::nullopt, s.protocol, std::string(s.what) + ", 320 x 200");

        // No image was ever shown here, so nothing is composed and the grey can only go if the
        // bytes of clear() blacken the screen themselves.
        Terminal ended(larger, s.cell);
        ended.pixels.assign(ended.pixels.size(), Rgb{9, 9, 9});
        ended.show(picture.clear());
        EXPECT_EQ(ended.at(0, 0), (Rgb{0, 0, 0})) << s.what << ": the end clears";
    }
}

}  // namespace
}  // namespace zaldor
