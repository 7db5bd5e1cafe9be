#include "console/ScreenModel.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "console/Font.h"

namespace zaldor {

namespace {

using i64 = long long;
__extension__ using i128 = __int128;

constexpr std::array<ModeInfo, 4> modeTable = {{
    // width, height, colours, columns, rows, cell width, cell height, default colour
    {640, 400, 16, 80, 25, 8, 16, 7},   // Text: the terminal the program starts in
    {640, 350, 16, 80, 25, 8, 14, 15},  // Graphics640x350
    {640, 480, 16, 80, 30, 8, 16, 15},  // Graphics640x480
    {320, 200, 4, 40, 25, 8, 8, 3},     // Graphics320x200
}};

constexpr std::array<Rgb, 16> pcColours = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

// Palette entries 1 to 3 of the 320 x 200 mode as 16-colour indices (entry 0 is the
// background, which setColour chooses).
constexpr std::array<int, 4> fourColourEntries = {0, 11, 13, 15};

// Arcs may end a little beyond a full turn when the caller writes 2 pi out in decimals.
constexpr double angleSlack = 1e-4;
constexpr int maxRadius = 32767;

[[noreturn]] void fail(const char* operation, const std::string& what) {
    throw ConsoleError(std::string(operation) + ": " + what);
}

std::string outOfRange(const char* what, i64 value, i64 low, i64 high) {
    return std::string(what) + " " + std::to_string(value) + " out of range " +
           std::to_string(low) + ".." + std::to_string(high);
}

std::string formatDouble(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

// A character of a turtle string as it shows in a message.
std::string showChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "'\\x%02X'", u);
    return buffer;
}

// The direction of the vector (dx, dy) on the screen (y down), counter-clockwise from the
// right, in [0, 2 pi).
double screenAngle(i64 dx, i64 dy) {
    double a = std::atan2(static_cast<double>(-dy), static_cast<double>(dx));
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

// How far apart two directions are, the short way round.
double angleDistance(double a, double b) {
    const double d = std::fabs(a - b);  // both lie in [0, 2 pi]
    return std::min(d, 2 * std::numbers::pi - d);
}

i64 clampToInt(i64 v) { return std::clamp<i64>(v, INT_MIN, INT_MAX); }

struct TurtleCommand {
    char letter;  // U D L R E F G H, or C
    i64 value;    // count or colour
};

}  // namespace

const ModeInfo& modeInfo(ScreenMode mode) {
    const auto index = static_cast<std::size_t>(mode);
    if (index >= modeTable.size()) fail("modeInfo", outOfRange("mode", static_cast<int>(mode), 0, 3));
    return modeTable[index];
}

const char* modeName(ScreenMode mode) {
    switch (mode) {
    case ScreenMode::Text: return "Text";
    case ScreenMode::Graphics640x350: return "Graphics640x350";
    case ScreenMode::Graphics640x480: return "Graphics640x480";
    case ScreenMode::Graphics320x200: return "Graphics320x200";
    }
    return "unknown";
}

const std::array<Rgb, 16>& pcPalette() { return pcColours; }

int roundHalfEven(double value, const char* operation) {
    if (std::isnan(value)) fail(operation, "value is not a number");
    if (!std::isfinite(value)) fail(operation, "value " + formatDouble(value) + " out of range");
    const double low = std::floor(value);
    const double fraction = value - low;
    double rounded;
    if (fraction < 0.5)
        rounded = low;
    else if (fraction > 0.5)
        rounded = low + 1;
    else
        rounded = std::fmod(low, 2.0) == 0 ? low : low + 1;
    if (rounded < static_cast<double>(INT_MIN) || rounded > static_cast<double>(INT_MAX))
        fail(operation, "value " + formatDouble(value) + " out of range");
    return static_cast<int>(rounded);
}

ScreenModel::ScreenModel()
    : pixels_(static_cast<std::size_t>(modeInfo(ScreenMode::Text).width) *
                  static_cast<std::size_t>(modeInfo(ScreenMode::Text).height),
              0) {}

Rgb ScreenModel::rgb(int index) const {
    checkColour(index, "rgb");
    if (mode_ == ScreenMode::Graphics320x200)
        return pcColours[static_cast<std::size_t>(index == 0 ? background_
                                                             : fourColourEntries[static_cast<std::size_t>(index)])];
    return pcColours[static_cast<std::size_t>(index)];
}

void ScreenModel::checkColour(int colour, const char* operation) const {
    const int colours = info().colours;
    if (colour < 0 || colour >= colours) fail(operation, outOfRange("colour", colour, 0, colours - 1));
}

// --- Screen, colours and text -----------------------------------------------------------

void ScreenModel::setScreenMode(ScreenMode mode) {
    const auto index = static_cast<std::size_t>(mode);
    if (index >= modeTable.size()) fail("setScreenMode", outOfRange("mode", static_cast<int>(mode), 0, 3));
    if (mode == mode_) return;  // the picture, colours, cursor and pen all stay
    mode_ = mode;
    const ModeInfo& m = info();
    pixels_.assign(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height), 0);
    background_ = 0;
    textColour_ = m.defaultTextColour;
    penColour_ = m.defaultTextColour;
    cursorRow_ = 1;
    cursorColumn_ = 1;
    parts_.clear();
    touch();
}

void ScreenModel::clearScreen() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    cursorRow_ = 1;
    cursorColumn_ = 1;
    parts_.clear();
    touch();
}

void ScreenModel::setColour(int colour) {
    if (colour < 0 || colour > 15) fail("setColour", outOfRange("colour", colour, 0, 15));
    if (mode_ == ScreenMode::Graphics320x200)
        background_ = colour;
    else
        textColour_ = colour;
    touch();
}

void ScreenModel::locate(int row, int column) {
    const ModeInfo& m = info();
    if (row < 1 || row > m.rows) fail("locate", outOfRange("row", row, 1, m.rows));
    if (column < 1 || column > m.columns) fail("locate", outOfRange("column", column, 1, m.columns));
    cursorRow_ = row;
    cursorColumn_ = column;
    touch();
}

void ScreenModel::printText(std::string_view text, bool lineEnd) {
    for (char c : text) putChar(static_cast<std::uint8_t>(c));
    // The line end takes the cursor to the row below the text; a text that ended in the last
    // column has already moved there (putChar leaves the cursor in column 1 only after a wrap).
    const bool wrapped = !text.empty() && cursorColumn_ == 1;
    if (lineEnd && !wrapped) newLine();
}

void ScreenModel::printSpaces(int n) {
    if (n < 0) fail("printSpaces", "count " + std::to_string(n) + " is negative");
    const int count = n % info().columns;
    for (int i = 0; i < count; ++i) putChar(' ');
}

void ScreenModel::putChar(std::uint8_t code) {
    paintCell(cursorRow_, cursorColumn_, code, textColour_);
    if (++cursorColumn_ > info().columns) newLine();
}

void ScreenModel::paintCell(int row, int column, std::uint8_t code, int colour) {
    const ModeInfo& m = info();
    if (row < 1 || row > m.rows) fail("paintCell", outOfRange("row", row, 1, m.rows));
    if (column < 1 || column > m.columns) fail("paintCell", outOfRange("column", column, 1, m.columns));
    checkColour(colour, "paintCell");
    const std::uint8_t* glyph = glyphRows(code, m.cellHeight);
    const auto ink = static_cast<std::uint8_t>(colour);
    const std::size_t stride = static_cast<std::size_t>(m.width);
    std::uint8_t* p = pixels_.data() + static_cast<std::size_t>((row - 1) * m.cellHeight) * stride +
                      static_cast<std::size_t>((column - 1) * m.cellWidth);
    for (int y = 0; y < m.cellHeight; ++y, p += stride) {
        const unsigned bits = glyph ? glyph[y] : 0u;
        for (int x = 0; x < m.cellWidth; ++x) p[x] = (bits & (0x80u >> x)) ? ink : std::uint8_t{0};
    }
    touch();
}

void ScreenModel::newLine() {
    cursorColumn_ = 1;
    if (++cursorRow_ > info().rows) {
        scrollUp();
        cursorRow_ = info().rows;
    }
    touch();
}

void ScreenModel::scrollUp() {
    const ModeInfo& m = info();
    const std::size_t band = static_cast<std::size_t>(m.cellHeight) * static_cast<std::size_t>(m.width);
    std::memmove(pixels_.data(), pixels_.data() + band, pixels_.size() - band);
    std::fill(pixels_.end() - static_cast<std::ptrdiff_t>(band), pixels_.end(), std::uint8_t{0});
    touch();
}

// --- Shapes -------------------------------------------------------------------------------

void ScreenModel::plot(int x, int y, int colour) {
    checkColour(colour, "plot");
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)] =
        static_cast<std::uint8_t>(colour);
    touch();
}

namespace {

// Pixel writes on a framebuffer, clipped; the colour is already checked.
struct Canvas {
    std::uint8_t* pixels;
    i64 width;
    i64 height;

    void set(i64 x, i64 y, std::uint8_t c) const {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[y * width + x] = c;
    }

    // The rectangle from (x1, y1) to (x2, y2), x1 <= x2 and y1 <= y2, clipped.
    void fill(i64 x1, i64 y1, i64 x2, i64 y2, std::uint8_t c) const {
        x1 = std::max<i64>(x1, 0);
        y1 = std::max<i64>(y1, 0);
        x2 = std::min<i64>(x2, width - 1);
        y2 = std::min<i64>(y2, height - 1);
        if (x1 > x2 || y1 > y2) return;
        for (i64 y = y1; y <= y2; ++y)
            std::memset(pixels + y * width + x1, c, static_cast<std::size_t>(x2 - x1 + 1));
    }

    // The straight line from (x1, y1) to (x2, y2), both end points included. Along the
    // longer axis every step sets one pixel; the shorter coordinate at step i is the start's
    // plus i * d / D rounded, a half away from the start. Only the steps whose longer
    // coordinate lies on the screen are walked.
    void line(i64 x1, i64 y1, i64 x2, i64 y2, std::uint8_t c) const {
        const i64 dx = x2 >= x1 ? x2 - x1 : x1 - x2;
        const i64 dy = y2 >= y1 ? y2 - y1 : y1 - y2;
        const i64 sx = x2 >= x1 ? 1 : -1;
        const i64 sy = y2 >= y1 ? 1 : -1;
        const bool alongX = dx >= dy;
        const i64 major = alongX ? dx : dy;
        const i64 minor = alongX ? dy : dx;
        const i64 majorStart = alongX ? x1 : y1;
        const i64 majorSign = alongX ? sx : sy;
        const i64 majorLimit = (alongX ? width : height) - 1;
        if (major == 0) {
            set(x1, y1, c);
            return;
        }
        // Steps i in [first, last] keep the longer coordinate on the screen.
        i64 first = 0;
        i64 last = major;
        if (majorSign > 0) {
            first = std::max<i64>(first, -majorStart);
            last = std::min<i64>(last, majorLimit - majorStart);
        } else {
            first = std::max<i64>(first, majorStart - majorLimit);
            last = std::min<i64>(last, majorStart);
        }
        if (first > last) return;
        // The shorter offset at step i is floor((2 i minor + major) / (2 major)).
        const i128 numerator = static_cast<i128>(2) * first * minor + major;
        i64 offset = static_cast<i64>(numerator / (2 * static_cast<i128>(major)));
        i64 remainder = static_cast<i64>(numerator % (2 * static_cast<i128>(major)));
        for (i64 i = first; i <= last; ++i) {
            const i64 a = majorStart + majorSign * i;
            if (alongX)
                set(a, y1 + sy * offset, c);
            else
                set(x1 + sx * offset, a, c);
            remainder += 2 * minor;
            if (remainder >= 2 * major) {
                remainder -= 2 * major;
                ++offset;
            }
        }
    }
};

}  // namespace

void ScreenModel::drawLine(int x1, int y1, int x2, int y2, int colour) {
    checkColour(colour, "drawLine");
    Canvas{pixels_.data(), width(), height()}.line(x1, y1, x2, y2, static_cast<std::uint8_t>(colour));
    penX_ = x2;
    penY_ = y2;
    penColour_ = colour;
    touch();
}

void ScreenModel::drawBox(int x1, int y1, int x2, int y2, int colour) {
    checkColour(colour, "drawBox");
    const Canvas canvas{pixels_.data(), width(), height()};
    const auto c = static_cast<std::uint8_t>(colour);
    const i64 left = std::min(x1, x2), right = std::max(x1, x2);
    const i64 top = std::min(y1, y2), bottom = std::max(y1, y2);
    canvas.fill(left, top, right, top, c);
    canvas.fill(left, bottom, right, bottom, c);
    canvas.fill(left, top, left, bottom, c);
    canvas.fill(right, top, right, bottom, c);
    penX_ = x2;
    penY_ = y2;
    penColour_ = colour;
    touch();
}

void ScreenModel::fillBox(int x1, int y1, int x2, int y2, int colour) {
    checkColour(colour, "fillBox");
    Canvas{pixels_.data(), width(), height()}.fill(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                                  std::max(y1, y2), static_cast<std::uint8_t>(colour));
    penX_ = x2;
    penY_ = y2;
    penColour_ = colour;
    touch();
}

void ScreenModel::setPixel(int x, int y, std::optional<int> colour) {
    const int c = colour.value_or(textColour_);
    checkColour(c, "setPixel");
    plot(x, y, c);
    penX_ = x;
    penY_ = y;
    penColour_ = c;
    touch();
}

namespace {

// Row scans of the flood fill. A pixel is closed when it has the border colour or, while a
// fill whose paint differs from its border runs, the mark of a pixel already filled.
class FillRows {
public:
    FillRows(std::uint8_t border, std::uint8_t mark) : border_(border), mark_(mark) {}

    bool closed(std::uint8_t b) const { return b == border_ || b == mark_; }

    // The first closed pixel of row[from, to), or to.
    int nextClosed(const std::uint8_t* row, int from, int to) const {
        if (from >= to) return to;
        int end = to;
        if (const void* hit = std::memchr(row + from, border_, static_cast<std::size_t>(to - from)))
            end = static_cast<int>(static_cast<const std::uint8_t*>(hit) - row);
        if (mark_ != border_ && end > from)
            if (const void* hit = std::memchr(row + from, mark_, static_cast<std::size_t>(end - from)))
                end = static_cast<int>(static_cast<const std::uint8_t*>(hit) - row);
        return end;
    }

    // The first open pixel of row[from, to), or to; eight pixels at a time.
    int nextOpen(const std::uint8_t* row, int from, int to) const {
        int i = from;
        for (; i + 8 <= to; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + i, sizeof word);
            const std::uint64_t open = ~(zeroBytes(word ^ borderWord()) | zeroBytes(word ^ markWord())) & high;
            if (open) {
                const int bit = std::endian::native == std::endian::little ? std::countr_zero(open)
                                                                         : std::countl_zero(open);
                return i + bit / 8;
            }
        }
        for (; i < to; ++i)
            if (!closed(row[i])) return i;
        return to;
    }

private:
    static constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    static constexpr std::uint64_t high = 0x8080808080808080ULL;
    static constexpr std::uint64_t ones = 0x0101010101010101ULL;
    // The high bit of every byte of x that is zero, and of no other byte.
    static std::uint64_t zeroBytes(std::uint64_t x) { return ~(((x & low7) + low7) | x | low7); }
    std::uint64_t borderWord() const { return ones * border_; }
    std::uint64_t markWord() const { return ones * mark_; }

    std::uint8_t border_;
    std::uint8_t mark_;
};

// No colour of any mode has this index.
constexpr std::uint8_t fillMark = 0xFF;

}  // namespace

void ScreenModel::floodFill(int x, int y, int paint, int border) {
    checkColour(paint, "floodFill");
    checkColour(border, "floodFill");
    const int w = width();
    const int h = height();
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    penX_ = x;
    penY_ = y;
    penColour_ = paint;
    touch();

    std::uint8_t* const px = pixels_.data();
    const auto rowAt = [&](int row) { return px + static_cast<std::size_t>(row) * static_cast<std::size_t>(w); };
    const auto borderColour = static_cast<std::uint8_t>(border);
    if (rowAt(y)[x] == borderColour) return;

    // When the paint colour is the border colour a painted pixel closes itself. Otherwise the
    // fill paints a mark first, which closes the pixels done, and turns the marks into the
    // paint colour at the end.
    const bool marking = paint != border;
    const std::uint8_t ink = marking ? fillMark : borderColour;
    const FillRows rows(borderColour, ink);

    // A segment says: row y - dy is filled from x1 to x2; explore row y above or below it.
    // Only the parts of a new run that stick out past its parent's ends are explored back in
    // the parent's direction.
    struct Segment {
        int y, x1, x2, dy;
    };
    std::vector<Segment> stack;
    stack.reserve(64);
    const auto push = [&](int row, int x1, int x2, int dy) {
        if (row + dy >= 0 && row + dy < h) stack.push_back({row + dy, x1, x2, dy});
    };
    push(y, x, x, 1);
    push(y + 1, x, x, -1);
    int top = y, bottom = y;

    while (!stack.empty()) {
        const Segment seg = stack.back();
        stack.pop_back();
        std::uint8_t* row = rowAt(seg.y);
        int left = seg.x1;
        while (left >= 0 && !rows.closed(row[left])) --left;
        int cx;
        int runStart;
        if (left < seg.x1) {
            // The run through x1 reaches left to left + 1 and right to the next closed pixel.
            runStart = left + 1;
            if (runStart < seg.x1) push(seg.y, runStart, seg.x1 - 1, -seg.dy);
            cx = seg.x1 + 1;
        } else {
            cx = rows.nextOpen(row, seg.x1 + 1, seg.x2 + 1);
            runStart = cx;
            if (cx > seg.x2) continue;
        }
        for (;;) {
            const int runEnd = rows.nextClosed(row, cx, w);  // one past the run
            std::memset(row + runStart, ink, static_cast<std::size_t>(runEnd - runStart));
            top = std::min(top, seg.y);
            bottom = std::max(bottom, seg.y);
            push(seg.y, runStart, runEnd - 1, seg.dy);
            if (runEnd > seg.x2 + 1) push(seg.y, seg.x2 + 1, runEnd - 1, -seg.dy);
            cx = rows.nextOpen(row, runEnd + 1, seg.x2 + 1);
            if (cx > seg.x2) break;
            runStart = cx;
        }
    }

    if (marking) {
        const auto paintColour = static_cast<std::uint8_t>(paint);
        // Every mode's width is a multiple of 64 pixels; fixed blocks let the compiler use
        // vector instructions.
        constexpr int block = 64;
        static_assert(640 % block == 0 && 320 % block == 0);
        for (std::uint8_t* p = rowAt(top); p != rowAt(bottom + 1); p += block)
            for (int i = 0; i < block; ++i) p[i] = p[i] == fillMark ? paintColour : p[i];
    }
}

namespace {

// The midpoint circle: the points (px, py) of one octant, each standing for eight pixels.
template <typename Visit>
void circlePoints(i64 radius, Visit visit) {
    i64 px = 0;
    i64 py = radius;
    i64 d = 1 - radius;
    for (;;) {
        visit(px, py);
        if (px >= py) break;
        if (d >= 0) {
            d += 2 - 2 * py;
            --py;
        }
        d += 2 * px + 3;
        ++px;
    }
}

template <typename Visit>
void circlePixels(i64 radius, Visit visit) {
    circlePoints(radius, [&](i64 px, i64 py) {
        visit(px, py);
        visit(-px, py);
        visit(px, -py);
        visit(-px, -py);
        visit(py, px);
        visit(-py, px);
        visit(py, -px);
        visit(-py, -px);
    });
}

void checkRadius(int radius) {
    if (radius < 0) fail("drawCircle", "radius " + std::to_string(radius) + " is negative");
    if (radius > maxRadius) fail("drawCircle", outOfRange("radius", radius, 0, maxRadius));
}

double checkAngle(double angle, const char* which) {
    if (std::isnan(angle) || angle < 0 || angle > 2 * std::numbers::pi + angleSlack)
        fail("drawCircle", std::string(which) + " angle " + formatDouble(angle) + " out of range 0..2*pi");
    return std::min(angle, 2 * std::numbers::pi);
}

}  // namespace

void ScreenModel::drawCircle(int x, int y, int radius, int colour) {
    checkColour(colour, "drawCircle");
    checkRadius(radius);
    const Canvas canvas{pixels_.data(), width(), height()};
    const auto c = static_cast<std::uint8_t>(colour);
    circlePixels(radius, [&](i64 dx, i64 dy) { canvas.set(x + dx, y + dy, c); });
    penX_ = x;
    penY_ = y;
    penColour_ = colour;
    touch();
}

void ScreenModel::drawArc(int x, int y, int radius, int colour, double start, double end) {
    checkColour(colour, "drawCircle");
    checkRadius(radius);
    start = checkAngle(start, "start");
    end = checkAngle(end, "end");
    const Canvas canvas{pixels_.data(), width(), height()};
    const auto c = static_cast<std::uint8_t>(colour);
    const auto onArc = [&](double a) { return start <= end ? (a >= start && a <= end) : (a >= start || a <= end); };

    // The circle pixels whose direction lies on the arc, and at each end the circle pixel
    // nearest to the end's direction, so that an arc always reaches its ends.
    i64 nearStartX = 0, nearStartY = 0, nearEndX = 0, nearEndY = 0;
    double bestStart = 10, bestEnd = 10;
    circlePixels(radius, [&](i64 dx, i64 dy) {
        const double a = screenAngle(dx, dy);
        if (onArc(a)) canvas.set(x + dx, y + dy, c);
        const double ds = angleDistance(a, start);
        if (ds < bestStart) {
            bestStart = ds;
            nearStartX = dx;
            nearStartY = dy;
        }
        const double de = angleDistance(a, end);
        if (de < bestEnd) {
            bestEnd = de;
            nearEndX = dx;
            nearEndY = dy;
        }
    });
    canvas.set(x + nearStartX, y + nearStartY, c);
    canvas.set(x + nearEndX, y + nearEndY, c);
    penX_ = x;
    penY_ = y;
    penColour_ = colour;
    touch();
}

void ScreenModel::drawTurtle(std::string_view commands) {
    const auto quoted = [&] { return " in \"" + std::string(commands) + "\""; };
    const auto position = [&](std::size_t i) { return " at position " + std::to_string(i + 1); };
    const auto blank = [&](std::size_t i) { return commands[i] == ' ' || commands[i] == '\t'; };

    // Read the whole string first, so that a malformed one draws nothing.
    std::vector<TurtleCommand> parsed;
    std::size_t i = 0;
    while (i < commands.size()) {
        if (blank(i)) {
            ++i;
            continue;
        }
        const std::size_t letterAt = i;
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(commands[i])));
        if (std::strchr("UDLREFGHC", letter) == nullptr || letter == '\0')
            fail("drawTurtle", "unexpected " + showChar(commands[i]) + position(i) + quoted());
        ++i;
        i64 value = 0;
        int digits = 0;
        for (; i < commands.size(); ++i) {
            if (blank(i)) continue;
            if (commands[i] < '0' || commands[i] > '9') break;
            if (++digits > 5) fail("drawTurtle", "number of more than five digits" + position(i) + quoted());
            value = value * 10 + (commands[i] - '0');
        }
        if (letter == 'C') {
            if (digits == 0) fail("drawTurtle", "colour command without a number" + position(letterAt) + quoted());
            if (value >= info().colours)
                fail("drawTurtle", outOfRange("colour", value, 0, info().colours - 1) + position(letterAt) + quoted());
        } else if (digits == 0) {
            value = 1;
        }
        parsed.push_back({letter, value});
    }

    const Canvas canvas{pixels_.data(), width(), height()};
    i64 cx = penX_;
    i64 cy = penY_;
    int colour = penColour_;
    for (const TurtleCommand& command : parsed) {
        i64 dx = 0, dy = 0;
        switch (command.letter) {
        case 'C': colour = static_cast<int>(command.value); continue;
        case 'U': dy = -1; break;
        case 'D': dy = 1; break;
        case 'L': dx = -1; break;
        case 'R': dx = 1; break;
        case 'E': dx = 1, dy = -1; break;
        case 'F': dx = 1, dy = 1; break;
        case 'G': dx = -1, dy = 1; break;
        case 'H': dx = -1, dy = -1; break;
        default: break;
        }
        // Far beyond the screen the pen stops at the ends of the coordinate range.
        const i64 nx = clampToInt(cx + dx * command.value);
        const i64 ny = clampToInt(cy + dy * command.value);
        canvas.line(cx, cy, nx, ny, static_cast<std::uint8_t>(colour));
        cx = nx;
        cy = ny;
    }
    penX_ = static_cast<int>(cx);
    penY_ = static_cast<int>(cy);
    penColour_ = colour;
    touch();
}

}  // namespace zaldor
