// How the world settles an attempt on a fixture stage: the clear is tested before the failure, and
// whichever comes first is decided once, however many frames its condition keeps holding: one end
// sequence on the world, one end of play.

#include "WorldTestSupport.h"
#include "engine/scene/Menu.h"

using engine::Vec2;

namespace world_test {
namespace {

class EndOfAttemptTest : public WorldTest {
protected:
    // Stage 93 in play with its one bomb set out of the ball's reach: everything rests, and from 3 s
    // after the bomb the failure condition holds on every frame.
    GameWorld* playWithBombSpent() {
        _scene = runStage(93);
        if (!_scene)
            return nullptr;
        startPlay();
        GameWorld* world = worldOf(_scene);
        setBombAt(world, Vec2(160, 60));
        return _scene->getBomb() == 1 ? world : nullptr;
    }
    // Scores the ball at once, as the goal contact does.
    static void scoreBall(GameWorld* world) {
        BallSprite* ball = world->getBalls().at(0);
        ball->setIsGoal(true);
        ball->setPhysicsBody(nullptr);
    }
    // The world's own actions: a narrow stage has no camera follow and no bombs are left, so these
    // are end sequences only.
    static size_t endSequences(const GameWorld* world) { return world->getNumberOfRunningActions(); }

    GameScene* _scene = nullptr;
};

TEST_F(EndOfAttemptTest, AFailureAtRestIsDecidedOnceAndEndsPlayOneSecondLater) {
    GameWorld* world = playWithBombSpent();
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(endSequences(world), 0u);
    const int toDecision = runUntil([&] { return endSequences(world) > 0; }, 400);
    EXPECT_GE(toDecision, 179);
    EXPECT_LE(toDecision, 182);
    ASSERT_NE(_scene->getPauseMenu(), nullptr);
    EXPECT_FALSE(_scene->getPauseMenu()->isEnabled());
    // The condition holds on every frame until play ends; nothing more is scheduled.
    for (int frame = 0; frame < 58; ++frame) {
        SCOPED_TRACE(frame);
        runFrames(1);
        ASSERT_EQ(endSequences(world), 1u);
        ASSERT_FALSE(_scene->getIsGameOver());
    }
    runUntil([&] { return _scene->getIsGameOver(); }, 5);
    EXPECT_TRUE(_scene->getIsGameOver());
    EXPECT_FALSE(_scene->getIsGameClear());
    runFrames(10);
    EXPECT_EQ(endSequences(world), 0u);
}

TEST_F(EndOfAttemptTest, EveryBallInTheGoalClearsEvenWhenTheFailureConditionHoldsToo) {
    GameWorld* world = playWithBombSpent();
    ASSERT_NE(world, nullptr);
    runFrames(10);
    // Bombs spent, more than 3 s since the bomb, everything at rest, and the ball in the goal: all in
    // the same frame.
    world->setBombTimer(5);
    scoreBall(world);
    runFrames(1);
    EXPECT_TRUE(_scene->getIsGameClear());
    EXPECT_EQ(endSequences(world), 1u);
    const int toEnd = runUntil([&] { return _scene->getIsGameOver(); }, 200);
    EXPECT_GE(toEnd, 58);
    EXPECT_LE(toEnd, 61);
    EXPECT_EQ(endSequences(world), 0u);
    EXPECT_TRUE(_scene->getIsGameClear());
    EXPECT_EQ(SoundManager::getInstance()->getPlayingEffects().count("SE_Clear.mp3"), 1u);
    EXPECT_EQ(SoundManager::getInstance()->getPlayingEffects().count("SE_GameOver.mp3"), 0u);
}

TEST_F(EndOfAttemptTest, ABallScoredAfterTheFailureWasDecidedDoesNotTurnItIntoAClear) {
    GameWorld* world = playWithBombSpent();
    ASSERT_NE(world, nullptr);
    runUntil([&] { return endSequences(world) > 0; }, 400);
    ASSERT_EQ(endSequences(world), 1u);
    scoreBall(world);
    runUntil([&] { return _scene->getIsGameOver(); }, 200);
    ASSERT_TRUE(_scene->getIsGameOver());
    EXPECT_FALSE(_scene->getIsGameClear());
    EXPECT_FALSE(_scene->getIsGameClear());
}

}  // namespace
}  // namespace world_test
