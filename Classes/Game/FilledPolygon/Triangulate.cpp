/*
 * Cuts a polygon into triangles by repeatedly finding an ear and dropping its tip from a list of
 * corner indices. Process runs the loop: Area decides the direction in which the list is filled,
 * and Snip accepts or refuses each candidate with the help of InsideTriangle. The contour itself
 * is never changed, and nothing is kept between calls.
 */
#include "Game/FilledPolygon/Triangulate.h"

using namespace engine;

namespace {

// Below this a candidate tip is reflex, or its three corners (nearly) collinear.
constexpr float kEpsilon = 1e-10f;

}  // namespace

// Sums the cross product of each edge, starting with the closing edge from the last corner to the
// first. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and so has area 1; listed backwards it
// gives −1.
float Triangulate::Area(const std::vector<Vec2>& contour) {
    const int n = static_cast<int>(contour.size());
    float area = 0.0f;
    for (int p = n - 1, q = 0; q < n; p = q++) {
        area += contour[p].x * contour[q].y - contour[q].x * contour[p].y;
    }
    return area * 0.5f;
}

bool Triangulate::InsideTriangle(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Px,
                                 float Py) {
    // Each cross product tells on which side of one edge P lies. All three are non-negative only
    // when P is left of or on every edge, which is why the corners must run counter-clockwise.
    const float aCrossBp = (Cx - Bx) * (Py - By) - (Cy - By) * (Px - Bx);
    const float bCrossCp = (Ax - Cx) * (Py - Cy) - (Ay - Cy) * (Px - Cx);
    const float cCrossAp = (Bx - Ax) * (Py - Ay) - (By - Ay) * (Px - Ax);
    return aCrossBp >= 0.0f && bCrossCp >= 0.0f && cCrossAp >= 0.0f;
}

bool Triangulate::Snip(const std::vector<Vec2>& contour, int u, int v, int w, int n,
                       const std::vector<int>& V) {
    const Vec2& A = contour[V[u]];
    const Vec2& B = contour[V[v]];
    const Vec2& C = contour[V[w]];
    if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < kEpsilon)
        return false;
    for (int p = 0; p < n; ++p) {
        // The tip's corners are skipped by working position, not by coordinates, so another corner
        // at the same place as A, B or C still blocks the ear.
        if (p == u || p == v || p == w)
            continue;
        const Vec2& P = contour[V[p]];
        if (InsideTriangle(A.x, A.y, B.x, B.y, C.x, C.y, P.x, P.y))
            return false;
    }
    return true;
}

bool Triangulate::Process(const std::vector<Vec2>& contour, std::vector<Vec2>& result) {
    const int n = static_cast<int>(contour.size());
    if (n < 3)
        return false;

    // Working list always counter-clockwise, so every ear is cut with a positive turn.
    std::vector<int> V(n);
    const bool counterClockwise = Area(contour) > 0.0f;
    for (int i = 0; i < n; ++i)
        V[i] = counterClockwise ? i : (n - 1) - i;

    int nv = n;
    // Every corner may be refused twice in a row before the polygon counts as not simple.
    int budget = 2 * nv;
    // Starting at the last position makes the first candidate (nv − 1, 0, 1), with corner 0 as the
    // tip.
    for (int v = nv - 1; nv > 2;) {
        if (budget <= 0)
            return false;
        --budget;

        // After a cut, v holds the position the old w moved into, or equals nv if the last entry
        // was removed, hence the wrap.
        int u = v;
        if (u >= nv)
            u = 0;
        v = u + 1;
        if (v >= nv)
            v = 0;
        int w = v + 1;
        if (w >= nv)
            w = 0;

        if (Snip(contour, u, v, w, nv, V)) {
            result.push_back(contour[V[u]]);
            result.push_back(contour[V[v]]);
            result.push_back(contour[V[w]]);
            V.erase(V.begin() + v);
            --nv;
            // A cut may turn refused corners into ears, so the count starts afresh. A square
            // begins with 8 tries and has 6 after its first cut.
            budget = 2 * nv;
        }
    }
    return true;
}
