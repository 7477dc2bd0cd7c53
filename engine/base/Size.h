/*
 * Holds a width and height in floats, with uniform scaling and exact comparison; negative values
 * are accepted.
 */
#pragma once

namespace engine {

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }

    static const Size ZERO;
};

// Defined out here because Size is still incomplete inside its own body.
inline const Size Size::ZERO{0, 0};

}  // namespace engine
