// The title's flying ball: its three flight points, a flight every 1.8 seconds in either direction,
// and its trail of marks that fade together just after the ball has left the screen.

#include <algorithm>
#include <cmath>
#include <vector>

#include "MenuScreenTestSupport.h"
#include "Screens/TitleLayer.h"
#include "engine/scene/Sprite.h"

namespace menu_screen_test {
namespace {

using engine::Vec2;

class TitleBallTest : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        openScreen({"450x800", 450, 800, false});
        _title = TitleLayer::scene();
        show(_title);
    }
    // The ball, the first child with tag 3; the rest with tag 3 are trail marks.
    engine::Node* ball() const { return _title->getChildByTag(TitleLayer::kTagBall); }
    int marks() const { return childrenTagged(_title, TitleLayer::kTagBall) - 1; }
    engine::Size ballSize() const { return ball()->getBoundingBox().size; }
    Vec2 topPoint() const {
        const engine::Rect foreground = _title->getChildByTag(TitleLayer::kTagForeground)->getBoundingBox();
        return Vec2(winSize().width * 0.5f, foreground.getMaxY() + ballSize().height / 2);
    }

    TitleLayer* _title = nullptr;
};

TEST_F(TitleBallTest, EachFlightRisesToTheTopPointAndLeavesOnTheOtherSide) {
    const float w = winSize().width;
    const float h = winSize().height;
    const float halfWidth = ballSize().width / 2;
    int leftToRight = 0;
    int rightToLeft = 0;
    for (int flight = 0; flight < 12; ++flight) {
        // Frame 0 of a flight ran the builder; the ball waits at its start point for 0.5 s.
        runSeconds(0.25f);
        const Vec2 start = ball()->getPosition();
        const bool fromLeft = start.x < 0;
        (fromLeft ? leftToRight : rightToLeft) += 1;
        EXPECT_NEAR(std::fabs(start.x - w * 0.5f), w * 0.5f + halfWidth, 0.01f);
        // Between 55 % and 100 % of the screen height, in steps of 5 %.
        const float share = (start.y + ballSize().height / 2) / h;
        EXPECT_GE(share, 0.55f - 1e-4f);
        EXPECT_LE(share, 1.0f + 1e-4f);
        EXPECT_NEAR(std::round(share * 20), share * 20, 1e-3f);

        runSeconds(0.65f);  // 0.9 s: the top point, give or take one frame of the 0.4-s rise
        const float frameOfRise = start.distance(topPoint()) / 24;
        EXPECT_LE(ball()->getPosition().distance(topPoint()), frameOfRise * 1.01f);
        runSeconds(0.45f);  // 1.35 s: off the other side, back at the flight's height
        EXPECT_NEAR(ball()->getPositionX(), fromLeft ? w + halfWidth : -halfWidth, 0.05f);
        EXPECT_NEAR(ball()->getPositionY(), start.y, 0.05f);
        runSeconds(0.45f);
    }
    // A fair coin over 12 flights: both directions seen (fails by chance once in 2048 runs).
    EXPECT_GT(leftToRight, 0);
    EXPECT_GT(rightToLeft, 0);
}

TEST_F(TitleBallTest, TheTrailMarksEveryTwentyFiveUnitsAndFadesAllAtOnce) {
    runSeconds(0.25f);
    const Vec2 start = ball()->getPosition();
    // Counted on the left-hand rise, whichever way the ball flies.
    const Vec2 leftStart(-ballSize().width / 2, start.y);
    const int steps = static_cast<int>(leftStart.distance(topPoint()) / 25);
    ASSERT_GT(steps, 1);
    EXPECT_EQ(marks(), 0);
    runSeconds(1.5f);  // 1.75 s: the whole trail is down, nothing has faded yet
    EXPECT_EQ(marks(), 2 * steps);
    for (const engine::Node* child : _title->getChildren()) {
        if (child->getTag() == TitleLayer::kTagBall && child != ball()) {
            EXPECT_EQ(child->getOpacity(), 255);
            EXPECT_EQ(child->getLocalZOrder(), TitleLayer::kTagBall);
        }
    }
    runSeconds(0.5f);  // 2.25 s: every mark has faded and gone; the next flight has drawn none yet
    EXPECT_EQ(marks(), 0);
}

TEST_F(TitleBallTest, AMarkWaitsThenFadesInAQuarterSecondAndRemovesItself) {
    const std::vector<engine::Node*> before = _title->getChildren();
    _title->createBallMark(Vec2(40, 50), 0.5f);
    engine::Node* mark = nullptr;
    for (engine::Node* child : _title->getChildren()) {
        if (std::find(before.begin(), before.end(), child) == before.end())
            mark = child;
    }
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getTag(), TitleLayer::kTagBall);
    mark->retain();
    EXPECT_EQ(mark->getPosition(), Vec2(40, 50));
    runSeconds(0.45f);
    EXPECT_EQ(mark->getOpacity(), 255);
    EXPECT_EQ(mark->getParent(), _title);
    runSeconds(0.2f);
    EXPECT_GT(mark->getOpacity(), 0);
    EXPECT_LT(mark->getOpacity(), 255);
    runSeconds(0.15f);
    EXPECT_EQ(mark->getParent(), nullptr);
    mark->release();
}

}  // namespace
}  // namespace menu_screen_test
