#pragma once
// One tileset of a TMX map, embedded or from an external .tsx: where each of its tiles lies in its image.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;  // gid of the tileset's tile 0 in this map
    Size tileSize;          // pixels
    int spacing = 0;        // pixels between neighbouring tiles in the image
    int margin = 0;         // pixels around the block of tiles
    int tileCount = 0;
    int columns = 0;          // tiles per image row (computed from the image width when not written)
    Vec2 tileOffset;          // drawing offset, pixels, x right, y down
    std::string sourceFile;   // the external .tsx resolved next to the map; empty for an embedded tileset
    std::string imageSource;  // as written; empty for a tileset without one image
    std::string imagePath;    // imageSource resolved next to the map (embedded) or the .tsx (external)
    Size imageSize;           // pixels; zero when not written
    ValueMap properties;      // as text
    std::unordered_map<uint32_t, ValueMap> tileProperties;  // local tile id -> its properties, as text

    // The tile's rectangle in the image for a gid of this tileset (flip bits already cleared): pixels,
    // origin = the tile's top-left, y down.
    Rect getRectForGID(uint32_t gid) const;
};

}  // namespace engine
