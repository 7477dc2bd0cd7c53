/*
 * Maps rectangles, inverts transforms and builds translated, rotated and scaled ones through
 * concat, where the added step acts on a point before the existing transform does.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/base/PortableMath.h"

namespace engine {

Rect AffineTransform::apply(const Rect& r) const {
    // Any corner may become an extreme: scaling x by -1 takes the span 0..10 to -10..0, giving
    // minX -10 and width 10.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a zero scale, has no inverse and yields the
    // identity.
    if (det == 0)
        return IDENTITY;
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::translated(float x, float y) const {
    // On a scale of 2, translated(10, 0) moves the result by 20.
    return concat(AffineTransform{1, 0, 0, 1, x, y});
}

AffineTransform AffineTransform::rotated(float radians) const {
    float s = math::sin(radians), co = math::cos(radians);
    return concat(AffineTransform{co, s, -s, co, 0, 0});
}

AffineTransform AffineTransform::scaled(float sx, float sy) const {
    return concat(AffineTransform{sx, 0, 0, sy, 0, 0});
}

}  // namespace engine
