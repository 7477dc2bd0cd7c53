#pragma once
// 4×4 matrix for the GL pipeline, column-major as glUniformMatrix4fv expects.

#include "engine/base/AffineTransform.h"

namespace engine {

struct Mat4 {
    // m[column * 4 + row]; identity by default.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // The 2D affine transform as a matrix that keeps z.
    static Mat4 fromAffine(const AffineTransform& t);
    // Maps [left, right] × [bottom, top] × [-near, -far] to clip space, as glOrtho does.
    static Mat4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

    // this applied after `other`: (this * other)(p) = this(other(p)).
    Mat4 operator*(const Mat4& other) const;
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }
    // x and y of the point (x, y, 0, 1) after the transform (no perspective divide: affine only).
    Vec2 transformPoint(const Vec2& p) const {
        return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
    }

    static const Mat4 IDENTITY;
};

inline const Mat4 Mat4::IDENTITY{};

}  // namespace engine
