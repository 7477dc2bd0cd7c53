// The world's state hash: the same world gives the same value, and a body one unit in the last place
// elsewhere, a little faster, of another kind or in another order gives another.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

using engine::PhysicsBody;
using engine::Vec2;

namespace physics_test {
namespace {

struct Layout {
    float ballX = 100;
    Vec2 push{30, -40};
    bool wallDynamic = false;
    bool wallFirst = false;
};

class StateHashTest : public PhysicsTest {
protected:
    // A ball pushed towards a wall, stepped for half a second.
    uint64_t hashAfterPlay(const Layout& layout) {
        TearDown();
        SetUp();
        PhysicsBody* ball = makeBody(kBall);
        PhysicsBody* wall = makeBody(kWall);
        wall->setDynamic(layout.wallDynamic);
        const auto addBall = [&] { addBodyNode(ball, Vec2(layout.ballX, 100)); };
        const auto addWall = [&] { addBodyNode(wall, Vec2(200, 100)); };
        if (layout.wallFirst) {
            addWall();
            addBall();
        } else {
            addBall();
            addWall();
        }
        ball->applyImpulse(layout.push);
        runFrames(30);
        return _world->stateHash();
    }
};

TEST_F(StateHashTest, TheSameWorldHashesTheSame) {
    const uint64_t first = hashAfterPlay(Layout{});
    EXPECT_EQ(hashAfterPlay(Layout{}), first);
}

TEST_F(StateHashTest, AnyDifferenceInABodyChangesTheHash) {
    const uint64_t reference = hashAfterPlay(Layout{});
    struct Case {
        const char* label;
        std::function<void(Layout&)> change;
    };
    const Case cases[] = {
        {"the ball one float step to the right",
         [](Layout& l) { l.ballX = std::nextafter(l.ballX, 1000.0f); }},
        {"a push one float step stronger", [](Layout& l) { l.push.x = std::nextafter(l.push.x, 1000.0f); }},
        {"the wall a moving body", [](Layout& l) { l.wallDynamic = true; }},
        {"the bodies added the other way round", [](Layout& l) { l.wallFirst = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Layout layout;
        c.change(layout);
        EXPECT_NE(hashAfterPlay(layout), reference);
    }
}

}  // namespace
}  // namespace physics_test
