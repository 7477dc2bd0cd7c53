#pragma once
// Bounds on what the TMX reader accepts, far beyond any phone map: a hostile or damaged file is refused
// with an error before it can exhaust memory or the stack.

#include <cstddef>
#include <cstdint>

namespace engine {

// Group layers and class properties nested deeper than this.
constexpr int kTMXMaxDepth = 64;
// Columns x rows of the map itself (a map of objects alone holds no cells).
constexpr uint64_t kTMXMaxMapCells = uint64_t{1} << 24;
// What the tile layers of one map may take together: 4 bytes a cell for its gid, 4 more for a layer
// whose cells carry flip bits. A layer's inflated data is held once more while it is read, so a map
// stays under three times this while it is read: 2 M cells, far beyond a phone map's.
constexpr uint64_t kTMXMaxCellBytes = uint64_t{8} << 20;
constexpr size_t kTMXMaxTilesets = 4096;
// Gids below this find their tileset in one step through a table; above it (a sparse numbering), by a
// binary search.
constexpr uint32_t kTMXGidTableLimit = uint32_t{1} << 20;
// Whole-pixel coordinates and map extents, so that sums and products stay exact in floats' range.
constexpr double kTMXMaxCoordinate = 1e9;
// Tileset image sides, read from the image's own header.
constexpr int kTMXMaxImageSide = 1 << 16;

}  // namespace engine
