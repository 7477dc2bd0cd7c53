#pragma once
// Bounds on what the TMX reader accepts, far beyond any phone map: a hostile or damaged file is refused
// with an error before it can exhaust memory or the stack.

#include <cstddef>
#include <cstdint>

namespace engine {

// Group layers and class properties nested deeper than this.
constexpr int kTMXMaxDepth = 64;
// Tile cells of one layer, and of all layers together (a cell is a 4-byte gid and its 4-byte flags:
// 128 MiB at most).
constexpr uint64_t kTMXMaxLayerCells = uint64_t{1} << 24;
constexpr uint64_t kTMXMaxTotalCells = uint64_t{1} << 24;
constexpr size_t kTMXMaxTilesets = 4096;
// Whole-pixel coordinates and map extents, so that sums and products stay exact in floats' range.
constexpr double kTMXMaxCoordinate = 1e9;
// Tileset image sides, read from the image's own header.
constexpr int kTMXMaxImageSide = 1 << 16;

}  // namespace engine
