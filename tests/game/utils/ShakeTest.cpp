// Shake: the target jumps around the origin within the strengths while it runs and returns to its
// place when the shake ends or is stopped.

#include <cmath>

#include "Utils/Shake.h"
#include "UtilsFixture.h"
#include "engine/scene/Node.h"

namespace utils_test {
namespace {

class ShakeTest : public DirectorTest {
protected:
    engine::Node* addNodeAt(float x, float y) {
        if (!_scene)
            _scene = runEmptyScene();
        engine::Node* node = engine::Node::create();
        node->setPosition(x, y);
        _scene->addChild(node);
        return node;
    }

    engine::Scene* _scene = nullptr;
};

TEST_F(ShakeTest, StaysWithinStrengthOfTheOriginThenReturns) {
    struct Case {
        const char* label;
        Shake* (*make)();
        float strengthX, strengthY;
    };
    const Case cases[] = {
        {"one strength", [] { return Shake::create(0.5f, 10.0f); }, 10, 10},
        {"two strengths", [] { return Shake::create(0.5f, 4.0f, 20.0f); }, 4, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Node* node = addNodeAt(100, 50);
        Shake* shake = c.make();
        ASSERT_NE(shake, nullptr);
        node->runAction(shake);
        float largestX = 0, largestY = 0;
        // 0.5 s is 30 frames; the position is checked while the shake runs.
        for (int frame = 0; frame < 29; ++frame) {
            runFrames(1);
            ASSERT_EQ(node->getNumberOfRunningActions(), 1u) << frame;
            ASSERT_LE(std::fabs(node->getPositionX()), c.strengthX) << frame;
            ASSERT_LE(std::fabs(node->getPositionY()), c.strengthY) << frame;
            largestX = std::fmax(largestX, std::fabs(node->getPositionX()));
            largestY = std::fmax(largestY, std::fabs(node->getPositionY()));
        }
        // Random points, not a still node: some step lands well away from the origin.
        EXPECT_GT(largestX, c.strengthX * 0.3f);
        EXPECT_GT(largestY, c.strengthY * 0.3f);
        runFrames(2);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPosition(), engine::Vec2(100, 50));
    }
}

TEST_F(ShakeTest, StoppingEarlyPutsTheTargetBack) {
    engine::Node* node = addNodeAt(100, 50);
    Shake* shake = Shake::create(2.0f, 10.0f);
    node->runAction(shake);
    runFrames(5);
    EXPECT_NE(node->getPosition(), engine::Vec2(100, 50));
    node->stopAction(shake);
    EXPECT_EQ(node->getPosition(), engine::Vec2(100, 50));
}

TEST_F(ShakeTest, CopyKeepsDurationAndStrengthsAndThereIsNoReverse) {
    Shake* shake = Shake::create(0.25f, 3.0f, 7.0f);
    Shake* copy = shake->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shake);
    EXPECT_EQ(copy->getDuration(), 0.25f);
    EXPECT_EQ(shake->reverse(), nullptr);

    // The copy shakes with the original strengths: within (3, 7) and beyond 3 vertically at times.
    engine::Node* node = addNodeAt(-40, 8);
    node->runAction(copy);
    float largestY = 0;
    for (int frame = 0; frame < 14; ++frame) {
        runFrames(1);
        ASSERT_LE(std::fabs(node->getPositionX()), 3.0f);
        ASSERT_LE(std::fabs(node->getPositionY()), 7.0f);
        largestY = std::fmax(largestY, std::fabs(node->getPositionY()));
    }
    EXPECT_GT(largestY, 3.0f);
    runFrames(2);
    EXPECT_EQ(node->getPosition(), engine::Vec2(-40, 8));
}

TEST_F(ShakeTest, NegativeDurationIsRefused) {
    EXPECT_EQ(Shake::create(-1.0f, 5.0f), nullptr);
}

}  // namespace
}  // namespace utils_test
