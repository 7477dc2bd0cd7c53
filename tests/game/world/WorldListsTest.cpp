// The world's ball and NG area lists follow its children: whatever leaves the world leaves the lists,
// so nothing the world later walks through has been destroyed.

#include "WorldTestSupport.h"

using engine::Node;
using engine::Vec2;

namespace world_test {
namespace {

using WorldListsTest = WorldTest;

TEST_F(WorldListsTest, ABallRemovedFromTheWorldLeavesTheBallList) {
    GameWorld* world = buildWorld("areas");
    ASSERT_NE(world, nullptr);
    _constructor.constructBall(Vec2(100, 100));
    _constructor.constructBall(Vec2(150, 100));
    ASSERT_EQ(world->getBalls().size(), 2u);
    BallSprite* kept = world->getBalls()[1];
    world->getBalls()[0]->removeFromParent();
    ASSERT_EQ(world->getBalls(), std::vector<BallSprite*>{kept});
    // The removed ball is gone for good once the frame's pool drains; the world's walks over its
    // balls (frame step, bomb legality) no longer reach it. A bomb right on its old spot is legal.
    runFrames(1);
    world->update(kFrame);
    world->showGuide(Vec2(100, 100) - Vec2(0, 2 * frameSize("main_bomb_1.png").width * 0.7419355f));
    ASSERT_NE(world->getChildByTag(GameWorld::kTagGuideBomb), nullptr);
    EXPECT_TRUE(world->checkBombSetting());
}

TEST_F(WorldListsTest, AnNGAreaRemovedFromTheWorldNoLongerForbidsBombs) {
    GameWorld* world = buildWorld("areas");
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->getAreaNG().size(), 1u);
    const Vec2 touch = Vec2(230, 230) - Vec2(0, 2 * frameSize("main_bomb_1.png").width * 0.7419355f);
    world->showGuide(touch);
    EXPECT_FALSE(world->checkBombSetting());
    world->getAreaNG()[0]->removeFromParent();
    EXPECT_TRUE(world->getAreaNG().empty());
    runFrames(1);
    EXPECT_TRUE(world->checkBombSetting());
}

TEST_F(WorldListsTest, RemovingEveryChildEmptiesBothLists) {
    GameWorld* world = buildWorld("areas");
    ASSERT_NE(world, nullptr);
    _constructor.constructBall(Vec2(100, 100));
    ASSERT_EQ(world->getBalls().size(), 1u);
    ASSERT_EQ(world->getAreaNG().size(), 1u);
    world->removeAllChildren();
    EXPECT_TRUE(world->getBalls().empty());
    EXPECT_TRUE(world->getAreaNG().empty());
    runFrames(1);
    world->update(kFrame);
    EXPECT_FALSE(world->checkBombSetting());
}

}  // namespace
}  // namespace world_test
