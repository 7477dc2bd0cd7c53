#pragma once
// Ear-clipping triangulation of a simple polygon (either winding) into a counter-clockwise triangle
// list. 32-bit float arithmetic throughout; y grows upwards.

#include <vector>

#include "engine/base/Vec2.h"

class Triangulate {
public:
    // Signed area: positive when the corners run counter-clockwise; 0 for an empty contour.
    static float Area(const std::vector<engine::Vec2>& contour);

    // True when P lies inside the counter-clockwise triangle A, B, C or on its boundary.
    static bool InsideTriangle(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Px,
                               float Py);

    // True when the corners at working positions u, v, w of `V` (contour indices, counter-clockwise)
    // form an ear: a convex tip v (cross product at least 1e-10) with none of the other n − 3 remaining
    // corners inside or on the triangle.
    static bool Snip(const std::vector<engine::Vec2>& contour, int u, int v, int w, int n,
                     const std::vector<int>& V);

    // Appends the triangles (three points each, counter-clockwise) to `result`; true when the polygon
    // was cut completely into n − 2 triangles. False with nothing appended for fewer than 3 points;
    // false with the triangles found so far for a polygon that is not simple or is all collinear.
    static bool Process(const std::vector<engine::Vec2>& contour, std::vector<engine::Vec2>& result);
};
