// Pausing a stage in play by the HUD's button and by the application leaving: one panel, the game
// waits for the panel's button after the return, and leaving to the title from the panel records
// nothing.

#include "game/road/RoadTestSupport.h"

namespace road_test {
namespace {

using Calls = std::vector<std::string>;

class PauseRoadTest : public RoadTest {
protected:
    // Stage 1 in play, its host calls taken.
    GameScene* playStage() {
        launchGame();
        if (!toStageSelect())
            return nullptr;
        touchStage(1);
        GameScene* game = runUntilGame();
        if (game)
            startPlay();
        takeHostCalls();
        return game && game->getIsGameStart() ? game : nullptr;
    }
    static PauseLayer* panel() { return only<PauseLayer>(); }
    static size_t panels() { return findAll<PauseLayer>(runningScene()).size(); }
    static engine::MenuItem* panelButton(int tag) { return item(panel(), PauseLayer::kTagButtonMenu, tag); }
    // The bomb is set and has not gone off yet.
    static bool fuseBurning(GameScene* game) {
        return game->getGameLayer()->getGameWorld()->getChildByTag(GameWorld::kTagBomb) != nullptr;
    }
};

TEST_F(PauseRoadTest, PausedByTheButtonAndByLeavingTheGameWaitsForThePanel) {
    GameScene* game = playStage();
    ASSERT_NE(game, nullptr);
    setBombAt(game, kClearingBomb);
    ASSERT_TRUE(fuseBurning(game));
    runFrames(30);

    ASSERT_NE(pauseButton(game), nullptr);
    tap(pauseButton(game));
    EXPECT_EQ(panels(), 1u);
    EXPECT_EQ(takeHostCalls(), (Calls{"host: onSceneEnter(4)"}));

    // Leaving with the panel open: still one panel, and after the return the game waits, its bomb
    // unexploded long past its fuse.
    goToBackground();
    comeBack();
    runFrames(180);
    EXPECT_EQ(panels(), 1u);
    EXPECT_TRUE(director()->isPaused());
    EXPECT_TRUE(fuseBurning(game));
    EXPECT_EQ(takeHostCalls(), (Calls{"host: onSceneEnter(4)"}));

    ASSERT_NE(panelButton(PauseLayer::kTagBackToGameButton), nullptr);
    tap(panelButton(PauseLayer::kTagBackToGameButton));
    EXPECT_EQ(panels(), 0u);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(takeHostCalls(), (Calls{"host: onSceneEnter(0)"}));
    runFrames(10);

    // Leaving during play opens the panel by itself; the return keeps it.
    goToBackground();
    EXPECT_EQ(panels(), 1u);
    comeBack();
    runFrames(180);
    EXPECT_TRUE(director()->isPaused());
    EXPECT_TRUE(fuseBurning(game));
    EXPECT_EQ(panels(), 1u);
    EXPECT_EQ(takeHostCalls(), (Calls{"host: onSceneEnter(4)"}));
    tap(panelButton(PauseLayer::kTagBackToGameButton));
    runUntil([game] { return game->getIsGameOver(); }, 900);
    EXPECT_TRUE(game->getIsGameClear());
}

TEST_F(PauseRoadTest, LeavingToTheTitleFromThePanelRecordsNoResult) {
    GameScene* game = playStage();
    ASSERT_NE(game, nullptr);
    setBombAt(game, kClearingBomb);
    runFrames(100);
    tap(pauseButton(game));
    takeHostCalls();
    ASSERT_NE(panelButton(PauseLayer::kTagBackToTitleButton), nullptr);
    tap(panelButton(PauseLayer::kTagBackToTitleButton));
    ASSERT_NE(runUntilShown<TitleLayer>(), nullptr);
    runFrames(300);
    EXPECT_EQ(takeHostCalls(),
              (Calls{"host: onSceneEnter(1)", "host: showOptionalAdRank()", "host: onSceneEnter(1)"}));
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 1);
    EXPECT_EQ(PrivateUserDefault::getNormalBestScore(1), 0);
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 0);
}

TEST_F(PauseRoadTest, LeavingDuringTapToStartOrOnAnotherScreenResumesAtOnce) {
    launchGame();
    ASSERT_NE(toStageSelect(), nullptr);
    goToBackground();
    comeBack();
    EXPECT_FALSE(director()->isPaused());
    touchStage(1);
    GameScene* game = runUntilGame();
    ASSERT_NE(game, nullptr);
    takeHostCalls();
    goToBackground();
    comeBack();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(panels(), 0u);
    EXPECT_TRUE(takeHostCalls().empty());
    startPlay();
    EXPECT_TRUE(game->getIsGameStart());
}

}  // namespace
}  // namespace road_test
