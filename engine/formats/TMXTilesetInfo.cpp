/*
 * Computes a tile's rectangle in its tileset image from a gid, and turns an alignment name into an
 * anchor by table lookup.
 */
#include "engine/formats/TMXTilesetInfo.h"

namespace engine {

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    // A gid below firstGid falls back to tile 0, and missing columns to one per row, which avoids
    // dividing by zero. With firstGid 1, 8 columns, 32-pixel tiles, margin 1 and spacing 2, gid 11
    // is local 10: column 2, row 1, so x = 1 + 2 * 34 = 69 and y = 35.
    const uint32_t local = gid >= firstGid ? gid - firstGid : 0;
    const uint32_t perRow = columns > 0 ? static_cast<uint32_t>(columns) : 1;
    const float column = static_cast<float>(local % perRow);
    const float row = static_cast<float>(local / perRow);
    return Rect(static_cast<float>(margin) + column * (tileSize.width + static_cast<float>(spacing)),
                static_cast<float>(margin) + row * (tileSize.height + static_cast<float>(spacing)),
                tileSize.width, tileSize.height);
}

bool TMXTilesetInfo::objectAnchor(const std::string& alignment, Vec2& anchor) {
    struct Alignment {
        const char* name;
        float x;
        float y;
    };
    static constexpr Alignment kAlignments[] = {
        {"unspecified", 0, 1}, {"topleft", 0, 0},      {"top", 0.5f, 0},    {"topright", 1, 0},
        {"left", 0, 0.5f},     {"center", 0.5f, 0.5f}, {"right", 1, 0.5f},  {"bottomleft", 0, 1},
        {"bottom", 0.5f, 1},   {"bottomright", 1, 1},
    };
    for (const Alignment& candidate : kAlignments) {
        if (alignment == candidate.name) {
            anchor = Vec2(candidate.x, candidate.y);
            return true;
        }
    }
    return false;
}

}  // namespace engine
