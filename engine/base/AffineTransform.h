#pragma once
// 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.

#include "engine/base/Rect.h"

namespace engine {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this applied after `f`: result(p) = this(f(p)). Once per node drawn, hence inline.
    AffineTransform concat(const AffineTransform& f) const {
        return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
                b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
    }
    AffineTransform inverse() const;
    AffineTransform translated(float x, float y) const;
    AffineTransform rotated(float radians) const;
    AffineTransform scaled(float sx, float sy) const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }

    static const AffineTransform IDENTITY;
};

inline const AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine
