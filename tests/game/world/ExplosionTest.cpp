// The blast on a bare world: the ring of particles and their flight, the push rings, one push per
// bomb number, shielding walls, and bombs left alone by other blasts.

#include <cmath>

#include "Game/World/BallExplosionSprite.h"
#include "WorldTestSupport.h"

using engine::Node;
using engine::Vec2;

namespace world_test {
namespace {

class ExplosionTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        _radius = frameSize("main_effect_blast_1.png").height * 0.5f;
        _ballHalf = frameSize("main_ball.png").height * 0.5f;
    }
    // A bare world with one ball at `ballAt`.
    BallSprite* worldWithBall(const Vec2& ballAt, const char* map = "empty") {
        _world = buildWorld(map);
        if (!_world)
            return nullptr;
        _constructor.constructBall(ballAt);
        return _world->getBalls().back();
    }
    // Runs frames until the ball moves (or `limit` frames pass); its speed then.
    float speedAfterPush(BallSprite* ball, int limit = 30) {
        runUntil([&] { return !ball->getPhysicsBody()->getVelocity().isZero(); }, limit);
        return ball->getPhysicsBody()->getVelocity().length();
    }

    GameWorld* _world = nullptr;
    float _radius = 0;
    float _ballHalf = 0;
};

TEST_F(ExplosionTest, ThePushFollowsTheRingOfTheBallsNearEdge) {
    struct Case {
        float gap;  // fraction of the blast radius
        float magnitude;
    };
    // The particles are removed as their flight ends, so the last position the physics sees is a
    // frame short of the full radius: gaps up to 0.98 of it are reached.
    const Case cases[] = {{0.10f, 200}, {0.25f, 200}, {0.28f, 180}, {0.36f, 180}, {0.39f, 155},
                          {0.47f, 155}, {0.50f, 130}, {0.59f, 130}, {0.62f, 100}, {0.74f, 100},
                          {0.77f, 50},  {0.91f, 50},  {0.94f, 20},  {0.97f, 20}};
    const Vec2 ballAt(160, 250);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        BallSprite* ball = worldWithBall(ballAt);
        ASSERT_NE(ball, nullptr);
        const Vec2 centre = ballAt - Vec2(0, c.gap * _radius + _ballHalf);
        _world->explosionBomb(centre, 1);
        EXPECT_NEAR(speedAfterPush(ball), c.magnitude, 1e-2);
        // Away from the blast centre.
        EXPECT_GT(ball->getPhysicsBody()->getVelocity().y, 0);
        EXPECT_NEAR(ball->getPhysicsBody()->getVelocity().x, 0, 1e-3);
        EXPECT_TRUE(ball->getIsStartPhysics());
        EXPECT_EQ(ball->getIndexExplosion(), std::vector<int>{1});
    }
}

TEST_F(ExplosionTest, TheScaleOfTheWorldScalesThePush) {
    _world = buildWorld("empty", 1, 0.5f);
    ASSERT_NE(_world, nullptr);
    _constructor.constructBall(Vec2(160, 250));
    BallSprite* ball = _world->getBalls().back();
    _world->explosionBomb(Vec2(160, 250 - 0.5f * _radius - _ballHalf), 1);
    EXPECT_NEAR(speedAfterPush(ball), 130 * 0.5f, 1e-2);
}

TEST_F(ExplosionTest, EachBombNumberPushesABallOnce) {
    const Vec2 ballAt(160, 250);
    BallSprite* ball = worldWithBall(ballAt);
    ASSERT_NE(ball, nullptr);
    const Vec2 centre = ballAt - Vec2(0, 0.4f * _radius + _ballHalf);
    engine::PhysicsBody* body = ball->getPhysicsBody();
    const size_t marksBefore = childrenWithTag(_world, GameWorld::kTagBallMark).size();

    _world->explosionBomb(centre, 1);
    EXPECT_NEAR(speedAfterPush(ball), 155, 1e-2);
    EXPECT_EQ(childrenWithTag(_world, GameWorld::kTagBallMark).size(), marksBefore + 1);
    // The ball is stopped where it was hit: the rest of this blast's particles reach it and push nothing.
    body->setVelocity(Vec2::ZERO);
    runFrames(30);
    EXPECT_TRUE(body->getVelocity().isZero());
    EXPECT_EQ(ball->getIndexExplosion(), std::vector<int>{1});

    struct Blast {
        const char* label;
        int number;
        bool pushes;
        std::vector<int> after;
    };
    const Blast blasts[] = {
        {"the same number again", 1, false, {1}},
        {"another number", 2, true, {1, 2}},
    };
    for (const Blast& b : blasts) {
        SCOPED_TRACE(b.label);
        body->setVelocity(Vec2::ZERO);
        _world->explosionBomb(ball->getPosition() - Vec2(0, 0.4f * _radius + _ballHalf), b.number);
        runFrames(30);
        EXPECT_EQ(!body->getVelocity().isZero(), b.pushes);
        EXPECT_EQ(ball->getIndexExplosion(), b.after);
    }
}

TEST_F(ExplosionTest, ThirtySixInvisibleParticlesFlyToTheBlastEdgeAndVanish) {
    _world = buildWorld("empty");
    ASSERT_NE(_world, nullptr);
    const Vec2 centre(160, 190);
    _world->explosionBomb(centre, 7);
    Node* blast = _world->getChildByTag(GameWorld::kTagBlast);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getPosition(), centre);
    auto particles = childrenWithTag(_world, GameWorld::kTagBlastParticle);
    ASSERT_EQ(particles.size(), 36u);
    for (size_t k = 0; k < particles.size(); ++k) {
        SCOPED_TRACE(k);
        const auto* particle = dynamic_cast<const BallExplosionSprite*>(particles[k]);
        ASSERT_NE(particle, nullptr);
        EXPECT_FALSE(particle->isVisible());
        EXPECT_EQ(particle->getGoalStart(), centre);
        EXPECT_EQ(particle->getIndexExplosion(), 7);
        const engine::PhysicsBody* body = particle->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->getCategoryBitmask(), 0x40u);
        EXPECT_EQ(body->getContactTestBitmask(), 0xD7u);
        EXPECT_EQ(body->getCollisionBitmask(), 0x80u);
        EXPECT_FLOAT_EQ(body->getMass(), 1);
        EXPECT_FALSE(body->isRotationEnabled());
    }
    // After 0.2 s the second leg ends on the ring at 100/133 of the radius, 10 degrees apart from +x.
    runFrames(12);
    particles = childrenWithTag(_world, GameWorld::kTagBlastParticle);
    ASSERT_EQ(particles.size(), 36u);
    for (size_t k = 0; k < particles.size(); ++k) {
        SCOPED_TRACE(k);
        const float angle = static_cast<float>(10 * k) * static_cast<float>(M_PI) / 180;
        const Vec2 expected = centre + Vec2(std::cos(angle), std::sin(angle)) * (_radius * 100 / 133);
        EXPECT_NEAR(particles[k]->getPositionX(), expected.x, 0.05);
        EXPECT_NEAR(particles[k]->getPositionY(), expected.y, 0.05);
    }
    runFrames(12);
    EXPECT_TRUE(childrenWithTag(_world, GameWorld::kTagBlastParticle).empty());
    runFrames(6);
    EXPECT_EQ(_world->getChildByTag(GameWorld::kTagBlast), nullptr);
}

TEST_F(ExplosionTest, WallsStopTheParticlesThatReachThem) {
    struct Case {
        const char* label;
        Vec2 centre;
        size_t leftAfterFlight;
    };
    // The allowed area's wall runs along y = 20 from x = 20 to 300.
    const Case cases[] = {
        {"centre inside the wall: every particle vanishes at once", Vec2(160, 20), 0},
        // 16.5 above the wall's top face: the 15 rays from 200 to 340 degrees reach it within the radius.
        {"centre in the open: the steeper downward rays reach the wall", Vec2(160, 40), 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        _world = buildWorld("areas");
        ASSERT_NE(_world, nullptr);
        _world->explosionBomb(c.centre, 1);
        runFrames(1);
        if (c.leftAfterFlight == 0) {
            EXPECT_TRUE(childrenWithTag(_world, GameWorld::kTagBlastParticle).empty());
            continue;
        }
        runFrames(22);
        const auto left = childrenWithTag(_world, GameWorld::kTagBlastParticle);
        EXPECT_EQ(left.size(), c.leftAfterFlight);
        for (const Node* particle : left)
            EXPECT_GT(particle->getPositionY(), 20);
    }
}

TEST_F(ExplosionTest, AnotherBombIsNeitherSetOffNorMoved) {
    _world = buildWorld("areas");
    ASSERT_NE(_world, nullptr);
    _world->showGuide(Vec2(100, 100));
    _world->placeBomb();
    Node* bomb = _world->getChildByTag(GameWorld::kTagBomb);
    ASSERT_NE(bomb, nullptr);
    const Vec2 at = bomb->getPosition();
    _world->explosionBomb(at + Vec2(0, 30), 2);
    runFrames(30);
    ASSERT_EQ(_world->getChildByTag(GameWorld::kTagBomb), bomb);
    EXPECT_EQ(bomb->getPosition(), at);
    EXPECT_TRUE(bomb->getPhysicsBody()->getVelocity().isZero());
}

}  // namespace
}  // namespace world_test
