#pragma once
// An invisible node holding a polygon outline and answering whether a point lies inside it (even-odd
// rule). Its fill and border colours are kept for whoever wants them; it draws nothing.

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

class PolygonNode : public engine::Node {
public:
    // Null when `points` is empty; one or two points make a node that contains nothing.
    static PolygonNode* create(std::vector<engine::Vec2> points, const engine::Color4F& fillColor,
                               const engine::Color4F& borderColor);
    // Stores both colours; false when `points` is empty.
    virtual bool initWithPoints(std::vector<engine::Vec2> points, const engine::Color4F& fillColor,
                                const engine::Color4F& borderColor);

    // Colours as given (0-1 each).
    virtual const engine::Color4F& getFillColor() const { return _fillColor; }
    virtual const engine::Color4F& getBorderColor() const { return _borderColor; }
    // The outline in node coordinates, the closing edge implied.
    const std::vector<engine::Vec2>& getPoints() const { return _points; }

    // `point` in the parent's coordinates. Only the position and the rotation are undone (not scale or
    // anchor); the point is rebuilt from its distance and angle in float precision, so points on the
    // left edge of an axis-aligned outline at the origin fall outside.
    bool containsPoint(const engine::Vec2& point) const;
    // True when the ray from p towards +x crosses the edge a→b, which must straddle p.y half-open
    // (lower end included); horizontal edges never count.
    static bool crossedLine(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p);

protected:
    PolygonNode() = default;

private:
    std::vector<engine::Vec2> _points;
    engine::Color4F _fillColor;
    engine::Color4F _borderColor;
};
