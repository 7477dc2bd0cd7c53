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
    // For a tileset of one image both come from the image's size, as Tiled derives them (the written
    // values are kept only when the image cannot be read); an image collection keeps what is written.
    int tileCount = 0;
    int columns = 0;          // tiles per image row
    Vec2 tileOffset;          // drawing offset, pixels, x right, y down
    std::string sourceFile;   // the external .tsx resolved next to the map; empty for an embedded tileset
    std::string imageSource;  // as written; empty for a tileset without one image
    std::string imagePath;    // imageSource resolved next to the map (embedded) or the .tsx (external)
    Size imageSize;           // pixels: the image's own, else as written; zero when neither is known
    // Which point of a tile object its (x, y) is: "unspecified" (bottom-left on orthogonal maps),
    // "topleft", "top", "topright", "left", "center", "right", "bottomleft", "bottom", "bottomright".
    std::string objectAlignment = "unspecified";
    ValueMap properties;      // as text
    std::unordered_map<uint32_t, ValueMap> tileProperties;  // local tile id -> its properties, as text

    // The tile's rectangle in the image for a gid of this tileset (flip bits already cleared): pixels,
    // origin = the tile's top-left, y down.
    Rect getRectForGID(uint32_t gid) const;
    // Where a tile object's (x, y) lies in its box, as fractions of its size from the top-left, y down:
    // (0, 1) for bottom-left. False for an alignment not listed above.
    static bool objectAnchor(const std::string& alignment, Vec2& anchor);
};

}  // namespace engine
