// Rgba: a straight-alpha colour with components in 0..1, and the few colour operations the art uses.
#pragma once

#include <cstdint>

namespace assetgen {

struct Rgba {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    // 0xRRGGBB with an alpha in 0..1.
    static constexpr Rgba hex(uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }
    constexpr Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // t = 0 gives this colour, t = 1 gives `other`.
    constexpr Rgba mix(const Rgba& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
    constexpr Rgba lighter(double t) const { return mix({1, 1, 1, a}, t); }
    constexpr Rgba darker(double t) const { return mix({0, 0, 0, a}, t); }
};

}  // namespace assetgen
