/*
 * Checks changedAreas, which compares two frames and returns rectangles around what differs.
 * Frames holds the two pictures, equal until change alters a pixel of the second. Fixed cases pin
 * down the exact rectangles, and a random test checks the rules that hold for any block size: each
 * change covered, no overlap, nothing outside the picture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "platforms/window/ChangedAreas.h"

namespace zaldor {
namespace {

// Not a multiple of the default 32 block columns, so the last chunk is only 4 pixels wide, columns
// 96 to 99.
constexpr int width = 100;
constexpr int height = 40;

struct Frames {
    std::vector<std::uint8_t> before = std::vector<std::uint8_t>(width * height, 0);
    std::vector<std::uint8_t> after = std::vector<std::uint8_t>(width * height, 0);
    // Exclusive or with 7 always alters the pixel, but a second change of the same pixel puts it
    // back.
    void change(int x, int y) { after[static_cast<std::size_t>(y) * width + x] ^= 7; }
    std::vector<PixelRect> areas(int blockRows = 8, int blockColumns = 32) const {
        return changedAreas(before.data(), after.data(), width, height, blockRows, blockColumns);
    }
};

// The right and bottom edges are outside, so rectangles that touch do not overlap.
bool inside(const PixelRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

TEST(ChangedAreas, NothingChangedGivesNoArea) {
    EXPECT_TRUE(Frames{}.areas().empty());
}

TEST(ChangedAreas, ChangesGiveTheirOwnSmallAreas) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changes;
        std::vector<PixelRect> areas;
    };
    // Rows are trimmed for a block as a whole, columns for each run of chunks. Changes at (1, 3)
    // and (98, 5) share rows 3 to 5, so both areas are 3 high though each holds one pixel. Changes
    // at columns 30 and 33 lie in chunks 0 to 31 and 32 to 63, which join into one area 4 wide.
    const std::vector<Case> cases = {
        {"one pixel in a corner", {{0, 0}}, {{0, 0, 1, 1}}},
        {"one pixel in the other corner", {{99, 39}}, {{99, 39, 1, 1}}},
        {"the last pixel of a block", {{31, 7}}, {{31, 7, 1, 1}}},
        {"the first pixel of the next block", {{32, 8}}, {{32, 8, 1, 1}}},
        // Far apart: two small areas, not one that covers the picture.
        {"opposite corners", {{2, 1}, {97, 38}}, {{2, 1, 1, 1}, {97, 38, 1, 1}}},
        // In one block of rows, chunks without a change split the runs.
        {"one block of rows, far apart", {{1, 3}, {98, 5}}, {{1, 3, 1, 3}, {98, 3, 1, 3}}},
        // Neighbouring chunks with changes make one run.
        {"two neighbouring chunks", {{30, 2}, {33, 2}}, {{30, 2, 4, 1}}},
    };
    for (const Case& c : cases) {
        Frames frames;
        for (auto [x, y] : c.changes) frames.change(x, y);
        EXPECT_EQ(frames.areas(), c.areas) << c.what;
    }
}

TEST(ChangedAreas, EveryChangeIsCoveredAndAreasDoNotOverlap) {
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        Frames frames;
        const int changes = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < changes; ++i)
            frames.change(static_cast<int>(random() % width), static_cast<int>(random() % height));
        const auto areas = frames.areas(1 + static_cast<int>(random() % 10), 1 + static_cast<int>(random() % 40));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Read from the frames and not from the list of changes, because a pixel picked
                // twice is unchanged again.
                const bool changed = frames.before[static_cast<std::size_t>(y) * width + x] !=
                                     frames.after[static_cast<std::size_t>(y) * width + x];
                int covering = 0;
                for (const PixelRect& r : areas) covering += inside(r, x, y) ? 1 : 0;
                EXPECT_LE(covering, 1) << "overlap at " << x << "," << y;
                if (changed) {
                    // Together with the limit above, a changed pixel lies in exactly one area; an
                    // unchanged one may lie in one or none.
                    EXPECT_EQ(covering, 1) << "uncovered change at " << x << "," << y;
                }
            }
        for (const PixelRect& r : areas) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, width);
            EXPECT_LE(r.y + r.height, height);
        }
    }
}

}  // namespace
}  // namespace zaldor
