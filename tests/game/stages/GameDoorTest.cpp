// The door hosts and tools use, on shipped stages in the launched game: what it reports at each step
// of an attempt, and whether its answer about a spot is the answer a real touch gets.

#include <gtest/gtest.h>

#include <string>

#include "Door/GameDoor.h"
#include "GameHarness.h"
#include "StageMaps.h"

using solver::GameHarness;
using Outcome = GameDoor::Outcome;
using engine::GLView;
using engine::Vec2;

namespace wexolo_test {
namespace {

void tapAt(const Vec2& window) {
    GameDoor::touch(GLView::TouchPhase::Began, window);
    GameHarness::runFrames(GameHarness::kTapFrames);
    GameDoor::touch(GLView::TouchPhase::Ended, window);
    GameHarness::runFrames(1);
}

// Stage `stage` built, run and its tap-to-start passed.
void startPlaying(int stage) {
    ASSERT_TRUE(GameDoor::startStage(stage, true));
    GameHarness::runFrames(1);
    ASSERT_EQ(GameDoor::outcome(), Outcome::Waiting);
    tapAt(Vec2(160, 240));
    ASSERT_EQ(GameDoor::outcome(), Outcome::InPlay);
}

TEST(GameDoorTest, AnAttemptReadsWaitingThenInPlayThenClearedAndTheResultIsNoStage) {
    ASSERT_TRUE(launchGameOnce());
    Vec2 solution;
    std::string error;
    ASSERT_TRUE(readSolution(1, solution, error)) << error;
    startPlaying(1);
    EXPECT_EQ(GameDoor::bombsSet(), 0);
    tapAt(solution);
    EXPECT_EQ(GameDoor::bombsSet(), 1);
    for (int frame = 0; frame < kFrameCap && GameDoor::outcome() == Outcome::InPlay; ++frame)
        GameHarness::runFrames(1);
    EXPECT_EQ(GameDoor::outcome(), Outcome::Cleared);
    // The result step, then its fade: the clear screen is no stage.
    GameHarness::runFrames(3 * 60);
    EXPECT_EQ(GameDoor::outcome(), Outcome::NoStage);
    EXPECT_EQ(GameDoor::bombsSet(), 0);
}

TEST(GameDoorTest, TheFieldHoldsEveryBallAndItsBoundsFollowTheWorldToWindowMapping) {
    ASSERT_TRUE(launchGameOnce());
    startPlaying(3);
    const engine::Rect bounds = GameDoor::worldBounds();
    ASSERT_GT(bounds.size.width, 0);
    EXPECT_EQ(GameDoor::worldToWindow(Vec2::ZERO), bounds.origin);
    const Vec2 step = GameDoor::worldToWindow(Vec2(100, 100)) - bounds.origin;
    EXPECT_FLOAT_EQ(step.x, 100 * GameDoor::worldScale());
    EXPECT_FLOAT_EQ(step.y, 100 * GameDoor::worldScale());
    const auto balls = GameDoor::ballPositions();
    EXPECT_EQ(static_cast<int>(balls.size()), GameDoor::ballCount());
    ASSERT_FALSE(balls.empty());
    for (const Vec2& ball : balls)
        EXPECT_TRUE(bounds.containsPoint(ball)) << ball.x << "," << ball.y;
}

TEST(GameDoorTest, ASpotReportedLegalIsExactlyOneWhereALiftedTouchSetsTheBomb) {
    ASSERT_TRUE(launchGameOnce());
    Vec2 solution;
    std::string error;
    ASSERT_TRUE(readSolution(1, solution, error)) << error;
    struct Case {
        const char* label;
        Vec2 touch;
    };
    const Case cases[] = {
        {"the map's solution", solution},
        {"the window's lower left corner", Vec2(2, 2)},
        {"beside the solution", solution + Vec2(-30, 20)},
        {"the top of the window", Vec2(160, 560)},
        {"the middle", Vec2(160, 240)},
    };
    int legal = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startPlaying(1);
        const bool reported = GameDoor::isBombSpotLegal(c.touch);
        tapAt(c.touch);
        EXPECT_EQ(reported, GameDoor::bombsSet() == 1);
        legal += reported ? 1 : 0;
    }
    // Both answers occur, or the comparison shows nothing.
    EXPECT_GT(legal, 0);
    EXPECT_LT(legal, static_cast<int>(std::size(cases)));
}

TEST(GameDoorTest, AFinishedAttemptReadsAsItsOutcomeAtOnce) {
    ASSERT_TRUE(launchGameOnce());
    for (bool cleared : {true, false}) {
        startPlaying(2);
        GameDoor::finishAttempt(cleared);
        EXPECT_EQ(GameDoor::outcome(), cleared ? Outcome::Cleared : Outcome::Failed);
        // A finished attempt takes no bomb.
        tapAt(Vec2(160, 240));
        EXPECT_EQ(GameDoor::bombsSet(), 0);
        EXPECT_FALSE(GameDoor::isBombSpotLegal(Vec2(160, 240)));
    }
}

}  // namespace
}  // namespace wexolo_test
