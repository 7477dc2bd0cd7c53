// SheetPacker: places rectangles without overlap in the smallest texture (MaxRects, best short side), either
// of power-of-two sides or of any sides that are multiples of a step.
#pragma once

#include <optional>
#include <vector>

namespace assetgen {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPoint {
    int x = 0;
    int y = 0;
};

struct Packing {
    int width = 0;                     // texture width
    int height = 0;                    // texture height
    std::vector<PackPoint> positions;  // top-left corner of each input rectangle, in input order
};

class SheetPacker {
public:
    // Packs cells (each already holding its padding) into the smallest power-of-two texture whose sides are
    // at most maxSide; among textures of one area the squarer wins. Empty when nothing fits.
    static std::optional<Packing> pack(const std::vector<PackSize>& cells, int maxSide);

    // Packs cells into the texture of least area the packer can fill whose sides are multiples of `step`
    // and at most maxSide; among textures of one area the squarer, then the wider, wins. Empty when nothing
    // fits or the step is not positive. Textures
    // drawn only with clamping and without mipmaps lose nothing by such sides, and a power of two can
    // double the pixels that are decoded, uploaded and kept.
    static std::optional<Packing> packCompact(const std::vector<PackSize>& cells, int maxSide, int step);

    // The order in which cells are placed; pack() tries each for every texture size.
    enum class Order { Height, Width, Area, LongSide };

    // Tries one texture size and one order only.
    static std::optional<std::vector<PackPoint>> packInto(const std::vector<PackSize>& cells, int width,
                                                          int height, Order order = Order::Height);
};

}  // namespace assetgen
