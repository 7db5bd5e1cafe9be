/*
 * Works out in advance, for each window column and row, which one or two mode pixels it reads and
 * in what proportion, then uses those tables to colour any part of the window. configure() builds
 * the tables and must come before affected() and scale(), which only read them. affected()
 * searches the tables backwards, from mode pixels to window pixels, so that a caller can pass
 * scale() just the area that a change touches.
 */
#include "platforms/window/PictureScaler.h"

#include <algorithm>
#include <cstring>

namespace zaldor {

namespace {

constexpr std::uint32_t black = 0xFF000000u;

// Mixes each channel as (256 - weight) parts of `a` and `weight` parts of `b`, with 128 added to
// round to nearest: 0 and 255 at weight 64 give (255 * 64 + 128) / 256 = 64. The result is opaque.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t v = 256 - w;
    const std::uint32_t red = ((((a >> 16) & 0xFF) * v + ((b >> 16) & 0xFF) * w + 128) >> 8) & 0xFF;
    const std::uint32_t green = ((((a >> 8) & 0xFF) * v + ((b >> 8) & 0xFF) * w + 128) >> 8) & 0xFF;
    const std::uint32_t blue = (((a & 0xFF) * v + (b & 0xFF) * w + 128) >> 8) & 0xFF;
    return black | (red << 16) | (green << 8) | blue;
}

}  // namespace

// Two mode pixels at multiple 2 make a copy of 4 texels. On 3 window pixels the fractions are 1/6,
// 9/6 and 17/6: the first lies between texels 0 and 1, both of mode pixel 0; the second halfway
// between texels 1 and 2, so pixels 0 and 1 mix at weight 128; the third within mode pixel 1.
std::vector<PictureScaler::Tap> PictureScaler::taps(int modeSide, int multiple, int pictureSide) {
    std::vector<Tap> result(static_cast<std::size_t>(std::max(0, pictureSide)));
    if (modeSide <= 0 || pictureSide <= 0) return result;
    const long long copySide = static_cast<long long>(modeSide) * multiple;
    const long long last = copySide - 1;
    for (int p = 0; p < pictureSide; ++p) {
        // The centre of window pixel p in the copy's texels, less half a texel:
        // u = (p + 1/2) copySide / pictureSide - 1/2, kept as a fraction over 2 pictureSide.
        const long long numerator = (2LL * p + 1) * copySide - pictureSide;
        const long long denominator = 2LL * pictureSide;
        long long texel = 0;
        long long remainder = 0;
        // A centre before that of the first texel is held at texel 0; dividing a negative
        // numerator would leave a negative remainder and so a negative weight.
        if (numerator > 0) {
            texel = numerator / denominator;
            remainder = numerator % denominator;
        }
        // The last texel has no right neighbour, so it is taken alone.
        if (texel >= last) {
            texel = last;
            remainder = 0;
        }
        Tap tap;
        tap.first = static_cast<int>(texel / multiple);
        tap.second = static_cast<int>((texel + 1 <= last ? texel + 1 : last) / multiple);
        // Rounding can reach 256: a remainder of 1999 over 2000 does. That means `second` alone,
        // and the tap is then rewritten as a plain `first` with weight 0.
        tap.weight = static_cast<int>((remainder * 256 + denominator / 2) / denominator);
        if (tap.first == tap.second || tap.weight == 0) {
            tap.second = tap.first;
            tap.weight = 0;
        } else if (tap.weight >= 256) {
            tap.first = tap.second;
            tap.weight = 0;
        }
        result[static_cast<std::size_t>(p)] = tap;
    }
    return result;
}

bool PictureScaler::configure(int modeWidth, int modeHeight, int outputWidth, int outputHeight) {
    const PixelSize mode{modeWidth, modeHeight};
    const PixelSize output{outputWidth, outputHeight};
    // Empty tables are built again even for equal sizes, as sizes alone do not show that they were
    // ever made.
    if (mode == mode_ && output == output_ && !columns_.empty()) return false;
    mode_ = mode;
    output_ = output;
    picture_ = wholeMultiples_ ? wholeMultipleRect(modeWidth, outputWidth, outputHeight)
                               : pictureRect(outputWidth, outputHeight);
    // The order matters: the multiple depends on the picture rectangle, and the tables on both.
    multiple_ = pixelMultiple(modeWidth, modeHeight, picture_);
    columns_ = taps(modeWidth, multiple_.width, picture_.width);
    rows_ = taps(modeHeight, multiple_.height, picture_.height);
    return true;
}

PixelRect PictureScaler::affected(int x0, int y0, int x1, int y1) const {
    // The taps rise with the window coordinate, so the window pixels that read a mode
    // range form one run, found by halving.
    auto run = [](const std::vector<Tap>& side, int from, int to, int offset, int& start, int& end) {
        // Both searches need `first` and `second` never to fall along the side. With taps (0,0),
        // (0,1), (1,1) and an offset of 10, mode pixel 1 is read by entries 1 and 2, which are
        // window pixels 11 and 12.
        const auto first = std::partition_point(side.begin(), side.end(),
                                                [from](const Tap& tap) { return tap.second < from; });
        const auto past = std::partition_point(first, side.end(), [to](const Tap& tap) { return tap.first <= to; });
        start = static_cast<int>(first - side.begin()) + offset;
        end = static_cast<int>(past - side.begin()) - 1 + offset;
    };
    int left, right, top, bottom;
    run(columns_, x0, x1, picture_.x, left, right);
    run(rows_, y0, y1, picture_.y, top, bottom);
    // Where no tap reads the range, the end comes out one before the start.
    if (right < left || bottom < top) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

void PictureScaler::scale(const std::uint8_t* indices, const PaletteColours& palette,
                          const PixelRect& area, std::uint32_t* out, int pitch) const {
    const int modeWidth = mode_.width;
    const std::uint32_t* previousRow = nullptr;
    const Tap* previousTap = nullptr;
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y - area.y) * pitch;
        const int py = y - picture_.y;
        if (py < 0 || py >= picture_.height) {
            std::fill(row, row + area.width, black);
            previousRow = nullptr;
            continue;
        }
        const Tap& vertical = rows_[static_cast<std::size_t>(py)];
        // Rows read from the same mode rows in the same way are the same.
        if (previousRow && previousTap->first == vertical.first && previousTap->second == vertical.second &&
            previousTap->weight == vertical.weight) {
            // Copies from the row just written, so `out` must be readable memory. With large
            // multiples this covers most rows.
            std::memcpy(row, previousRow, static_cast<std::size_t>(area.width) * sizeof *row);
            continue;
        }
        const std::uint8_t* upper = indices + static_cast<std::ptrdiff_t>(vertical.first) * modeWidth;
        const std::uint8_t* lower = indices + static_cast<std::ptrdiff_t>(vertical.second) * modeWidth;
        for (int x = area.x; x < area.x + area.width; ++x) {
            const int px = x - picture_.x;
            std::uint32_t& pixel = row[x - area.x];
            if (px < 0 || px >= picture_.width) {
                pixel = black;
                continue;
            }
            const Tap& across = columns_[static_cast<std::size_t>(px)];
            // The mask keeps any byte within the palette's 16 entries.
            const std::uint8_t a = upper[across.first] & 15u;
            const std::uint8_t b = upper[across.second] & 15u;
            // Weight 0 means the upper mode row alone, so the lower one is not read.
            if (vertical.weight == 0) {
                pixel = a == b ? palette[a] : blend(palette[a], palette[b], across.weight);
                continue;
            }
            const std::uint8_t c = lower[across.first] & 15u;
            const std::uint8_t d = lower[across.second] & 15u;
            // Inside a plain area all four indices agree, and blending would only give the same
            // colour back.
            if (a == b && a == c && a == d) {
                pixel = palette[a];
                continue;
            }
            // First across within each mode row, then down between the two results.
            pixel = blend(blend(palette[a], palette[b], across.weight),
                          blend(palette[c], palette[d], across.weight), vertical.weight);
        }
        previousRow = row;
        previousTap = &vertical;
    }
}

}  // namespace zaldor
