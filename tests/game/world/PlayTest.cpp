// Whole attempts on fixture stages through the game scene, real physics and touches queued on the
// view: the clear, the red wall, the failure at rest, shielding walls, two balls, a second touch, a
// guide dragged onto an NG area, and panning a wide stage. The outcome is read from the flags the game
// sets, never decided here.

#include <filesystem>

#include "WorldTestSupport.h"
#include "engine/actions/Follow.h"
#include "support/LogCapture.h"

using engine::Node;
using engine::Vec2;
using Phase = engine::GLView::TouchPhase;

namespace world_test {
namespace {

class PlayTest : public WorldTest {
protected:
    // Runs stage `stage`, starts play and checks the world is there.
    GameWorld* play(int stage) {
        _scene = runStage(stage);
        if (!_scene)
            return nullptr;
        startPlay();
        return worldOf(_scene);
    }
    bool over() const { return _scene->getIsGameOver(); }
    static bool played(const char* effect) {
        return SoundManager::getInstance()->getPlayingEffects().count(effect) > 0;
    }

    GameScene* _scene = nullptr;
};

TEST_F(PlayTest, TheFirstLiftedTouchStartsPlayAndEarlierTouchesDoNothing) {
    _scene = runStage(91);
    ASSERT_NE(_scene, nullptr);
    GameWorld* world = worldOf(_scene);
    queueTouch(Phase::Began, touchForBombAt(world, Vec2(160, 120)));
    runFrames(1);
    EXPECT_FALSE(_scene->getIsGameStart());
    EXPECT_EQ(world->getChildByTag(GameWorld::kTagGuideBomb), nullptr);
    queueTouch(Phase::Ended, touchForBombAt(world, Vec2(160, 120)));
    runFrames(1);
    EXPECT_TRUE(_scene->getIsGameStart());
    EXPECT_EQ(world->getChildByTag(GameWorld::kTagBomb), nullptr);
    EXPECT_EQ(_scene->getBomb(), 0);
    EXPECT_EQ(_scene->getBombMax(), 1);
    // Before play the bodies were frozen; now a touch shows the guide.
    queueTouch(Phase::Began, touchForBombAt(world, Vec2(160, 120)));
    runFrames(1);
    EXPECT_NE(world->getChildByTag(GameWorld::kTagGuideBomb), nullptr);
}

TEST_F(PlayTest, ABallBlownIntoTheGoalClearsTheStageOneSecondAfterItArrives) {
    GameWorld* world = play(91);
    ASSERT_NE(world, nullptr);
    setBombAt(world, Vec2(160, 120));
    ASSERT_EQ(_scene->getBomb(), 1);
    BallSprite* ball = world->getBalls().at(0);
    runUntil([&] { return ball->getIsGoal(); }, 300);
    ASSERT_TRUE(ball->getIsGoal());
    const int toEnd = runUntil([&] { return over(); }, 200);
    EXPECT_GE(toEnd, 59);
    EXPECT_LE(toEnd, 62);
    EXPECT_TRUE(_scene->getIsGameClear());
    EXPECT_TRUE(_scene->getIsGameClear());
    EXPECT_TRUE(played("SE_Clear.mp3"));
    EXPECT_FALSE(played("SE_GameOver.mp3"));
}

TEST_F(PlayTest, ABallThatTouchesARedWallFailsTheStageOneSecondLater) {
    GameWorld* world = play(92);
    ASSERT_NE(world, nullptr);
    setBombAt(world, Vec2(160, 120));
    ASSERT_EQ(_scene->getBomb(), 1);
    BallSprite* ball = world->getBalls().at(0);
    runUntil([&] { return ball->getPhysicsBody() == nullptr; }, 300);
    ASSERT_EQ(ball->getPhysicsBody(), nullptr);
    EXPECT_FALSE(ball->isVisible());
    EXPECT_FALSE(ball->getIsGoal());
    const int toEnd = runUntil([&] { return over(); }, 200);
    EXPECT_GE(toEnd, 59);
    EXPECT_LE(toEnd, 61);
    EXPECT_FALSE(_scene->getIsGameClear());
    EXPECT_TRUE(played("SE_GameOver.mp3"));
}

TEST_F(PlayTest, ABallRestingOutsideTheGoalFailsOnceThreeSecondsHavePassedAndAllRests) {
    struct Case {
        const char* label;
        Vec2 bomb;
        bool pushed;
    };
    const Case cases[] = {
        {"out of the blast's reach", Vec2(160, 60), false},
        {"pushed weakly, still rolling after 3 s", Vec2(160, 77), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld* world = play(93);
        ASSERT_NE(world, nullptr);
        setBombAt(world, c.bomb);
        ASSERT_EQ(_scene->getBomb(), 1);
        BallSprite* ball = world->getBalls().at(0);
        engine::PhysicsBody* body = ball->getPhysicsBody();
        // Until 3 s after the bomb nothing is decided, whatever the ball does.
        runFrames(180);
        EXPECT_FALSE(over());
        EXPECT_EQ(!body->getVelocity().isZero(), c.pushed);
        const int toRest = runUntil([&] { return body->getVelocity().isZero(); }, 1200);
        EXPECT_EQ(toRest > 0, c.pushed);
        const int toEnd = runUntil([&] { return over(); }, 200);
        EXPECT_GE(toEnd, 59);
        EXPECT_LE(toEnd, 62);
        EXPECT_FALSE(_scene->getIsGameClear());
        EXPECT_FALSE(ball->getIsGoal());
        EXPECT_EQ(ball->getIsStartPhysics(), c.pushed);
    }
}

TEST_F(PlayTest, WithBombsLeftRestLeadsToTheNextBombInsteadOfTheEnd) {
    GameWorld* world = play(93);
    ASSERT_NE(world, nullptr);
    _scene->setBombMax(2);
    // Out of the ball's reach: everything rests at once.
    setBombAt(world, Vec2(160, 60));
    ASSERT_EQ(_scene->getBomb(), 1);
    EXPECT_FALSE(world->getIsNext());
    EXPECT_FALSE(world->getIsBombSetting());
    const int toNext = runUntil([&] { return world->getIsNext(); }, 400);
    EXPECT_GE(toNext, 179);
    EXPECT_LE(toNext, 182);
    EXPECT_NE(_scene->getChildByTag(GameScene::kTagCutIn), nullptr);
    EXPECT_FALSE(world->getIsBombSetting());
    // The cut-in closes as bombs are allowed again, 1.5 s later.
    const int toAllowed = runUntil([&] { return world->getIsBombSetting(); }, 200);
    EXPECT_GE(toAllowed, 89);
    EXPECT_LE(toAllowed, 91);
    runFrames(1);
    EXPECT_EQ(_scene->getChildByTag(GameScene::kTagCutIn), nullptr);
    EXPECT_FALSE(over());
    // The second and last bomb: now rest ends the attempt.
    setBombAt(world, Vec2(100, 60));
    ASSERT_EQ(_scene->getBomb(), 2);
    const int toEnd = runUntil([&] { return over(); }, 400);
    EXPECT_GE(toEnd, 239);
    EXPECT_LE(toEnd, 243);
    EXPECT_FALSE(_scene->getIsGameClear());
}

TEST_F(PlayTest, AStageWithoutAMapBuildsNoScene) {
    // A resource root that links every folder of the game's but the shipped maps.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string root = files->getResourceRoot();
    wexolo_test::TempDir mapless;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (entry.path().filename() != "data")
            std::filesystem::create_directory_symlink(entry.path(), mapless.file(entry.path().filename().string()));
    }
    files->setResourceRoot(mapless.path());
    wexolo_test::LogCapture errors;
    GameScene* scene = runStage(42);
    files->setResourceRoot(root);
    EXPECT_EQ(scene, nullptr);
    ASSERT_EQ(errors.errors().size(), 1u);
    EXPECT_NE(errors.errors()[0].find("stage_42.tmx"), std::string::npos) << errors.errors()[0];
}

TEST_F(PlayTest, AWallBetweenBombAndBallShieldsIt) {
    struct Case {
        const char* label;
        int stage;
        bool pushed;
    };
    // Stage 94 has a walled strip across y = 124-128; stage 93 has the same ball and nothing between.
    const Case cases[] = {{"walled", 94, false}, {"open", 93, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld* world = play(c.stage);
        ASSERT_NE(world, nullptr);
        setBombAt(world, Vec2(160, 110));
        ASSERT_EQ(_scene->getBomb(), 1);
        runUntil([&] { return world->getChildByTag(GameWorld::kTagBlast) != nullptr; }, 200);
        runFrames(30);
        BallSprite* ball = world->getBalls().at(0);
        EXPECT_EQ(ball->getIsStartPhysics(), c.pushed);
        EXPECT_EQ(ball->getIndexExplosion().size(), c.pushed ? 1u : 0u);
        EXPECT_EQ(ball->getPhysicsBody()->getVelocity().isZero(), !c.pushed);
    }
}

TEST_F(PlayTest, TwoBallsAreEachPushedByTheirOwnGap) {
    GameWorld* world = play(95);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->getBallCount(), 2);
    setBombAt(world, Vec2(160, 150));
    ASSERT_EQ(_scene->getBomb(), 1);
    struct Expect {
        const char* label;
        float magnitude;
        float direction;
    };
    // Gaps 30 and 45 from the blast centre: the 155 and 100 rings, away from the bomb.
    const Expect expects[] = {{"left, near", 155, -1}, {"right, farther", 100, 1}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expects[i].label);
        engine::PhysicsBody* body = world->getBalls()[i]->getPhysicsBody();
        runUntil([&] { return !body->getVelocity().isZero(); }, 300);
        // Measured after the frame's damping of at most one frame.
        const Vec2 v = body->getVelocity();
        EXPECT_LE(v.length(), expects[i].magnitude + 1e-2);
        EXPECT_GE(v.length(), expects[i].magnitude * (1 - kFrame * 0.425f) - 1e-2);
        EXPECT_GT(v.x * expects[i].direction, 0);
        EXPECT_EQ(world->getBalls()[i]->getIndexExplosion(), std::vector<int>{1});
    }
}

TEST_F(PlayTest, ASecondTouchDuringTheFuseSetsNothing) {
    GameWorld* world = play(91);
    ASSERT_NE(world, nullptr);
    setBombAt(world, Vec2(160, 120));
    ASSERT_EQ(_scene->getBomb(), 1);
    Node* bomb = world->getChildByTag(GameWorld::kTagBomb);
    ASSERT_NE(bomb, nullptr);
    runFrames(30);
    queueTouch(Phase::Began, touchForBombAt(world, Vec2(100, 250)));
    runFrames(1);
    EXPECT_EQ(world->getChildByTag(GameWorld::kTagGuideBomb), nullptr);
    queueTouch(Phase::Ended, touchForBombAt(world, Vec2(100, 250)));
    runFrames(1);
    EXPECT_EQ(_scene->getBomb(), 1);
    EXPECT_EQ(childrenWithTag(world, GameWorld::kTagBomb).size(), 1u);
    EXPECT_EQ(world->getChildByTag(GameWorld::kTagBomb), bomb);
}

TEST_F(PlayTest, AGuideDraggedOntoAnNGAreaIsDimmedAndSetsNothing) {
    GameWorld* world = play(92);
    ASSERT_NE(world, nullptr);
    const Vec2 down = touchForBombAt(world, Vec2(100, 150));
    queueTouch(Phase::Began, down);
    runFrames(1);
    Node* guide = world->getChildByTag(GameWorld::kTagGuideBomb);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getOpacity(), 255);
    // In two moves onto (160, 220), inside the NG area 130-190 x 200-240.
    queueTouch(Phase::Moved, down + Vec2(30, 35));
    queueTouch(Phase::Moved, down + Vec2(60, 70));
    runFrames(1);
    EXPECT_EQ(guide->getOpacity(), 100);
    queueTouch(Phase::Ended, down + Vec2(60, 70));
    runFrames(1);
    EXPECT_EQ(world->getChildByTag(GameWorld::kTagGuideBomb), nullptr);
    EXPECT_EQ(world->getChildByTag(GameWorld::kTagBomb), nullptr);
    EXPECT_EQ(_scene->getBomb(), 0);
    EXPECT_TRUE(world->getIsBombSetting());
}

TEST_F(PlayTest, AWideStageFollowsTheCameraTargetAndADragPansItWithinTheCameraRectangle) {
    struct Drag {
        const char* label;
        Vec2 by;      // window units, from the previous finger position
        float wideX;  // the world's x on the wide stage afterwards
    };
    // The wide stage's camera rectangle is 0-640: the world's x stays within [-320, 0]. The view
    // follows the finger sideways; a vertical drag moves nothing.
    const Drag drags[] = {
        {"left by 100", Vec2(-100, 0), -100}, {"far left", Vec2(-1000, 0), -320},
        {"far right", Vec2(2000, 0), 0},      {"right by 0 and up by 150", Vec2(0, 150), 0},
        {"left by 60", Vec2(-60, -50), -60},
    };
    for (const int stage : {97, 91}) {
        SCOPED_TRACE(stage);
        const bool wide = stage == 97;
        GameWorld* world = play(stage);
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->getActionByTag(GameWorld::kActionTagCamera) != nullptr, wide);
        EXPECT_EQ(world->getPosition(), Vec2(0, 50));
        // Once the bomb is set no guide is shown, so drags pan.
        setBombAt(world, Vec2(100, 100));
        ASSERT_EQ(_scene->getBomb(), 1);
        Vec2 finger(160, 240);
        queueTouch(Phase::Began, finger);
        runFrames(1);
        for (const Drag& d : drags) {
            SCOPED_TRACE(d.label);
            finger += d.by;
            queueTouch(Phase::Moved, finger);
            runFrames(1);
            EXPECT_EQ(world->getPosition(), Vec2(wide ? d.wideX : 0, 50));
            const float x = world->getPlayer()->getPositionX();
            EXPECT_GE(x, 160);
            EXPECT_LE(x, wide ? 480 : 160);
        }
        queueTouch(Phase::Ended, finger);
        runFrames(1);
        EXPECT_EQ(_scene->getBomb(), 1);
    }
}

TEST_F(PlayTest, TouchesAfterTheEndOfPlayAreIgnored) {
    GameWorld* world = play(92);
    ASSERT_NE(world, nullptr);
    setBombAt(world, Vec2(160, 120));
    runUntil([&] { return over(); }, 600);
    ASSERT_TRUE(over());
    // The physics stands still and no guide appears.
    const Vec2 at = world->getBalls()[0]->getPosition();
    queueTouch(Phase::Began, touchForBombAt(world, Vec2(100, 150)));
    runFrames(10);
    EXPECT_EQ(world->getChildByTag(GameWorld::kTagGuideBomb), nullptr);
    EXPECT_EQ(world->getBalls()[0]->getPosition(), at);
}

}  // namespace
}  // namespace world_test
