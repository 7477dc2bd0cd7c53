// The road of an attempt from the launch: title, stage select, the game scene with its help picture,
// play, the result and the clear screen, and on to the next stage; a failed attempt; stage 11 through
// the loading screen, from stage select and from the clear screen's next button.

#include <algorithm>

#include "Utils/MeterSprite.h"
#include "Utils/SoundManager.h"
#include "game/road/RoadTestSupport.h"

namespace road_test {
namespace {

using Calls = std::vector<std::string>;

class StageRoadTest : public RoadTest {
protected:
    // Launch, start, stage `stage`: the game scene after its first frame.
    GameScene* enterStage(int stage, int unlocked = 1) {
        launchGame(unlocked);
        if (!toStageSelect())
            return nullptr;
        touchStage(stage);
        return runUntilGame();
    }
    static int64_t best(int rank) { return PrivateUserDefault::getNormalBestScore(rank); }
    // Touches `button`, which opens the loading screen: the frames from the touch (its own included)
    // until the loading screen's start button can be pressed, -1 when it never can. Half-way the start
    // button is pressed, to no effect.
    int openLoading(engine::Node* button) {
        tap(button);
        PauseLayer* loading = only<PauseLayer>();
        engine::MenuItem* start = item(loading, PauseLayer::kTagStartMenu, PauseLayer::kTagStartButton);
        if (!start)
            return -1;
        int frames = 1;
        while (!start->isEnabled() && frames < 400) {
            if (frames == 120) {
                tap(start);
            } else {
                runFrames(1);
            }
            ++frames;
        }
        return start->isEnabled() ? frames : -1;
    }
};

TEST_F(StageRoadTest, FromTheLaunchThroughAClearToTheNextStage) {
    // Plays counted at earlier launches.
    PrivateUserDefault::setPlayCount(6);
    launchGame();
    EXPECT_EQ(takeHostCalls(), (Calls{"host: setWindowSize(320, 569)", "host: onSceneEnter(1)"}));

    ASSERT_NE(toStageSelect(), nullptr);
    EXPECT_EQ(takeHostCalls(),
              (Calls{"host: reportFlurryWithEvent(\"T_GAME_START\")", "host: onSceneEnter(5)"}));

    touchStage(1);
    GameScene* game = runUntilGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStageNo(), 1);
    EXPECT_EQ(takeHostCalls(),
              (Calls{"host: reportFlurryWithEvent(\"T_GAME_START\")", "host: onSceneEnter(0)"}));
    // The help picture, with the tap-to-start picture resting on its top edge.
    engine::Node* help = game->getChildByTag(GameScene::kTagHelp);
    engine::Node* tapToStart = game->getChildByTag(GameScene::kTagTapToStart);
    ASSERT_NE(help, nullptr);
    ASSERT_NE(tapToStart, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FLOAT_EQ(tapToStart->getBoundingBox().getMinY(), help->getBoundingBox().getMaxY());
    EXPECT_FLOAT_EQ(tapToStart->getPositionX(), 160);

    // The HUD's buttons are disabled until play starts: touching one starts play instead.
    ASSERT_NE(pauseButton(game), nullptr);
    tap(pauseButton(game));
    EXPECT_TRUE(game->getIsGameStart());
    EXPECT_EQ(game->getChildByTag(GameScene::kTagPauseLayer), nullptr);
    EXPECT_EQ(game->getChildByTag(GameScene::kTagHelp), nullptr);
    EXPECT_TRUE(takeHostCalls().empty());

    setBombAt(game, kClearingBomb);
    runUntil([game] { return game->getIsGameOver(); }, 900);
    ASSERT_TRUE(game->getIsGameClear());
    EXPECT_EQ(SoundManager::getInstance()->getPlayingEffects().count("SE_Clear.mp3"), 1u);
    EXPECT_TRUE(takeHostCalls().empty());
    // One second after the end sound the result is settled and reported.
    const int toReport = runUntil([this] { return !_host.calls().empty(); }, 120);
    EXPECT_GE(toReport, 59);
    EXPECT_LE(toReport, 61);
    EXPECT_EQ(takeHostCalls(), (Calls{"host: rankingReportScore(1, 1)"}));
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 2);
    EXPECT_EQ(best(1), 1);
    EXPECT_EQ(best(2), 0);

    ClearLayer* clear = runUntilShown<ClearLayer>();
    ASSERT_NE(clear, nullptr);
    runFrames(1);
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 7);
    // A new best: the review request too.
    EXPECT_EQ(takeHostCalls(), (Calls{"host: onSceneEnter(2)", "host: showReviewPopup()",
                                      "host: reportFlurryWithGameCount(7)", "host: showOptionalAd(7)"}));

    engine::MenuItem* next = item(clear, ClearLayer::kTagMenu, ClearLayer::kTagNext);
    ASSERT_NE(next, nullptr);
    tap(next);
    GameScene* second = runUntilGame();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getStageNo(), 2);
    EXPECT_EQ(PrivateUserDefault::getCurrentStage(), 2);
    EXPECT_EQ(takeHostCalls(),
              (Calls{"host: reportFlurryWithEvent(\"E_OTHER_BUTTON\")", "host: onSceneEnter(0)"}));
    // No help this time: the tap-to-start picture alone, at the centre.
    engine::Node* secondHelp = second->getChildByTag(GameScene::kTagHelp);
    EXPECT_TRUE(secondHelp == nullptr || !secondHelp->isVisible());
    engine::Node* centred = second->getChildByTag(GameScene::kTagTapToStart);
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->getPosition(), Vec2(160, director()->getWinSize().height / 2));
}

TEST_F(StageRoadTest, AFailedAttemptReportsZeroAndUnlocksNothing) {
    GameScene* game = enterStage(1);
    ASSERT_NE(game, nullptr);
    takeHostCalls();
    ClearLayer* clear = playOut(game, kHarmlessBomb);
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->getIsClear());
    runFrames(1);
    EXPECT_EQ(takeHostCalls(), (Calls{"host: rankingReportScore(0, 1)", "host: onSceneEnter(2)",
                                      "host: reportFlurryWithGameCount(1)", "host: showOptionalAd(1)"}));
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 1);
    EXPECT_EQ(best(1), 0);
    // Retry instead of next.
    EXPECT_EQ(item(clear, ClearLayer::kTagMenu, ClearLayer::kTagNext), nullptr);
    ASSERT_NE(item(clear, ClearLayer::kTagMenu, ClearLayer::kTagRetry), nullptr);
}

TEST_F(StageRoadTest, EveryPlayCountsTowardsTheClearScreensInterstitial) {
    GameScene* game = enterStage(1);
    ASSERT_NE(game, nullptr);
    ClearLayer* clear = playOut(game, kHarmlessBomb);
    ASSERT_NE(clear, nullptr);
    tap(item(clear, ClearLayer::kTagMenu, ClearLayer::kTagRetry));
    // The first game scene went with the clear screen: the new one may take its address.
    GameScene* retried = runUntilGame();
    ASSERT_NE(retried, nullptr);
    takeHostCalls();
    ASSERT_NE(playOut(retried, kClearingBomb), nullptr);
    runFrames(1);
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 2);
    const Calls calls = takeHostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "host: reportFlurryWithGameCount(2)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "host: showOptionalAd(2)"), 1);
}

TEST_F(StageRoadTest, StageElevenFromStageSelectGoesThroughTheLoadingScreen) {
    launchGame(11);
    StageSelectLayer* select = toStageSelect();
    ASSERT_NE(select, nullptr);
    takeHostCalls();
    const int frames = openLoading(select->getMenuItem(StageSelectLayer::kTagFirstStageButton + 10));
    EXPECT_EQ(takeHostCalls(),
              (Calls{"host: reportFlurryWithEvent(\"T_GAME_START\")", "host: onSceneEnter(4)"}));
    PauseLayer* loading = only<PauseLayer>();
    ASSERT_NE(loading, nullptr);
    EXPECT_GE(frames, 240);
    EXPECT_LE(frames, 300);
    EXPECT_EQ(runningScene(), select);
    auto* gauge = dynamic_cast<MeterSprite*>(loading->getChildByTag(PauseLayer::kTagGauge));
    ASSERT_NE(gauge, nullptr);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 100);

    tap(item(loading, PauseLayer::kTagStartMenu, PauseLayer::kTagStartButton));
    GameScene* game = runUntilGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStageNo(), 11);
    EXPECT_TRUE(game->getIsHelp());
    EXPECT_EQ(takeHostCalls(), (Calls{"host: onSceneEnter(0)"}));
}

TEST_F(StageRoadTest, StageElevenFromTheClearScreensNextGoesThroughTheLoadingScreen) {
    GameScene* game = enterStage(10, 10);
    ASSERT_NE(game, nullptr);
    ClearLayer* clear = playOut(game, kClearingBomb);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 11);
    runFrames(1);
    takeHostCalls();
    const int frames = openLoading(item(clear, ClearLayer::kTagMenu, ClearLayer::kTagNext));
    EXPECT_EQ(takeHostCalls(),
              (Calls{"host: reportFlurryWithEvent(\"E_OTHER_BUTTON\")", "host: onSceneEnter(4)"}));
    EXPECT_EQ(PrivateUserDefault::getCurrentStage(), 11);
    PauseLayer* loading = only<PauseLayer>();
    ASSERT_NE(loading, nullptr);
    EXPECT_GE(frames, 240);
    EXPECT_LE(frames, 300);
    EXPECT_NE(only<ClearLayer>(), nullptr);

    tap(item(loading, PauseLayer::kTagStartMenu, PauseLayer::kTagStartButton));
    GameScene* eleventh = runUntilGame();
    ASSERT_NE(eleventh, nullptr);
    EXPECT_EQ(eleventh->getStageNo(), 11);
    EXPECT_EQ(takeHostCalls(), (Calls{"host: onSceneEnter(0)"}));
}

}  // namespace
}  // namespace road_test
