// The ball's own frame step: trail marks every 10 units along its latest direction, damping, the stop
// below 1 unit per second, and nothing for a ball without a body; the camera target and mark sprites.

#include "Game/World/BallExplosionSprite.h"
#include "Game/World/PlayerSprite.h"
#include "WorldTestSupport.h"

using engine::Node;
using engine::Vec2;

namespace world_test {
namespace {

// Steps a ball by hand and compares its trail, velocity and bookkeeping with worked values. ballAt
// builds a new empty world and asks the constructor for a ball; a test then sets position or
// velocity, calls update itself and reads the marks back as tagged children of that world. No
// physics step is run in between, so a change comes from the ball's own code. The pool test adds
// the memory side, since marks of successive worlds draw on one shared block pool.
class BallSpriteTest : public WorldTest {
protected:
    BallSprite* ballAt(const Vec2& position) {
        _world = buildWorld("empty");
        if (!_world)
            return nullptr;
        _constructor.constructBall(position);
        return _world->getBalls().back();
    }
    // Reads the latest world built by ballAt, so a call to that must come first. The marks are
    // compared in child order, which has to be the order in which they were laid.
    std::vector<Vec2> marks() const {
        std::vector<Vec2> at;
        for (const Node* mark : childrenWithTag(_world, GameWorld::kTagBallMark))
            at.push_back(mark->getPosition());
        return at;
    }

    GameWorld* _world = nullptr;
};

void expectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    // Ends this helper before the loop could index past the shorter list; the calling test goes
    // on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4);
    }
}

TEST_F(BallSpriteTest, TrailMarksFallEveryTenUnitsAlongTheLatestDirection) {
    struct Case {
        const char* label;
        std::vector<Vec2> moves;  // one frame step after each
        std::vector<Vec2> marks;  // relative to the start
        float runDistance;
    };
    // A mark falls 10 units from the previous mark along the latest move, which need not lie on
    // the path: 6 right then 6 up makes 12, so the mark is at (0, 10), not (6, 4), and 2 units
    // carry over. Reaching 10 exactly counts and leaves 0. A long step lays several: 25 gives two
    // marks and a rest of 5.
    const Case cases[] = {
        {"25 in one frame", {Vec2(25, 0)}, {Vec2(10, 0), Vec2(20, 0)}, 5},
        {"diagonal 25", {Vec2(15, 20)}, {Vec2(6, 8), Vec2(12, 16)}, 5},
        {"short of 10", {Vec2(9, 0)}, {}, 9},
        {"6 then 6 upwards", {Vec2(6, 0), Vec2(0, 6)}, {Vec2(0, 10)}, 2},
        {"exactly 10", {Vec2(0, -10)}, {Vec2(0, -10)}, 0},
    };
    const Vec2 start(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BallSprite* ball = ballAt(start);
        ASSERT_NE(ball, nullptr);
        Vec2 at = start;
        for (const Vec2& move : c.moves) {
            at += move;
            ball->setPosition(at);
            ball->update(kFrame);
            EXPECT_EQ(ball->getposPre(), at);
        }
        std::vector<Vec2> expected;
        for (const Vec2& mark : c.marks)
            expected.push_back(start + mark);
        expectPoints(marks(), expected);
        EXPECT_NEAR(ball->getRunDistance(), c.runDistance, 1e-4);
    }
}

TEST_F(BallSpriteTest, VelocityIsDampedAndStopsDeadBelowOneUnitPerSecond) {
    struct Case {
        const char* label;
        Vec2 velocity;
        float dt;
        Vec2 after;
    };
    // Speed is multiplied by 1 - dt * 0.425, so -80 over half a second becomes -80 * 0.7875 = -63.
    // The stop looks at the speed before damping and is strict: 1 is damped to just under 1 but
    // not zeroed, while (0.6, 0.7) has length 0.92 and is.
    const Case cases[] = {
        {"fast, one frame", Vec2(100, 0), kFrame, Vec2(100 * (1 - kFrame * 0.425f), 0)},
        {"fast, half a second", Vec2(0, -80), 0.5f, Vec2(0, -80 * (1 - 0.5f * 0.425f))},
        {"exactly 1", Vec2(0, 1), kFrame, Vec2(0, 1 - kFrame * 0.425f)},
        {"slower than 1", Vec2(0.6f, 0.7f), kFrame, Vec2::ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BallSprite* ball = ballAt(Vec2(100, 100));
        ASSERT_NE(ball, nullptr);
        ball->getPhysicsBody()->setVelocity(c.velocity);
        ball->update(c.dt);
        const Vec2 v = ball->getPhysicsBody()->getVelocity();
        EXPECT_NEAR(v.x, c.after.x, 1e-4);
        EXPECT_NEAR(v.y, c.after.y, 1e-4);
    }
}

TEST_F(BallSpriteTest, ABallWithoutABodyNeitherMarksNorDamps) {
    BallSprite* ball = ballAt(Vec2(100, 100));
    ASSERT_NE(ball, nullptr);
    // With a body, the move of 50 units below would lay five marks. Without one, update leaves
    // even the previous position alone.
    ball->setPhysicsBody(nullptr);
    ball->setPosition(Vec2(150, 100));
    ball->update(kFrame);
    EXPECT_TRUE(marks().empty());
    EXPECT_EQ(ball->getposPre(), Vec2(100, 100));
    EXPECT_FLOAT_EQ(ball->getRunDistance(), 0);
}

TEST_F(BallSpriteTest, ARestartedTrailBeginsAtTheBall) {
    BallSprite* ball = ballAt(Vec2(100, 100));
    ASSERT_NE(ball, nullptr);
    ball->setPosition(Vec2(107, 100));
    ball->update(kFrame);
    ball->setPosition(Vec2(110, 100));
    // The mark goes to the given point, but the trail restarts from the ball's own position: both
    // stored positions become (110, 100), and the 7 units already run are dropped.
    ball->createBallMark(Vec2(50, 60), true);
    expectPoints(marks(), {Vec2(50, 60)});
    EXPECT_EQ(ball->getposPre(), Vec2(110, 100));
    EXPECT_EQ(ball->getposPreMark(), Vec2(110, 100));
    EXPECT_FLOAT_EQ(ball->getRunDistance(), 0);
    // A ball outside a game world drops no mark.
    BallSprite* loose = BallSprite::create();
    ASSERT_NE(loose, nullptr);
    loose->createBallMark(Vec2(1, 1), false);
    EXPECT_EQ(marks().size(), 1u);
}

TEST_F(BallSpriteTest, MarksFromTheRoomABuiltWorldMadeAndBeyondItAreMarkChildrenOfTheWorld) {
    // The most marks one attempt lays on a shipped stage, then well past the room the world made.
    constexpr int kLongestPlay = 243;
    constexpr int kMarks = 600;
    const engine::BlockPool& pool = BallExplosionSprite::pool();
    size_t capacityOfTheFirstWorld = 0;
    for (int world = 0; world < 2; ++world) {
        SCOPED_TRACE(world == 0 ? "first world" : "a world built after it");
        BallSprite* ball = ballAt(Vec2(100, 100));
        ASSERT_NE(ball, nullptr);
        // Taken after the world is built, so the room it reserved is included. The limits hold up
        // to mark 243; the remaining 357 may grow both.
        const size_t capacity = pool.capacity();
        const size_t childRoom = _world->getChildren().capacity();
        for (int i = 0; i < kMarks; ++i) {
            // Gives each mark its own position, index 450 at (150, 1), so that a lost or reordered
            // one shows up below.
            ball->createBallMark(Vec2(static_cast<float>(i % 300), static_cast<float>(i / 300)), false);
            if (i + 1 == kLongestPlay) {
                EXPECT_EQ(pool.capacity(), capacity) << "a mark of the longest play took a new chunk";
                EXPECT_EQ(_world->getChildren().capacity(), childRoom) << "the children outgrew their room";
            }
        }
        const std::vector<Node*> laid = childrenWithTag(_world, GameWorld::kTagBallMark);
        ASSERT_EQ(laid.size(), static_cast<size_t>(kMarks));
        for (int i = 0; i < kMarks; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NE(dynamic_cast<BallExplosionSprite*>(laid[i]), nullptr);
            EXPECT_EQ(laid[i]->getLocalZOrder(), GameWorld::kTagBallMark);
            EXPECT_EQ(laid[i]->getParent(), _world);
            EXPECT_EQ(laid[i]->getPosition(), Vec2(static_cast<float>(i % 300), static_cast<float>(i / 300)));
        }
        if (world == 0) {
            capacityOfTheFirstWorld = pool.capacity();
        } else {
            // Equal capacity requires that the first world's 600 blocks went back to the pool for
            // the second world's marks to use.
            EXPECT_EQ(pool.capacity(), capacityOfTheFirstWorld) << "the first world's marks were not reused";
        }
    }
}

TEST_F(BallSpriteTest, SpritesShowTheirFramesAndStartCleared) {
    BallSprite* ball = BallSprite::create();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_ball.png"));
    // create leaves the ball without a body; the one the damping test relies on comes with
    // constructBall.
    EXPECT_EQ(ball->getPhysicsBody(), nullptr);
    EXPECT_FALSE(ball->getIsStartPhysics());
    EXPECT_FALSE(ball->getIsGoal());
    EXPECT_FALSE(ball->getIsContactBegin());
    EXPECT_FALSE(ball->getIsContactPre());
    EXPECT_TRUE(ball->getIndexExplosion().empty());
    BallExplosionSprite* mark = BallExplosionSprite::create();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_ball_mark.png"));
    EXPECT_EQ(mark->getIndexExplosion(), 0);
    PlayerSprite* player = PlayerSprite::create();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getSpriteFrame(), ball->getSpriteFrame());
}

}  // namespace
}  // namespace world_test
