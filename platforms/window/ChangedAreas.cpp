/*
 * Compares two pictures band by band, each band blockRows high. A first pass finds the changed
 * rows and marks the chunks that differ; a second joins neighbouring marked chunks into runs and
 * trims each run to its outermost changed columns.
 */
#include "platforms/window/ChangedAreas.h"

#include <algorithm>
#include <cstring>

namespace zaldor {

std::vector<PixelRect> changedAreas(const std::uint8_t* before, const std::uint8_t* after, int width,
                                    int height, int blockRows, int blockColumns) {
    std::vector<PixelRect> areas;
    if (width <= 0 || height <= 0 || blockRows <= 0 || blockColumns <= 0) return areas;
    // Rounded up, so a narrower last chunk counts: 100 columns in chunks of 32 make 4, the last 4
    // wide.
    const int chunks = (width + blockColumns - 1) / blockColumns;
    std::vector<char> dirty(static_cast<std::size_t>(chunks));
    for (int top = 0; top < height; top += blockRows) {
        const int bottom = std::min(height, top + blockRows);
        std::fill(dirty.begin(), dirty.end(), 0);
        int firstRow = -1, lastRow = -1;
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* a = before + static_cast<std::ptrdiff_t>(y) * width;
            const std::uint8_t* b = after + static_cast<std::ptrdiff_t>(y) * width;
            // Most rows are expected to be equal, and one comparison of the whole row spares them
            // the chunk loop.
            if (std::memcmp(a, b, static_cast<std::size_t>(width)) == 0) continue;
            if (firstRow < 0) firstRow = y;
            lastRow = y;
            for (int c = 0; c < chunks; ++c) {
                if (dirty[static_cast<std::size_t>(c)]) continue;
                const int x = c * blockColumns;
                const int n = std::min(blockColumns, width - x);
                if (std::memcmp(a + x, b + x, static_cast<std::size_t>(n)) != 0) dirty[static_cast<std::size_t>(c)] = 1;
            }
        }
        if (firstRow < 0) continue;
        for (int c = 0; c < chunks;) {
            if (!dirty[static_cast<std::size_t>(c)]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < chunks && dirty[static_cast<std::size_t>(c)]) ++c;
            // Within the run, only the columns that changed.
            int x0 = std::min(width, c * blockColumns), x1 = start * blockColumns - 1;
            for (int y = firstRow; y <= lastRow; ++y) {
                const std::uint8_t* a = before + static_cast<std::ptrdiff_t>(y) * width;
                const std::uint8_t* b = after + static_cast<std::ptrdiff_t>(y) * width;
                const int from = start * blockColumns, to = std::min(width, c * blockColumns) - 1;
                int first = from;
                while (first <= to && a[first] == b[first]) ++first;
                if (first > to) continue;
                // Needs no lower bound: column `first` differs, so the search stops there at the
                // latest.
                int last = to;
                while (a[last] == b[last]) --last;
                x0 = std::min(x0, first);
                x1 = std::max(x1, last);
            }
            // The rows are the whole band's, not the run's own. With changes at column 5 of row 2
            // and column 70 of row 6, chunks 0 and 2 give two rectangles, each one column wide and
            // covering rows 2 to 6.
            areas.push_back(PixelRect{x0, firstRow, x1 - x0 + 1, lastRow - firstRow + 1});
        }
    }
    return areas;
}

}  // namespace zaldor
