#pragma once
// One tile layer of a TMX map, decoded: a gid per cell with the flip bits kept apart.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {

// The high bits of a TMX gid.
constexpr uint32_t kTMXFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTMXFlippedVertically = 0x40000000u;
constexpr uint32_t kTMXFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTMXRotatedHexagonal120 = 0x10000000u;
constexpr uint32_t kTMXFlagsMask = 0xF0000000u;

struct TMXLayerInfo {
    std::string name;
    int id = 0;     // as written, or numbered from the map's nextlayerid as Tiled does on load
    int width = 0;  // tiles
    int height = 0;
    bool visible = true;          // false when the layer or an enclosing group is hidden
    float opacity = 1;            // 0-1, multiplied by the enclosing groups'
    Vec2 offset;                  // pixels, x right, y down, including the enclosing groups' offsets
    ValueMap properties;          // as text
    std::vector<uint32_t> gids;   // width x height, row-major from the top-left; flags cleared; 0 = empty
    std::vector<uint32_t> flags;  // same cells: the kTMX* bits the file set on each gid; empty when none

    // Column x from the left, row y from the top; 0 outside the layer.
    uint32_t getGID(int x, int y) const { return contains(x, y) ? gids[index(x, y)] : 0; }
    uint32_t getFlags(int x, int y) const {
        return contains(x, y) && !flags.empty() ? flags[index(x, y)] : 0;
    }

private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }
};

}  // namespace engine
