// The flood fill and the circles on random pictures with random arguments. A fill changes
// exactly the pixels that a plain breadth-first walk reaches from the seed without
// crossing the border colour; a circle sets exactly the on-screen pixels of the midpoint
// circle; an arc sets only pixels of its circle, and every one whose direction lies well
// inside the arc. Nothing is written outside the picture (AddressSanitizer with the
// container checks of the standard library watches the framebuffer), and an argument
// outside the console's ranges stops with a message naming the operation.
//
// Input: the screen mode, up to 31 shapes that paint the picture, then up to 8 fills,
// circles and arcs, each compared with its reference.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "console/ScreenModel.h"
#include "tests/fuzz/FuzzInput.h"

namespace zaldor::fuzz {
namespace {

using i64 = long long;

// The picture's size, read once: the references look at every pixel.
struct Size {
    i64 w, h;
    explicit Size(const ScreenModel& screen) : w(screen.width()), h(screen.height()) {}
};
bool onPicture(const Size& s, i64 x, i64 y) { return x >= 0 && y >= 0 && x < s.w && y < s.h; }
std::size_t at(const Size& s, i64 x, i64 y) { return static_cast<std::size_t>(y * s.w + x); }

void paintPicture(FuzzInput& in, ScreenModel& screen) {
    const int w = screen.width(), h = screen.height(), top = screen.info().colours - 1;
    const int shapes = in.byte() % 32;
    for (int i = 0; i < shapes; ++i) {
        const int kind = in.byte() % 5;
        const int x1 = in.range(-40, w + 40), y1 = in.range(-40, h + 40);
        const int x2 = in.range(-40, w + 40), y2 = in.range(-40, h + 40);
        const int colour = in.range(0, top);
        switch (kind) {
        case 0: screen.fillBox(x1, y1, x2, y2, colour); break;
        case 1: screen.drawBox(x1, y1, x2, y2, colour); break;
        case 2: screen.drawLine(x1, y1, x2, y2, colour); break;
        case 3: screen.drawCircle(x1, y1, in.range(0, 200), colour); break;
        default: screen.setPixel(x1, y1, colour); break;
        }
    }
}

// The fill from its rules: from the seed, steps left, right, up and down over pixels that
// are not of the border colour.
std::vector<std::uint8_t> referenceFill(const Size& size, const std::vector<std::uint8_t>& picture, int x, int y,
                                        int paint, int border) {
    std::vector<std::uint8_t> expected = picture;
    if (!onPicture(size, x, y) || picture[at(size, x, y)] == border) return expected;
    // Every pixel is pushed once, when it is first reached.
    std::vector<std::uint8_t> seen(picture.size(), 0);
    const auto stack = std::make_unique<std::size_t[]>(picture.size());
    std::size_t top = 0;
    stack[top++] = at(size, x, y);
    seen[at(size, x, y)] = 1;
    const auto stride = static_cast<std::size_t>(size.w);
    const auto visit = [&](std::size_t i) {
        if (seen[i] || picture[i] == border) return;
        seen[i] = 1;
        stack[top++] = i;
    };
    while (top > 0) {
        const std::size_t i = stack[--top];
        expected[i] = static_cast<std::uint8_t>(paint);
        const std::size_t px = i % stride;
        if (px > 0) visit(i - 1);
        if (px + 1 < stride) visit(i + 1);
        if (i >= stride) visit(i - stride);
        if (i + stride < picture.size()) visit(i + stride);
    }
    return expected;
}

void checkFill(FuzzInput& in, ScreenModel& screen) {
    const int w = screen.width(), h = screen.height(), top = screen.info().colours - 1;
    const int x = in.range(-20, w + 20), y = in.range(-20, h + 20);
    const int paint = in.range(0, top);
    const int border = in.byte() < 160 ? paint : in.range(0, top);

    const Size size(screen);
    const std::vector<std::uint8_t> expected = referenceFill(size, screen.pixels(), x, y, paint, border);
    const int penX = screen.penX(), penY = screen.penY(), penColour = screen.penColour();
    screen.floodFill(x, y, paint, border);
    require(screen.pixels() == expected, "the fill changed other pixels than those it reaches");
    if (onPicture(size, x, y))
        require(screen.penX() == x && screen.penY() == y && screen.penColour() == paint,
                "the fill did not move the pen to its seed in its paint");
    else
        require(screen.penX() == penX && screen.penY() == penY && screen.penColour() == penColour,
                "a fill outside the picture moved the pen");
}

// The midpoint circle from its rules: (0, r), d = 1 - r, each point standing for eight.
std::vector<std::pair<i64, i64>> circleOffsets(i64 r) {
    std::vector<std::pair<i64, i64>> offsets;
    i64 px = 0, py = r, d = 1 - r;
    for (;;) {
        for (const auto& [a, b] : {std::pair{px, py}, std::pair{py, px}})
            for (const i64 sa : {1, -1})
                for (const i64 sb : {1, -1}) offsets.emplace_back(sa * a, sb * b);
        if (px >= py) break;
        if (d >= 0) {
            d += 2 - 2 * py;
            --py;
        }
        d += 2 * px + 3;
        ++px;
    }
    return offsets;
}

int centreCoordinate(FuzzInput& in, int size) {
    switch (in.byte() % 8) {
    case 0: return INT_MAX - in.range(0, 40000);
    case 1: return INT_MIN + in.range(0, 40000);
    default: return in.range(-400, size + 400);
    }
}

int radius(FuzzInput& in) {
    switch (in.byte() % 16) {
    case 0: return -in.range(1, 1000);
    case 1: return 32767 - in.range(-5, 100);
    case 2: return in.range(0, 5000);
    default: return in.range(0, 400);
    }
}

double angle(FuzzInput& in) {
    const std::uint16_t raw = in.word();
    if (raw == 0xFFFF) return std::nan("");
    if (raw == 0xFFFE) return -0.25;
    return raw / 60000.0 * 2 * std::numbers::pi;  // a tenth of the values lie past 2 pi
}

void checkCircle(FuzzInput& in, ScreenModel& screen, bool arc) {
    const int top = screen.info().colours - 1;
    const int x = centreCoordinate(in, screen.width()), y = centreCoordinate(in, screen.height());
    const int r = radius(in);
    const int colour = in.range(0, top);
    const double start = arc ? angle(in) : 0, end = arc ? angle(in) : 0;
    const bool valid = r >= 0 && r <= 32767 &&
                       (!arc || (start >= 0 && end >= 0 && start <= 2 * std::numbers::pi + 1e-4 &&
                                 end <= 2 * std::numbers::pi + 1e-4));

    const std::vector<std::uint8_t> before = screen.pixels();
    try {
        if (arc)
            screen.drawArc(x, y, r, colour, start, end);
        else
            screen.drawCircle(x, y, r, colour);
    } catch (const ConsoleError& error) {
        require(!valid, "a circle within the ranges was refused: " + std::string(error.what()));
        require(std::string_view(error.what()).starts_with("drawCircle: "),
                "the message of a circle outside the ranges does not name drawCircle");
        require(screen.pixels() == before, "a refused circle drew");
        return;
    }
    require(valid, "a circle outside the ranges was drawn");
    require(screen.penX() == x && screen.penY() == y && screen.penColour() == colour,
            "a circle did not move the pen to its centre in its colour");

    const Size size(screen);
    const std::vector<std::pair<i64, i64>> offsets = circleOffsets(r);
    std::vector<std::uint8_t> onCircle(before.size(), 0);
    std::vector<std::uint8_t> whole = before;
    for (const auto& [dx, dy] : offsets)
        if (onPicture(size, x + dx, y + dy)) {
            onCircle[at(size, x + dx, y + dy)] = 1;
            whole[at(size, x + dx, y + dy)] = static_cast<std::uint8_t>(colour);
        }
    if (!arc) {
        require(screen.pixels() == whole, "the circle's pixels are not those of the midpoint circle");
        return;
    }
    const double a = std::min(start, 2 * std::numbers::pi), b = std::min(end, 2 * std::numbers::pi);
    const double margin = 1e-6;
    auto wellInside = [&](double t) {
        return a <= b ? (t > a + margin && t < b - margin) : (t > a + margin || t < b - margin);
    };
    const std::vector<std::uint8_t>& after = screen.pixels();
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (after[i] == before[i]) continue;
        require(onCircle[i] && after[i] == colour, "the arc drew a pixel off its circle");
    }
    for (const auto& [dx, dy] : offsets) {
        if (!onPicture(size, x + dx, y + dy) || (dx == 0 && dy == 0)) continue;
        double t = std::atan2(static_cast<double>(-dy), static_cast<double>(dx));
        if (t < 0) t += 2 * std::numbers::pi;
        if (wellInside(t))
            require(after[at(size, x + dx, y + dy)] == colour, "the arc left out a pixel of its span");
    }
}

void run(FuzzInput& in) {
    constexpr std::array<ScreenMode, 3> modes = {ScreenMode::Graphics640x350, ScreenMode::Graphics640x480,
                                                 ScreenMode::Graphics320x200};
    ScreenModel screen;
    screen.setScreenMode(modes[in.byte() % modes.size()]);
    paintPicture(in, screen);
    const int operations = 1 + in.byte() % 8;
    for (int i = 0; i < operations && !in.empty(); ++i) {
        switch (in.byte() % 4) {
        case 0:
        case 1: checkFill(in, screen); break;
        case 2: checkCircle(in, screen, false); break;
        default: checkCircle(in, screen, true); break;
        }
    }
}

}  // namespace
}  // namespace zaldor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zaldor::fuzz::FuzzInput in(data, size);
    zaldor::fuzz::run(in);
    return 0;
}
