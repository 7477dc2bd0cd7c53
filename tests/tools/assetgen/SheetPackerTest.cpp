/*
 * Runs two packers over tables of cell sizes: one must give power-of-two sides, the other sides
 * that are multiples of a step. A case states whether its cells fit and, for some, the exact
 * texture size. Table cases that fit then go through one shared check that cells stay inside and
 * apart. The compact result is also measured against the power-of-two one, and a last test repeats
 * a packing to compare placements.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SheetPacker.h"

using assetgen::PackSize;
using assetgen::SheetPacker;

namespace {

// Clearing the lowest set bit leaves 0 only for a power of two: 64 & 63 is 0, 96 & 95 is 64. Zero
// would pass that test, hence v > 0.
bool isPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

struct PackCase {
    std::string label;
    std::vector<PackSize> cells;
    int maxSide;
    bool fits;
    int width;  // expected texture size when it fits (0: only check validity)
    int height;
};

// positions[i] belongs to cells[i], so the counts must match before anything is indexed. Boxes may
// touch: a cell at x 0 that is 32 wide is apart from one at x 32.
void expectApartAndInside(const std::vector<PackSize>& cells, const assetgen::Packing& packing) {
    ASSERT_EQ(packing.positions.size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto& p = packing.positions[i];
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + cells[i].width, packing.width) << "cell " << i;
        EXPECT_LE(p.y + cells[i].height, packing.height) << "cell " << i;
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const auto& q = packing.positions[j];
            const bool apart = p.x + cells[i].width <= q.x || q.x + cells[j].width <= p.x ||
                               p.y + cells[i].height <= q.y || q.y + cells[j].height <= p.y;
            EXPECT_TRUE(apart) << "cells " << i << " and " << j << " overlap";
        }
    }
}

// Sizes are scattered but fixed, within 10 to 99 wide and 8 to 77 high, so a failure repeats: i =
// 1 gives 47 x 61, i = 2 gives 84 x 44.
std::vector<PackSize> mixedCells() {
    std::vector<PackSize> mixed;
    for (int i = 0; i < 60; ++i) {
        mixed.push_back({10 + (i * 37) % 90, 8 + (i * 53) % 70});
    }
    return mixed;
}

}  // namespace

TEST(SheetPacker, PlacesCellsWithoutOverlapInTheSmallestPowerOfTwoTexture) {
    const std::vector<PackSize> mixed = mixedCells();
    // Four 1024 squares already fill 2048 x 2048, so the extra 8 x 8 cell has nowhere to go. Two
    // 32 squares fit 64 x 32 and 32 x 64 alike, and the wider one is expected.
    const std::vector<PackCase> cases = {
        {"four quarters fill 64x64 exactly", {{32, 32}, {32, 32}, {32, 32}, {32, 32}}, 2048, true, 64, 64},
        {"equal areas prefer the wider texture", {{32, 32}, {32, 32}}, 2048, true, 64, 32},
        {"one cell as large as allowed", {{2048, 2048}}, 2048, true, 2048, 2048},
        {"a cell wider than allowed", {{2049, 4}}, 2048, false, 0, 0},
        {"more area than the largest texture",
         {{1024, 1024}, {1024, 1024}, {1024, 1024}, {1024, 1024}, {8, 8}},
         2048,
         false,
         0,
         0},
        {"odd sizes (a typical sheet)", mixed, 2048, true, 0, 0},
        {"tall and wide strips", {{500, 20}, {20, 500}, {300, 300}, {16, 16}}, 2048, true, 0, 0},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto packing = SheetPacker::pack(c.cells, c.maxSide);
        ASSERT_EQ(packing.has_value(), c.fits);
        if (!packing) {
            continue;
        }
        EXPECT_TRUE(isPowerOfTwo(packing->width));
        EXPECT_TRUE(isPowerOfTwo(packing->height));
        EXPECT_LE(packing->width, c.maxSide);
        EXPECT_LE(packing->height, c.maxSide);
        if (c.width > 0) {
            EXPECT_EQ(packing->width, c.width);
            EXPECT_EQ(packing->height, c.height);
        }
        expectApartAndInside(c.cells, *packing);
    }
}

TEST(SheetPacker, CompactPackingUsesTheLeastAreaInSidesOfTheStep) {
    // A sheet like the title's: a full-screen picture beside a smaller one needs far less than the power of
    // two that holds it (2048 x 1024).
    const std::vector<PackSize> title = {{644, 964}, {604, 444}, {564, 184}, {264, 88}, {264, 88}, {68, 68}};
    // Four 30 squares need 3600 pixels, exactly 60 x 60; the added 2 x 2 cell makes 3604, so one
    // side grows by the step of 4 to 64. Three 24 x 8 cells cover 576 pixels as 24 x 24 or 72 x 8,
    // and the squarer is expected.
    const std::vector<PackCase> cases = {
        {"four quarters fill their square exactly",
         {{30, 30}, {30, 30}, {30, 30}, {30, 30}},
         2048,
         true,
         60,
         60},
        {"sides round up to the step, the wider of two",
         {{30, 30}, {30, 30}, {30, 30}, {30, 30}, {2, 2}},
         2048,
         true,
         64,
         60},
        {"equal areas prefer the squarer texture", {{24, 8}, {24, 8}, {24, 8}}, 2048, true, 24, 24},
        {"one cell as large as allowed", {{2048, 2048}}, 2048, true, 2048, 2048},
        {"a cell taller than allowed", {{4, 2049}}, 2048, false, 0, 0},
        {"more area than the largest texture", {{2048, 2048}, {8, 8}}, 2048, false, 0, 0},
        {"odd sizes (a typical sheet)", mixedCells(), 2048, true, 0, 0},
        {"a title sheet", title, 2048, true, 0, 0},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto packing = SheetPacker::packCompact(c.cells, c.maxSide, 4);
        ASSERT_EQ(packing.has_value(), c.fits);
        if (!packing) {
            continue;
        }
        EXPECT_EQ(packing->width % 4, 0);
        EXPECT_EQ(packing->height % 4, 0);
        EXPECT_LE(packing->width, c.maxSide);
        EXPECT_LE(packing->height, c.maxSide);
        if (c.width > 0) {
            EXPECT_EQ(packing->width, c.width);
            EXPECT_EQ(packing->height, c.height);
        }
        // The power-of-two packing serves as the upper bound, so it has to fit these cells as
        // well.
        const auto powerOfTwo = SheetPacker::pack(c.cells, c.maxSide);
        ASSERT_TRUE(powerOfTwo.has_value());
        EXPECT_LE(long(packing->width) * packing->height, long(powerOfTwo->width) * powerOfTwo->height);
        expectApartAndInside(c.cells, *packing);
    }
    const auto titleSheet = SheetPacker::packCompact(title, 2048, 8);
    ASSERT_TRUE(titleSheet.has_value());
    // The limit is six tenths of 2048 x 1024, or 1258291 pixels; the cells alone cover 1043856.
    EXPECT_LE(long(titleSheet->width) * titleSheet->height, 2048L * 1024 * 6 / 10);
}

TEST(SheetPacker, SameInputGivesTheSamePlacement) {
    // The 40 x 14 cell appears twice, so a change in how ties are ordered could show as swapped
    // positions.
    const std::vector<PackSize> cells = {{40, 14}, {62, 68}, {266, 266}, {40, 14}, {8, 8}, {640, 140}};
    const auto first = SheetPacker::pack(cells, 2048);
    const auto second = SheetPacker::pack(cells, 2048);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->positions.size(), second->positions.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(first->positions[i].x, second->positions[i].x);
        EXPECT_EQ(first->positions[i].y, second->positions[i].y);
    }
}
