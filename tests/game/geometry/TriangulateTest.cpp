// Ear clipping: signed area, the boundary-inclusive point test, ear order, orientation of the output,
// and the failures (too few points, collinear, not simple, repeated corners).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/FilledPolygon/Triangulate.h"

using engine::Vec2;
using Contour = std::vector<Vec2>;

namespace {

float triangleArea(const Vec2& a, const Vec2& b, const Vec2& c) {
    return 0.5f * (b - a).cross(c - a);
}

bool hasPoint(const Contour& contour, const Vec2& p) {
    for (const Vec2& q : contour) {
        if (q == p)
            return true;
    }
    return false;
}

void expectSame(const Contour& got, const Contour& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]) << "point " << i << " is (" << got[i].x << ", " << got[i].y << ")";
    }
}

TEST(TriangulateArea, SignFollowsWinding) {
    struct Case {
        const char* label;
        Contour contour;
        float expected;
    };
    const Case cases[] = {
        {"unit square counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"unit square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1},
        {"concave L counter-clockwise", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"offset triangle", {{10, 10}, {14, 10}, {10, 13}}, 6},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, 0},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FLOAT_EQ(Triangulate::Area(c.contour), c.expected);
    }
}

TEST(TriangulateInsideTriangle, BoundaryCountsAsInside) {
    // Counter-clockwise triangle (0, 0), (4, 0), (0, 4).
    struct Case {
        const char* label;
        Vec2 p;
        bool inside;
    };
    const Case cases[] = {
        {"interior", {1, 1}, true},
        {"on an edge", {2, 0}, true},
        {"on the hypotenuse", {2, 2}, true},
        {"on a corner", {4, 0}, true},
        {"outside past hypotenuse", {2.5f, 2}, false},
        {"below", {1, -0.5f}, false},
        {"left", {-0.5f, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Triangulate::InsideTriangle(0, 0, 4, 0, 0, 4, c.p.x, c.p.y), c.inside);
    }
    // Taken clockwise, only points on the boundary pass all three tests.
    EXPECT_FALSE(Triangulate::InsideTriangle(0, 0, 0, 4, 4, 0, 1, 1));
}

TEST(TriangulateSnip, RefusesReflexCollinearAndOccupiedEars) {
    const std::vector<int> order{0, 1, 2, 3, 4, 5};
    // Concave L, counter-clockwise: corner 3 (1, 1) is reflex.
    const Contour l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    EXPECT_TRUE(Triangulate::Snip(l, 0, 1, 2, 6, order));
    EXPECT_FALSE(Triangulate::Snip(l, 2, 3, 4, 6, order)) << "reflex tip";
    // Convex tip at (0, 0) whose triangle (0, 2), (0, 0), (2, 0) holds the reflex corner (1, 1) on its edge.
    EXPECT_FALSE(Triangulate::Snip(l, 5, 0, 1, 6, order)) << "corner on the ear's edge";

    const Contour line{{0, 0}, {1, 0}, {2, 0}};
    EXPECT_FALSE(Triangulate::Snip(line, 0, 1, 2, 3, {0, 1, 2})) << "collinear";
}

TEST(TriangulateProcess, CutsSimplePolygonsIntoCounterClockwiseTriangles) {
    struct Case {
        const char* label;
        Contour contour;
    };
    const Case cases[] = {
        {"square counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"triangle", {{0, 0}, {3, 0}, {0, 3}}},
        {"concave L counter-clockwise", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"concave L clockwise", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}},
        {"comb",
         {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"square with a collinear corner", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"convex octagon", {{2, 0}, {4, 0}, {6, 2}, {6, 4}, {4, 6}, {2, 6}, {0, 4}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Contour result;
        ASSERT_TRUE(Triangulate::Process(c.contour, result));
        ASSERT_EQ(result.size(), 3 * (c.contour.size() - 2));
        float total = 0;
        for (size_t t = 0; t < result.size(); t += 3) {
            SCOPED_TRACE("triangle " + std::to_string(t / 3));
            const float area = triangleArea(result[t], result[t + 1], result[t + 2]);
            EXPECT_GT(area, 0.0f) << "not counter-clockwise";
            total += area;
            for (size_t k = 0; k < 3; ++k)
                EXPECT_TRUE(hasPoint(c.contour, result[t + k]));
        }
        // Triangles that overlap or leave gaps would not add up to the polygon's area.
        EXPECT_FLOAT_EQ(total, std::fabs(Triangulate::Area(c.contour)));
    }
}

TEST(TriangulateProcess, FirstEarHasItsTipAtTheFirstCounterClockwisePosition) {
    struct Case {
        const char* label;
        Contour contour;
        Contour expected;
    };
    const Case cases[] = {
        // Tip at position 0; the next ear starts from the corner after the cut tip.
        {"square counter-clockwise",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         {{0, 1}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}},
        // Working order is reversed: (1, 0), (1, 1), (0, 1), (0, 0).
        {"square clockwise",
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}},
        {"triangle counter-clockwise", {{0, 0}, {3, 0}, {0, 3}}, {{0, 3}, {0, 0}, {3, 0}}},
        {"triangle clockwise", {{0, 0}, {0, 3}, {3, 0}}, {{0, 0}, {3, 0}, {0, 3}}},
        // Tip (0, 0) is refused (the reflex corner (1, 1) is on the ear's edge), so the tip moves on to
        // (2, 0). After that cut the try starts at (2, 1): tip (1, 1) is reflex, tip (1, 2) is cut. Then
        // (0, 2), (0, 0), (2, 1) holds (1, 1) and is refused, and the last two ears follow.
        {"concave L, refused and cut ears",
         {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
         {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 1}, {1, 1}, {1, 1}, {0, 2}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Contour result;
        ASSERT_TRUE(Triangulate::Process(c.contour, result));
        expectSame(result, c.expected);
    }
}

TEST(TriangulateProcess, CollinearCornerIsNeverAnEarTip) {
    const Contour contour{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
    Contour result;
    ASSERT_TRUE(Triangulate::Process(contour, result));
    ASSERT_EQ(result.size(), 9u);
    for (size_t t = 0; t < result.size(); t += 3)
        EXPECT_NE(result[t + 1], Vec2(1, 0)) << "triangle " << t / 3;
}

TEST(TriangulateProcess, FailuresKeepWhatWasCut) {
    struct Case {
        const char* label;
        Contour contour;
        Contour expected;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"two points", {{0, 0}, {1, 1}}, {}},
        {"three collinear points", {{0, 0}, {1, 0}, {2, 0}}, {}},
        {"all collinear with a fold", {{0, 0}, {2, 0}, {1, 0}, {3, 0}}, {}},
        // A repeated corner lies on every ear that touches it, and here every ear does.
        {"corner repeated apart", {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}, {}},
        // Area 0, so the working order is reversed; one ear is cut, then the clockwise rest has no convex
        // tip.
        {"bow tie", {{0, 0}, {2, 0}, {0, 2}, {2, 2}}, {{0, 0}, {2, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Vec2 marker(-7, -7);
        Contour result{marker};
        EXPECT_FALSE(Triangulate::Process(c.contour, result));
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(result.front(), marker) << "earlier contents must stay";
        expectSame(Contour(result.begin() + 1, result.end()), c.expected);
    }
}

}  // namespace
