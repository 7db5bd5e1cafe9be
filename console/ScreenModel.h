#pragma once
// The picture the console shows: a framebuffer of palette indices, the palette,
// the text cursor, the text colour and the pen. Pure: no I/O, no clock.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zaldor {

// Text is the terminal the program starts in, before the first graphics mode.
enum class ScreenMode { Text, Graphics640x350, Graphics640x480, Graphics320x200 };

struct ModeInfo {
    int width;
    int height;
    int colours;
    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
    int defaultTextColour;
};

const ModeInfo& modeInfo(ScreenMode mode);
const char* modeName(ScreenMode mode);

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The standard 16-colour PC palette.
const std::array<Rgb, 16>& pcPalette();

// A bad argument to a console operation: a programming error that stops the program.
class ConsoleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One part of a screen as a person reads it, in reading order: an area of text cells,
// read from the cells whenever the screen is read (console/ScreenText.h), or a line that
// no cell shows (which exits are open, which item is chosen, what a drawing is).
struct ScreenPart {
    std::string name;  // what the part is ("room", "menu", "scene"...), for the readers
    std::string line;  // a said line, for a part that is no area
    int top = 0, left = 0, bottom = 0, right = 0;  // the area's cells from 1, inclusive

    bool isArea() const { return top > 0; }
    static ScreenPart area(std::string name, int top, int left, int bottom, int right) {
        return {std::move(name), {}, top, left, bottom, right};
    }
    static ScreenPart said(std::string name, std::string line) { return {std::move(name), std::move(line)}; }
    bool operator==(const ScreenPart&) const = default;
};

// Rounds a computed coordinate or radius to a whole number, a half to the even neighbour.
int roundHalfEven(double value, const char* operation);

class ScreenModel {
public:
    ScreenModel();

    // --- Reading the picture.
    ScreenMode mode() const { return mode_; }
    const ModeInfo& info() const { return modeInfo(mode_); }
    int width() const { return info().width; }
    int height() const { return info().height; }
    // Palette index of a pixel; the point must lie on the screen.
    std::uint8_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width() + x]; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The RGB value that a palette index shows in the current mode.
    Rgb rgb(int index) const;
    int textColour() const { return textColour_; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int penX() const { return penX_; }
    int penY() const { return penY_; }
    int penColour() const { return penColour_; }
    int background() const { return background_; }
    // Grows with every change of the picture, the palette or the mode.
    std::uint64_t generation() const { return generation_; }
    // What the screen that drew the picture says about it, for a reader; empty until one
    // does, and again once the picture is gone (a clear, a new mode). Not part of the
    // picture: setting it leaves the generation as it is.
    const std::vector<ScreenPart>& parts() const { return parts_; }
    void describe(std::vector<ScreenPart> parts) { parts_ = std::move(parts); }

    // --- Screen, colours and text.
    void setScreenMode(ScreenMode mode);
    void clearScreen();
    void setColour(int colour);
    void locate(int row, int column);
    void printText(std::string_view text, bool lineEnd);
    void printSpaces(int n);
    // Paints one character's whole cell at the cursor and moves the cursor on.
    void putChar(std::uint8_t code);
    // Paints one cell without touching the cursor.
    void paintCell(int row, int column, std::uint8_t code, int colour);
    // Moves the cursor to column 1 of the next row, scrolling at the bottom.
    void newLine();
    // Moves the picture up by one text row; the freed row is colour 0.
    void scrollUp();

    // --- Shapes.
    void drawLine(int x1, int y1, int x2, int y2, int colour);
    void drawBox(int x1, int y1, int x2, int y2, int colour);
    void fillBox(int x1, int y1, int x2, int y2, int colour);
    void setPixel(int x, int y, std::optional<int> colour = std::nullopt);
    void floodFill(int x, int y, int paint, int border);
    void drawCircle(int x, int y, int radius, int colour);
    void drawArc(int x, int y, int radius, int colour, double start, double end);
    void drawTurtle(std::string_view commands);

    // Sets one pixel if it lies on the screen; no pen change.
    void plot(int x, int y, int colour);

private:
    void checkColour(int colour, const char* operation) const;
    void touch() { ++generation_; }

    ScreenMode mode_ = ScreenMode::Text;
    std::vector<std::uint8_t> pixels_;
    int textColour_ = 7;
    int background_ = 0;  // palette entry 0 of the 320 x 200 mode, as a 16-colour index
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int penX_ = 0;
    int penY_ = 0;
    int penColour_ = 7;
    std::uint64_t generation_ = 0;
    std::vector<ScreenPart> parts_;
};

}  // namespace zaldor
