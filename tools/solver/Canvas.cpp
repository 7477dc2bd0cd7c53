/*
 * Draws shapes into a bottom-up RGBA buffer and writes it out as a PNG. Coordinates arrive in
 * window units, are turned into pixels by subtracting the origin and flooring, and end in one
 * clipped blend, so a shape may hang over any edge. Outlines and crosses are built from straight
 * lines, while fills test or span pixels row by row. Later calls cover earlier ones, so the order
 * of drawing is the order of layers.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"

using engine::Rect;
using engine::Vec2;

namespace solver {

// A fractional area is rounded up, and an empty one still gets one pixel, so the buffer is never
// empty. The background's own alpha is ignored: every pixel starts opaque, and blending leaves
// that byte alone.
Canvas::Canvas(const Rect& area, Rgba background)
    : _origin(area.origin),
      _width(std::max(1, static_cast<int>(std::ceil(area.size.width)))),
      _height(std::max(1, static_cast<int>(std::ceil(area.size.height)))),
      _pixels(static_cast<size_t>(_width) * _height * 4) {
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = background.r;
        _pixels[i + 1] = background.g;
        _pixels[i + 2] = background.b;
        _pixels[i + 3] = 255;
    }
}

// Flooring, unlike a plain cast, sends -0.5 to -1, which blend rejects, instead of folding it into
// column 0.
int Canvas::columnOf(float x) const {
    return static_cast<int>(std::floor(x - _origin.x));
}

int Canvas::rowOf(float y) const {
    return static_cast<int>(std::floor(y - _origin.y));
}

void Canvas::blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    const int a = c.a;
    // A weighted mean in whole numbers: 120 at alpha 50 over 24 gives (6000 + 4920) / 255 = 42.
    p[0] = static_cast<uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
    p[1] = static_cast<uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
    p[2] = static_cast<uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
}

void Canvas::fillRect(const Rect& rect, Rgba colour) {
    const int x0 = columnOf(rect.getMinX());
    const int x1 = columnOf(rect.getMaxX());
    const int y0 = rowOf(rect.getMinY());
    const int y1 = rowOf(rect.getMaxY());
    // The far row and column are left out, so rectangles that share an edge don't blend twice
    // along it.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            blend(x, y, colour);
    }
}

void Canvas::strokeRect(const Rect& rect, Rgba colour) {
    const Vec2 a(rect.getMinX(), rect.getMinY());
    const Vec2 b(rect.getMaxX(), rect.getMinY());
    const Vec2 c(rect.getMaxX(), rect.getMaxY());
    const Vec2 d(rect.getMinX(), rect.getMaxY());
    strokePolyline({a, b, c, d}, true, colour);
}

void Canvas::fillCircle(const Vec2& centre, float radius, Rgba colour) {
    const int x0 = columnOf(centre.x - radius);
    const int x1 = columnOf(centre.x + radius);
    const int y0 = rowOf(centre.y - radius);
    const int y1 = rowOf(centre.y + radius);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = x + 0.5f + _origin.x - centre.x;
            const float dy = y + 0.5f + _origin.y - centre.y;
            if (dx * dx + dy * dy <= radius * radius)
                blend(x, y, colour);
        }
    }
}

void Canvas::fillPolygon(const std::vector<Vec2>& outline, Rgba colour) {
    if (outline.size() < 3)
        return;
    std::vector<float> crossings;
    for (int y = 0; y < _height; ++y) {
        const float sy = _origin.y + y + 0.5f;
        crossings.clear();
        for (size_t i = 0; i < outline.size(); ++i) {
            const Vec2& a = outline[i];
            const Vec2& b = outline[(i + 1) % outline.size()];
            // Counting an end on the scan line as below it makes a shared vertex count once, and
            // skips level edges, which would divide by zero.
            if ((a.y <= sy) != (b.y <= sy))
                crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Adding half a pixel keeps the columns whose centres lie between the crossings: with
            // origin 0, 2.3 to 5.7 fills columns 2 to 5.
            for (int x = columnOf(crossings[i] + 0.5f); x < columnOf(crossings[i + 1] + 0.5f); ++x)
                blend(x, y, colour);
        }
    }
}

void Canvas::line(const Vec2& from, const Vec2& to, Rgba colour) {
    const float length = from.distance(to);
    // Samples lie at most half a pixel apart, so no gaps appear.
    const int steps = std::max(1, static_cast<int>(std::ceil(length * 2)));
    int lastX = -1;
    int lastY = -1;
    for (int i = 0; i <= steps; ++i) {
        const Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
        const int x = columnOf(p.x);
        const int y = rowOf(p.y);
        // A repeated pixel is skipped, or a translucent colour would build up.
        if (x == lastX && y == lastY)
            continue;
        blend(x, y, colour);
        lastX = x;
        lastY = y;
    }
}

void Canvas::strokePolyline(const std::vector<Vec2>& points, bool closed, Rgba colour) {
    for (size_t i = 0; i + 1 < points.size(); ++i)
        line(points[i], points[i + 1], colour);
    if (closed && points.size() > 2)
        line(points.back(), points.front(), colour);
}

void Canvas::cross(const Vec2& centre, float arm, Rgba colour) {
    line(centre - Vec2(arm, arm), centre + Vec2(arm, arm), colour);
    line(centre - Vec2(arm, -arm), centre + Vec2(arm, -arm), colour);
}

bool Canvas::savePng(const std::string& path) const {
    std::vector<uint8_t> topDown(_pixels.size());
    const size_t row = static_cast<size_t>(_width) * 4;
    // Rows are flipped here: row 0, the lowest, becomes the last one.
    for (int y = 0; y < _height; ++y)
        std::copy_n(&_pixels[static_cast<size_t>(y) * row], row,
                    &topDown[static_cast<size_t>(_height - 1 - y) * row]);
    return engine::Image::savePng(path, topDown.data(), _width, _height, false);
}

}  // namespace solver
