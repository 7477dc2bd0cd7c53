// Hit tests of the polygon area node: the even-odd rule with its half-open edges and the float
// rebuilding of the point, which together decide every boundary answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/World/PolygonNode.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/app/Director.h"

using engine::Color4F;
using engine::Vec2;
using Contour = std::vector<Vec2>;

namespace {

// Checks which points a polygon node counts as inside, by running tables of points through
// containsPoint and by testing the underlying edge check, crossedLine, alone. A ray runs from the
// point towards larger x, and an odd number of crossed edges means inside. The shared square and
// its table are reused with a closing point and with reversed winding, which must not alter an
// answer. Further tests cover a concave outline, the node's transform and outlines too small to
// enclose anything.
const Color4F kFill(1, 0, 0, 0.5f);
const Color4F kBorder(0, 0, 1, 0.5f);
// Counterclockwise and without a closing point; the edge from the last corner back to the first is
// implied.
const Contour kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

class PolygonNodeTest : public testing::Test {
protected:
    void TearDown() override {
        // The pool owns the created nodes, so they go before the director ends.
        engine::AutoreleasePool::current().clear();
        engine::Director::getInstance()->end();
    }
};

struct HitCase {
    const char* label;
    // Given in the space of the node's parent, so a moved node expects moved points.
    Vec2 point;
    bool inside;
};

void expectHits(const PolygonNode& node, const std::vector<HitCase>& cases) {
    for (const HitCase& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " (" + std::to_string(c.point.x) + ", " +
                     std::to_string(c.point.y) + ")");
        EXPECT_EQ(node.containsPoint(c.point), c.inside);
    }
}

// At (5, 0) the right edge counts, as its lower end is included: one crossing, inside. At (5, 10)
// its upper end is excluded: none, outside. At (0, 5) the rebuilt point falls just left of the
// left edge, so both vertical edges are crossed and the even count means outside.
const std::vector<HitCase> kSquareCases = {
    {"centre", {5, 5}, true},
    {"interior", {3, 4}, true},
    {"right of it", {15, 5}, false},
    {"left of it", {-1, 5}, false},
    {"above", {5, 11}, false},
    {"below", {5, -1}, false},
    {"lower edge", {5, 0}, true},
    {"lower edge near the left", {2, 0}, true},
    {"upper edge", {5, 10}, false},
    {"right edge", {10, 5}, false},
    {"lower right corner", {10, 0}, false},
    {"lower left corner, rebuilt exactly", {0, 0}, true},
    {"upper right corner", {10, 10}, false},
    {"upper left corner", {0, 10}, false},
    {"left edge, rebuilt just left of it", {0, 5}, false},
    {"just inside the left edge", {0.01f, 5}, true},
};

TEST_F(PolygonNodeTest, SquareBoundaryAnswers) {
    PolygonNode* node = PolygonNode::create(kSquare, kFill, kBorder);
    ASSERT_NE(node, nullptr);
    expectHits(*node, kSquareCases);
}

TEST_F(PolygonNodeTest, ClosingPointEqualToTheFirstChangesNothing) {
    Contour closed = kSquare;
    // The extra edge runs from (0, 0) to itself. Having no height, it is never crossed and leaves
    // the count as it was.
    closed.push_back(kSquare.front());
    PolygonNode* node = PolygonNode::create(closed, kFill, kBorder);
    ASSERT_NE(node, nullptr);
    expectHits(*node, kSquareCases);
}

TEST_F(PolygonNodeTest, WindingDoesNotMatter) {
    // The same corners in reverse order. Crossings are counted without regard to an edge's
    // direction.
    PolygonNode* node = PolygonNode::create({{0, 10}, {10, 10}, {10, 0}, {0, 0}}, kFill, kBorder);
    ASSERT_NE(node, nullptr);
    expectHits(*node, kSquareCases);
}

TEST_F(PolygonNodeTest, ConcaveOutline) {
    // An L: the notch (1..2, 1..2) is outside.
    PolygonNode* node =
        PolygonNode::create({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, kFill, kBorder);
    ASSERT_NE(node, nullptr);
    // From (5, 10) the ray meets the corner (10, 10), where the edge up to (10, 20) counts by its
    // lower end. The edge at x = 20 ends at y = 10 and does not, so one crossing remains. From
    // (15, 15) no edge lies to the right.
    expectHits(*node, {{"lower arm", {15, 5}, true},
                       {"upper arm", {5, 15}, true},
                       {"notch", {15, 15}, false},
                       {"ray past the reflex corner", {5, 10}, true},
                       {"beyond the arms", {25, 5}, false}});
}

TEST_F(PolygonNodeTest, PositionAndRotationAreUndone) {
    PolygonNode* node = PolygonNode::create(kSquare, kFill, kBorder);
    ASSERT_NE(node, nullptr);
    node->setPosition(100, 0);
    node->setRotation(90);  // a quarter turn clockwise: local (5, 5) is at (105, -5)
    // Undoing the transform takes (109, -9) to local (9, 9), (105, 5) to (-5, 5) and (111, -5) to
    // (5, 11).
    expectHits(*node, {{"rotated interior", {105, -5}, true},
                       {"unrotated interior", {105, 5}, false},
                       {"rotated, near the far corner", {109, -9}, true},
                       {"rotated, past it", {111, -5}, false}});

    // Changing the same node shows that the answer follows its current rotation, not the one of an
    // earlier query.
    node->setRotation(0);
    expectHits(*node, {{"moved interior", {105, 5}, true}, {"old place", {5, 5}, false}});
}

TEST_F(PolygonNodeTest, ScaleAndAnchorPlayNoPart) {
    PolygonNode* node = PolygonNode::create(kSquare, kFill, kBorder);
    ASSERT_NE(node, nullptr);
    // Gives the anchor something to act on: half of a 10 x 10 size would be an offset of 5.
    node->setContentSize(engine::Size(10, 10));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setScale(3);
    // Were the scale undone, (20, 20) would land near (6.7, 6.7) and count as inside.
    expectHits(*node,
               {{"inside the unscaled outline", {9, 9}, true}, {"inside only when scaled", {20, 20}, false}});
}

TEST_F(PolygonNodeTest, CreationAndColours) {
    EXPECT_EQ(PolygonNode::create({}, kFill, kBorder), nullptr);

    PolygonNode* node = PolygonNode::create(kSquare, kFill, kBorder);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getFillColor(), kFill);
    EXPECT_EQ(node->getBorderColor(), kBorder);
    EXPECT_EQ(node->getPoints(), kSquare);

    // Only an empty outline is refused. Two points form one segment walked there and back, so the
    // ray from (-5, 5) crosses it twice and the point stays outside.
    for (const Contour& few : {Contour{{0, 0}}, Contour{{0, 0}, {10, 10}}}) {
        SCOPED_TRACE(std::to_string(few.size()) + " points");
        PolygonNode* degenerate = PolygonNode::create(few, kFill, kBorder);
        ASSERT_NE(degenerate, nullptr);
        expectHits(*degenerate,
                   {{"on it", {0, 0}, false}, {"beside it", {5, 4}, false}, {"far", {-5, 5}, false}});
    }
}

TEST(PolygonNodeCrossedLine, HalfOpenStraddleAndStrictlyRight) {
    struct Case {
        const char* label;
        Vec2 a, b, p;
        bool crossed;
    };
    // An edge counts if p.y lies from its lower end up to, but not including, its upper end, and
    // the edge at that height is strictly right of p. The slope from (0, 0) to (10, 10) is at x =
    // 5 when y = 5, so p.x = 2 crosses and 8 does not. A horizontal edge spans no height at all.
    const Case cases[] = {
        {"vertical edge to the right", {10, 0}, {10, 10}, {5, 5}, true},
        {"same edge reversed", {10, 10}, {10, 0}, {5, 5}, true},
        {"vertical edge through p", {10, 0}, {10, 10}, {10, 5}, false},
        {"vertical edge to the left", {0, 0}, {0, 10}, {5, 5}, false},
        {"lower end included", {10, 0}, {10, 10}, {5, 0}, true},
        {"upper end excluded", {10, 0}, {10, 10}, {5, 10}, false},
        {"horizontal edge", {0, 5}, {10, 5}, {-5, 5}, false},
        {"sloped edge right of p", {0, 0}, {10, 10}, {2, 5}, true},
        {"sloped edge left of p", {0, 0}, {10, 10}, {8, 5}, false},
        {"negative slope", {10, 0}, {0, 10}, {2, 5}, true},
        {"above the edge", {10, 0}, {10, 10}, {5, 11}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PolygonNode::crossedLine(c.a, c.b, c.p), c.crossed);
    }
}

}  // namespace
