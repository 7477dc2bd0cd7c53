/*
 * Tells whether a point lies in a polygon by counting the edges that a ray from it towards +x
 * crosses, an odd count meaning inside. The point is first carried into the node's own frame. Each
 * edge is then tested in turn, the last point joined back to the first.
 */
#include "Game/World/PolygonNode.h"

#include <cmath>
#include <utility>

#include "engine/base/PortableMath.h"

using namespace engine;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

PolygonNode* PolygonNode::create(std::vector<Vec2> points, const Color4F& fillColor,
                                 const Color4F& borderColor) {
    auto* node = new PolygonNode();
    if (node->initWithPoints(std::move(points), fillColor, borderColor)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool PolygonNode::initWithPoints(std::vector<Vec2> points, const Color4F& fillColor,
                                 const Color4F& borderColor) {
    if (!Node::init())
        return false;
    _fillColor = fillColor;
    _borderColor = borderColor;
    if (points.empty())
        return false;
    _points = std::move(points);
    return true;
}

bool PolygonNode::containsPoint(const Vec2& point) const {
    const Vec2 d = point - getPosition();
    // Rebuilt through distance and angle even without rotation: the rounding decides boundary points.
    const float r = -getRotation() * kDegreesToRadians;
    const float len = d.length();
    // At rotation 90, r is -90 degrees: an offset of (0, -5) has angle -90, theta becomes 0 and q
    // is about (5, 0).
    const float theta = static_cast<float>(math::atan2(static_cast<double>(d.y), static_cast<double>(d.x)) -
                                           static_cast<double>(r));
    const Vec2 q(static_cast<float>(static_cast<double>(len) * math::cos(static_cast<double>(theta))),
                 static_cast<float>(static_cast<double>(len) * math::sin(static_cast<double>(theta))));

    int crossings = 0;
    const size_t n = _points.size();
    for (size_t i = 0; i < n; ++i) {
        if (crossedLine(_points[i], _points[(i + 1) % n], q))
            ++crossings;
    }
    return crossings % 2 == 1;
}

bool PolygonNode::crossedLine(const Vec2& a, const Vec2& b, const Vec2& p) {
    // Half-open, so a vertex shared by two rising edges counts once: with y 0 to 10 and 10 to 20,
    // p.y = 10 meets only the second.
    const bool straddles = (a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y);
    if (!straddles)
        return false;
    float x = a.x;
    if (b.x - a.x != 0.0f) {
        const float m = (b.y - a.y) / (b.x - a.x);
        // From (0, 0) to (10, 10) with p = (2, 4), m is 1 and x is 4, right of p, so the edge
        // counts.
        x = (p.y - (a.y - a.x * m)) / m;
    }
    return x > p.x;
}
