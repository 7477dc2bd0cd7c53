#pragma once
// A small RGBA picture drawn in window units (y up) at one pixel per unit, offset so that `origin` is its
// lower-left corner; colours blend over what is there by their alpha.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace solver {

struct Rgba {
    uint8_t r, g, b, a;
};

class Canvas {
public:
    Canvas(const engine::Rect& area, Rgba background);

    void fillRect(const engine::Rect& rect, Rgba colour);
    void strokeRect(const engine::Rect& rect, Rgba colour);
    void fillCircle(const engine::Vec2& centre, float radius, Rgba colour);
    // Even-odd fill of a closed outline.
    void fillPolygon(const std::vector<engine::Vec2>& outline, Rgba colour);
    // The closing edge is drawn when `closed`.
    void strokePolyline(const std::vector<engine::Vec2>& points, bool closed, Rgba colour);
    void line(const engine::Vec2& from, const engine::Vec2& to, Rgba colour);
    void cross(const engine::Vec2& centre, float arm, Rgba colour);

    bool savePng(const std::string& path) const;

private:
    void blend(int x, int y, Rgba colour);
    int columnOf(float x) const;
    int rowOf(float y) const;

    engine::Vec2 _origin;
    int _width;
    int _height;
    std::vector<uint8_t> _pixels;  // rows bottom-up while drawing
};

}  // namespace solver
