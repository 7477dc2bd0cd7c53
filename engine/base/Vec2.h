/*
 * Supplies float pair arithmetic by value, with compound forms that change the vector in place.
 * Angles go through the portable maths so that they come out bit-identical on every platform, and
 * lengths need only a square root.
 */
#pragma once
// 2D point or vector in window units (y up) unless a caller says otherwise.

#include <cmath>

#include "engine/base/PortableMath.h"

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, without a tolerance, so results that differ by rounding are unequal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1, 0) with (0, 1) gives 1, and
    // swapping them gives -1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Unit vector in the same direction; the zero vector stays zero.
    Vec2 getNormalized() const {
        float l = length();
        // The test avoids dividing by zero; a NaN length fails it too and yields the zero vector.
        // For (3, 4) the length is 5 and the result (0.6, 0.8).
        return l > 0 ? Vec2(x / l, y / l) : Vec2();
    }
    // Angle from +x, counter-clockwise, in radians.
    float getAngle() const { return math::atan2(y, x); }
    static Vec2 forAngle(float radians) { return {math::cos(radians), math::sin(radians)}; }
    bool isZero() const { return x == 0 && y == 0; }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

// Defined outside the struct because Vec2 is still incomplete inside its own body; inline lets
// many translation units include them.
inline const Vec2 Vec2::ZERO{0, 0};
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};

}  // namespace engine
