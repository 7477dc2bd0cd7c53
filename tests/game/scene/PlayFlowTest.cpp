// The play flow of the game scene: its physics world stands still before the first tap and after the
// end and advances twice per frame in between; the end of play counts once, with its sound, and leads
// to the result one second later; the cut-in between two bombs opens, holds and closes in 1.5 s.

#include "SceneTestSupport.h"

using engine::Node;
using engine::Vec2;

namespace scene_test {
namespace {

class PlayFlowTest : public SceneTest {
protected:
    // The x a ball moving right at `speed` has travelled over one frame.
    static float oneFrameTravel(BallSprite* ball, float speed) {
        ball->getPhysicsBody()->setVelocity(Vec2(speed, 0));
        const float before = ball->getPositionX();
        runFrames(1);
        return ball->getPositionX() - before;
    }
};

TEST_F(PlayFlowTest, ThePhysicsAdvancesTwicePerFrameDuringPlayAndNotAtAllOutsideIt) {
    provideStage(5);
    GameScene* scene = runStage(5);
    ASSERT_NE(scene, nullptr);
    BallSprite* ball = scene->getGameLayer()->getGameWorld()->getBalls().at(0);
    const float speed = 60;
    EXPECT_EQ(oneFrameTravel(ball, speed), 0);

    startPlay();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // Two steps of 1/60 s at 60 units per second, less at most one frame's damping.
        const float travel = oneFrameTravel(ball, speed);
        EXPECT_LE(travel, 2 * speed * kFrame + 1e-3f);
        EXPECT_GE(travel, 2 * speed * kFrame * (1 - kFrame * BallSprite::kDamping) - 1e-3f);
    }

    scene->gameEnd(false);
    EXPECT_EQ(oneFrameTravel(ball, speed), 0);
}

TEST_F(PlayFlowTest, OnlyTheFirstEndCountsAndTheResultFollowsOneSecondLater) {
    provideStage(5);
    GameScene* scene = runStage(5);
    ASSERT_NE(scene, nullptr);
    startPlay();
    ASSERT_TRUE(SoundManager::getInstance()->isBackgroundMusicPlaying());
    scene->gameEnd(false);
    EXPECT_TRUE(scene->getIsGameOver());
    EXPECT_FALSE(scene->getIsGameClear());
    EXPECT_FALSE(scene->getPauseMenu()->isEnabled());
    EXPECT_FALSE(SoundManager::getInstance()->isBackgroundMusicPlaying());
    EXPECT_TRUE(effectSounding("SE_GameOver.mp3"));
    // A later end changes nothing and schedules no second result.
    runFrames(30);
    scene->gameEnd(true);
    EXPECT_FALSE(scene->getIsGameClear());
    EXPECT_FALSE(effectPlayed("SE_Clear.mp3"));
    _hostCalls.clear();
    const int toResult = runUntil([&] { return !hostCallsOf("rankingReportScore").empty(); }, 120);
    EXPECT_GE(toResult, 29);
    EXPECT_LE(toResult, 31);
    EXPECT_EQ(hostCallsOf("rankingReportScore"), std::vector<std::string>{"host: rankingReportScore(0, 1)"});
}

TEST_F(PlayFlowTest, TheCutInOpensHoldsNarrowsAndClosesInOnePointFiveSeconds) {
    provideStage(5);
    GameScene* scene = runStage(5);
    ASSERT_NE(scene, nullptr);
    startPlay();
    scene->createNextEffect();
    Node* cutIn = scene->getChildByTag(GameScene::kTagCutIn);
    ASSERT_NE(cutIn, nullptr);
    EXPECT_EQ(cutIn->getLocalZOrder(), GameScene::kTagCutIn);
    EXPECT_EQ(cutIn->getPosition(), Vec2(winSize().width * 0.5f, winSize().height * 0.5f));
    EXPECT_EQ(cutIn->getOpacity(), 0);
    EXPECT_FLOAT_EQ(cutIn->getScaleX(), 1);
    EXPECT_FLOAT_EQ(cutIn->getScaleY(), 0);
    struct Sample {
        const char* label;
        int frame;  // since the cut-in was made
        float scaleX;
        float scaleY;
        int opacity;
    };
    const Sample samples[] = {
        {"opened", 15, 1, 1, 255},
        {"held", 74, 1, 1, 255},
        {"narrowed", 83, 0.5f, 1, 255},
        {"closing", 86, 0.5f, 0.5f, 255},
    };
    int frame = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.label);
        runFrames(s.frame - frame);
        frame = s.frame;
        ASSERT_EQ(scene->getChildByTag(GameScene::kTagCutIn), cutIn);
        EXPECT_NEAR(cutIn->getScaleX(), s.scaleX, 0.02f);
        EXPECT_NEAR(cutIn->getScaleY(), s.scaleY, 0.15f);
        EXPECT_EQ(cutIn->getOpacity(), s.opacity);
    }
    const int gone = runUntil([&] { return scene->getChildByTag(GameScene::kTagCutIn) == nullptr; }, 60);
    EXPECT_GE(frame + gone, 90);
    EXPECT_LE(frame + gone, 92);
}

}  // namespace
}  // namespace scene_test
