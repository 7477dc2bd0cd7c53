#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SheetPacker.h"

using assetgen::PackSize;
using assetgen::SheetPacker;

namespace {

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

}  // namespace

TEST(SheetPacker, PlacesCellsWithoutOverlapInTheSmallestPowerOfTwoTexture) {
    std::vector<PackSize> mixed;
    for (int i = 0; i < 60; ++i) {
        mixed.push_back({10 + (i * 37) % 90, 8 + (i * 53) % 70});
    }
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
        ASSERT_EQ(packing->positions.size(), c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const auto& p = packing->positions[i];
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.x + c.cells[i].width, packing->width) << "cell " << i;
            EXPECT_LE(p.y + c.cells[i].height, packing->height) << "cell " << i;
            for (size_t j = i + 1; j < c.cells.size(); ++j) {
                const auto& q = packing->positions[j];
                const bool apart = p.x + c.cells[i].width <= q.x || q.x + c.cells[j].width <= p.x ||
                                   p.y + c.cells[i].height <= q.y || q.y + c.cells[j].height <= p.y;
                EXPECT_TRUE(apart) << "cells " << i << " and " << j << " overlap";
            }
        }
    }
}

TEST(SheetPacker, SameInputGivesTheSamePlacement) {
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
