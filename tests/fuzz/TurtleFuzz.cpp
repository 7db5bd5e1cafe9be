// Turtle-drawing strings of any content, from any pen: a string of the format draws
// exactly the pixels of its moves that lie on the screen and leaves the pen where the moves
// end; any other string stops with a message naming drawTurtle. Nothing is written
// outside the picture, and no string takes long (libFuzzer's -timeout catches a hang).
//
// Input: the screen mode, the pen (position and colour) and then the string itself.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/ScreenModel.h"
#include "tests/fuzz/FuzzInput.h"

namespace zaldor::fuzz {
namespace {

using i64 = long long;

struct Move {
    char letter;  // U D L R E F G H, or C
    i64 value;
};

// The format, read from its rules: command letters in either case, blanks anywhere (also
// between digits), counts and colours of at most five digits, a count of 1 when none is
// written, a colour required after C and one of the mode's colours.
std::optional<std::vector<Move>> parsed(const std::string& text, int colours) {
    std::vector<Move> moves;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    for (skip(); i < text.size(); skip()) {
        char letter = text[i++];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        if (std::string_view("UDLREFGHC").find(letter) == std::string_view::npos) return std::nullopt;
        i64 value = 0;
        int digits = 0;
        for (skip(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skip()) {
            value = value * 10 + (text[i++] - '0');
            if (++digits > 5) return std::nullopt;
        }
        if (letter == 'C' && (digits == 0 || value >= colours)) return std::nullopt;
        moves.push_back({letter, digits == 0 ? 1 : value});
    }
    return moves;
}

// The steps t of 0..n for which start + t * d lies in 0..limit - 1 (d is -1, 0 or 1).
std::pair<i64, i64> onScreen(i64 start, int d, i64 n, i64 limit) {
    if (d == 0) return (start >= 0 && start < limit) ? std::pair<i64, i64>{0, n} : std::pair<i64, i64>{1, 0};
    i64 low = d > 0 ? -start : start - (limit - 1);
    i64 high = d > 0 ? limit - 1 - start : start;
    return {std::max<i64>(low, 0), std::min<i64>(high, n)};
}

void run(FuzzInput& in) {
    constexpr std::array<ScreenMode, 3> modes = {ScreenMode::Graphics640x350, ScreenMode::Graphics640x480,
                                                 ScreenMode::Graphics320x200};
    ScreenModel screen;
    screen.setScreenMode(modes[in.byte() % modes.size()]);
    const int w = screen.width(), h = screen.height(), colours = screen.info().colours;
    screen.fillBox(in.range(0, w), in.range(0, h), in.range(0, w), in.range(0, h), in.range(0, colours - 1));
    const std::uint8_t far = in.byte();
    int x = in.range(-1000, w + 1000), y = in.range(-1000, h + 1000);
    if (far == 0xFF) x = INT_MAX - in.range(0, 200000);  // near the ends of the coordinates
    if (far == 0xFE) y = INT_MIN + in.range(0, 200000);
    const int startColour = in.range(0, colours - 1);
    screen.setPixel(x, y, startColour);
    const std::string text = in.rest();

    const std::vector<std::uint8_t> before = screen.pixels();
    const std::optional<std::vector<Move>> moves = parsed(text, colours);
    try {
        screen.drawTurtle(text);
    } catch (const ConsoleError& error) {
        require(!moves, "a string of the format was refused: " + std::string(error.what()));
        require(std::string_view(error.what()).starts_with("drawTurtle: "),
                "the message of a malformed string does not name drawTurtle");
        return;
    }
    require(moves.has_value(), "a string outside the format was drawn");

    // The moves walked point by point, the steps on the screen only; the string starts in
    // the pen's colour.
    std::vector<std::uint8_t> expected = before;
    i64 cx = x, cy = y;
    int colour = startColour;
    for (const Move& move : *moves) {
        if (move.letter == 'C') {
            colour = static_cast<int>(move.value);
            continue;
        }
        int dx = 0, dy = 0;
        switch (move.letter) {
        case 'U': dy = -1; break;
        case 'D': dy = 1; break;
        case 'L': dx = -1; break;
        case 'R': dx = 1; break;
        case 'E': dx = 1, dy = -1; break;
        case 'F': dx = 1, dy = 1; break;
        case 'G': dx = -1, dy = 1; break;
        default: dx = -1, dy = -1; break;  // H
        }
        const i64 nx = cx + dx * move.value, ny = cy + dy * move.value;
        // Past the ends of the coordinates the pen stops there and the move is no longer
        // straight; such a walk is only held to staying on its picture.
        if (nx < INT_MIN || nx > INT_MAX || ny < INT_MIN || ny > INT_MAX) return;
        const auto [x1, x2] = onScreen(cx, dx, move.value, w);
        const auto [y1, y2] = onScreen(cy, dy, move.value, h);
        for (i64 t = std::max(x1, y1); t <= std::min(x2, y2); ++t)
            expected[static_cast<std::size_t>((cy + dy * t) * w + cx + dx * t)] = static_cast<std::uint8_t>(colour);
        cx = nx;
        cy = ny;
    }
    require(screen.pixels() == expected, "the string drew other pixels than the points of its moves");
    require(screen.penX() == cx && screen.penY() == cy, "the pen does not stand where the moves end");
    require(screen.penColour() == colour, "the pen does not keep the string's last colour");
}

}  // namespace
}  // namespace zaldor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zaldor::fuzz::FuzzInput in(data, size);
    zaldor::fuzz::run(in);
    return 0;
}
