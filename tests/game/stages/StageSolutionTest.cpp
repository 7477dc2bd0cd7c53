// Every shipped stage is cleared by the one touch its map names as its "solution", played in the real
// game scene as a player plays it: tap to start, the finger down and up two frames later, frames of
// 1/60 s until the world decides, whatever the blast's shake draws. A finger that lands a little off
// still clears it, no other stage's solution does, and the player sees every ball and goal when play
// starts.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "GameHarness.h"
#include "Probes.h"
#include "StageMaps.h"

using solver::AttemptOutcome;
using solver::GameHarness;

namespace wexolo_test {
namespace {

class StageSolutionTest : public testing::TestWithParam<int> {};

TEST_P(StageSolutionTest, TheMapsSolutionClearsTheStage) {
    ASSERT_TRUE(launchGameOnce());
    const int stage = GetParam();
    engine::Vec2 touch;
    std::string error;
    ASSERT_TRUE(readSolution(stage, touch, error)) << error;
    const engine::Size window = GameHarness::windowSize();
    ASSERT_TRUE(touch.x >= 0 && touch.x < window.width && touch.y >= 0 && touch.y < window.height)
        << "the solution " << touch.x << "," << touch.y << " lies outside the window";
    // The solver's draw first; the blast's shake must not decide the outcome either.
    for (unsigned seed : {1u, 2u, 12345u}) {
        GameHarness::setSeed(seed);
        EXPECT_EQ(GameHarness::attempt(stage, touch, kFrameCap), AttemptOutcome::Won)
            << "stage " << stage << " touched at " << touch.x << "," << touch.y << " with seed " << seed;
    }
}

// A fingertip is about 10 units across: of the solution's nudges by 2 and 4 units, at most two may fail.
constexpr int kNudgesThatMayFail = 2;

TEST_P(StageSolutionTest, TheSolutionNudgedAsAFingerMissesStillClears) {
    ASSERT_TRUE(launchGameOnce());
    const int stage = GetParam();
    engine::Vec2 touch;
    std::string error;
    ASSERT_TRUE(readSolution(stage, touch, error)) << error;
    GameHarness::setSeed(1);
    int failures = 0;
    std::ostringstream failed;
    for (const engine::Vec2& nudge : solver::nudgesOf(touch)) {
        if (GameHarness::attempt(stage, nudge, kFrameCap) != AttemptOutcome::Won) {
            ++failures;
            failed << " " << nudge.x << "," << nudge.y;
        }
    }
    EXPECT_LE(failures, kNudgesThatMayFail)
        << "stage " << stage << " around " << touch.x << "," << touch.y << " fails at" << failed.str();
}

// A player who learned another stage's touch must not clear this one with it: each stage asks for a
// touch of its own.
TEST_P(StageSolutionTest, NoOtherStagesSolutionClearsIt) {
    ASSERT_TRUE(launchGameOnce());
    const int stage = GetParam();
    GameHarness::setSeed(1);
    std::ostringstream clearing;
    for (int other = 1; other <= kStageCount; ++other) {
        if (other == stage)
            continue;
        engine::Vec2 touch;
        std::string error;
        ASSERT_TRUE(readSolution(other, touch, error)) << error;
        if (GameHarness::attempt(stage, touch, kFrameCap) == AttemptOutcome::Won)
            clearing << " " << other << " (" << touch.x << "," << touch.y << ")";
    }
    EXPECT_TRUE(clearing.str().empty())
        << "stage " << stage << " is cleared by the solution of" << clearing.str();
}

TEST_P(StageSolutionTest, EveryBallAndGoalIsInViewWhenPlayStarts) {
    ASSERT_TRUE(launchGameOnce());
    ASSERT_TRUE(GameHarness::startStage(GetParam()));
    EXPECT_EQ(GameHarness::countOutOfView(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageSolutionTest, testing::Range(1, kStageCount + 1), stageName);

}  // namespace
}  // namespace wexolo_test
