// Contact handling on a bare world: scoring only once set in motion, the loss on an NG wall unless in
// the goal, wall bounces (audible once set in motion, flags cleared on separation), balls setting each
// other in motion.

#include "WorldTestSupport.h"

using engine::Node;
using engine::Vec2;

namespace world_test {
namespace {

class ContactTest : public WorldTest {
protected:
    BallSprite* ballIn(const char* map, const Vec2& at, const Vec2& velocity, bool inMotion) {
        _world = buildWorld(map);
        if (!_world)
            return nullptr;
        _constructor.constructBall(at);
        BallSprite* ball = _world->getBalls().back();
        ball->getPhysicsBody()->setVelocity(velocity);
        ball->setIsStartPhysics(inMotion);
        return ball;
    }
    static bool played(const char* effect) {
        return SoundManager::getInstance()->getPlayingEffects().count(effect) > 0;
    }

    GameWorld* _world = nullptr;
};

TEST_F(ContactTest, OnlyABallSetInMotionScoresInTheGoal) {
    for (const bool inMotion : {false, true}) {
        SCOPED_TRACE(inMotion);
        // Above the 100 x 30 goal sensor centred on (60, 25), falling onto it.
        BallSprite* ball = ballIn("goals", Vec2(60, 70), Vec2(0, -100), inMotion);
        ASSERT_NE(ball, nullptr);
        runUntil([&] { return ball->getIsGoal(); }, 40);
        EXPECT_EQ(ball->getIsGoal(), inMotion);
        EXPECT_EQ(ball->getPhysicsBody() == nullptr, inMotion);
        if (!inMotion) {
            // It bumps against the goal's box and stays outside it.
            EXPECT_GT(ball->getPositionY(), 40 + 8.5f);
            EXPECT_FALSE(played("SE_Goal.mp3"));
            continue;
        }
        // It glides to the goal's centre in 0.5 s, then fades and shrinks while the goal effect plays.
        runFrames(30);
        EXPECT_NEAR(ball->getPositionX(), 60, 1e-3);
        EXPECT_NEAR(ball->getPositionY(), 25, 1e-3);
        runFrames(2);
        EXPECT_NE(_world->getChildByTag(GameWorld::kTagGoalParticle), nullptr);
        EXPECT_TRUE(played("SE_Goal.mp3"));
        runFrames(30);
        EXPECT_EQ(ball->getOpacity(), 0);
        EXPECT_NEAR(ball->getScale(), 0.1f, 1e-4);
    }
}

TEST_F(ContactTest, AnNGWallTakesTheBallUnlessItIsInTheGoal) {
    for (const bool inGoal : {false, true}) {
        SCOPED_TRACE(inGoal);
        // Falling onto the top wall (y = 200) of the NG square 100-200.
        BallSprite* ball = ballIn("ng_square", Vec2(150, 230), Vec2(0, -100), true);
        ASSERT_NE(ball, nullptr);
        ball->setIsGoal(inGoal);
        runFrames(15);
        EXPECT_EQ(ball->getPhysicsBody() == nullptr, !inGoal);
        EXPECT_EQ(ball->isVisible(), inGoal);
        // The ball stays listed; the loss effect shares its tag and removes itself after 0.4 s.
        EXPECT_EQ(_world->getBalls().size(), 1u);
        EXPECT_EQ(childrenWithTag(_world, GameWorld::kTagBall).size(), inGoal ? 1u : 2u);
        runFrames(25);
        EXPECT_EQ(childrenWithTag(_world, GameWorld::kTagBall).size(), 1u);
    }
}

TEST_F(ContactTest, AWallBouncesTheBallAndSoundsOnlyOnceItIsInMotion) {
    for (const bool inMotion : {false, true}) {
        SCOPED_TRACE(inMotion);
        // Inside the closed square 100-200, rolling into its right wall.
        BallSprite* ball = ballIn("closed_square", Vec2(180, 150), Vec2(100, 0), inMotion);
        ASSERT_NE(ball, nullptr);
        const size_t marks = childrenWithTag(_world, GameWorld::kTagBallMark).size();
        runUntil([&] { return ball->getIsContactBegin(); }, 30);
        EXPECT_TRUE(ball->getIsContactBegin());
        EXPECT_EQ(childrenWithTag(_world, GameWorld::kTagBallMark).size(), marks + 1);
        EXPECT_EQ(played("SE_Bound.mp3"), inMotion);
        runFrames(10);
        EXPECT_NEAR(ball->getPhysicsBody()->getVelocity().x, -100, 1.0);
        EXPECT_FALSE(ball->getIsContactBegin());
        EXPECT_FALSE(ball->getIsContactPre());
        SoundManager::destroyInstance();
    }
}

TEST_F(ContactTest, AMovingBallSetsTheBallItHitsInMotion) {
    for (const bool inMotion : {false, true}) {
        SCOPED_TRACE(inMotion);
        _world = buildWorld("two_balls");
        ASSERT_NE(_world, nullptr);
        BallSprite* moving = _world->getBalls()[0];
        BallSprite* resting = _world->getBalls()[1];
        moving->setIsStartPhysics(inMotion);
        moving->getPhysicsBody()->setVelocity(Vec2(200, 0));
        runUntil([&] { return !resting->getPhysicsBody()->getVelocity().isZero(); }, 60);
        EXPECT_FALSE(resting->getPhysicsBody()->getVelocity().isZero());
        EXPECT_EQ(resting->getIsStartPhysics(), inMotion);
        EXPECT_EQ(moving->getIsStartPhysics(), inMotion);
        EXPECT_EQ(childrenWithTag(_world, GameWorld::kTagBallMark).size(), 2u);
    }
}

}  // namespace
}  // namespace world_test
