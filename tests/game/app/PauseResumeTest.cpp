// Going to the background and coming back, on the title, during tap-to-start, during play, with the
// pause panel already open, and after the attempt has ended.

#include "Game/Scene/GameScene.h"
#include "GameDefinitions.h"
#include "Screens/PauseLayer.h"
#include "Screens/TitleLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "game/app/AppTestSupport.h"

namespace {

using engine::AudioEngine;
using wexolo_test::AppTest;

// Stage 91 of the fixtures: one ball below the goal.
constexpr int kFixtureStage = 91;

// Each test gets a freshly launched game on a 720 x 1280 frame, which makes a window 320 units
// wide.
class PauseResumeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(launch(720, 1280));
        std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
        // The launch sets the search folders itself, so the fixtures can be added only after it.
        // setSearchPaths takes the whole list, hence the copy with one folder appended.
        paths.push_back(std::string(WEXOLO_FIXTURES_DIR) + "/stages");
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        runFrames(1);
    }

    GameScene* runGame() {
        director()->replaceScene(GameScene::sceneWithGameMode(GameMode::Normal, kFixtureStage, false));
        // Steps frames until the transition to the game is over. The result is null if that takes
        // too long, and callers assert on it.
        GameScene* game = runUntilScene<GameScene>();
        runFrames(1);
        return game;
    }
    // The first lifted touch on the field starts play.
    GameScene* playGame() {
        GameScene* game = runGame();
        if (game)
            tap(engine::Vec2(160, 240));
        // Null also when the tap did not start play, so a test of play cannot go on in the
        // tap-to-start state.
        return game && game->getIsGameStart() ? game : nullptr;
    }
    static size_t panels() { return findAll<PauseLayer>(runningScene()).size(); }
    static AudioEngine::State music() { return AudioEngine::getInstance()->getBackgroundMusicState(); }
    // Both flags are needed: with the pause panel open after a return, frames run again while the
    // director stays paused.
    static bool running() { return !director()->isPaused() && director()->isAnimationRunning(); }
    // The panel's back-to-game button.
    static engine::MenuItem* backToGame() {
        std::vector<PauseLayer*> found = findAll<PauseLayer>(runningScene());
        // Exactly one panel is required, so a duplicate gives null and fails the test rather than
        // having one of the two tapped.
        if (found.size() != 1 || !found[0]->getMenu())
            return nullptr;
        return dynamic_cast<engine::MenuItem*>(
            found[0]->getMenu()->getChildByTag(PauseLayer::kTagBackToGameButton));
    }
};

TEST_F(PauseResumeTest, OnTheTitleEverythingStopsAndResumesAtOnce) {
    ASSERT_NE(dynamic_cast<TitleLayer*>(runningScene()), nullptr);
    ASSERT_EQ(music(), AudioEngine::State::Playing);
    goToBackground();
    EXPECT_TRUE(director()->isPaused());
    EXPECT_FALSE(director()->isAnimationRunning());
    EXPECT_EQ(music(), AudioEngine::State::Paused);
    comeBack();
    EXPECT_TRUE(running());
    EXPECT_EQ(music(), AudioEngine::State::Playing);
    // The record is not cleared in this test, so the single entry is the one from the launch:
    // coming back must not report the title again.
    EXPECT_TRUE(_host.callsOf("onSceneEnter") == std::vector<std::string>{"host: onSceneEnter(1)"});
}

TEST_F(PauseResumeTest, DuringTapToStartTheGameResumesAtOnceWithoutAPanel) {
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->getIsGameStart());
    // Drops the calls made by the launch and the scene change, so the last check sees only the
    // trip to the background.
    _host.clear();
    goToBackground();
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(panels(), 0u);
    comeBack();
    EXPECT_TRUE(running());
    EXPECT_EQ(music(), AudioEngine::State::Playing);
    EXPECT_TRUE(_host.callsOf("onSceneEnter").empty());
}

TEST_F(PauseResumeTest, DuringPlayThePanelOpensAndTheGameWaitsForItsButton) {
    GameScene* game = playGame();
    ASSERT_NE(game, nullptr);
    _host.clear();
    goToBackground();
    // The panel is already there before the return, since goToBackground runs one frame after
    // queueing the event.
    EXPECT_EQ(panels(), 1u);
    EXPECT_EQ(_host.callsOf("onSceneEnter"), std::vector<std::string>{"host: onSceneEnter(4)"});
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(music(), AudioEngine::State::Paused);
    comeBack();
    EXPECT_TRUE(director()->isPaused());
    // Animation has to run again so that the panel's button can receive its tap, while the paused
    // director holds the game.
    EXPECT_TRUE(director()->isAnimationRunning());
    EXPECT_EQ(music(), AudioEngine::State::Paused);
    // Thirty frames without input show that the pause does not lift by itself.
    runFrames(30);
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(panels(), 1u);

    engine::MenuItem* button = backToGame();
    ASSERT_NE(button, nullptr);
    tap(button);
    runFrames(30);
    EXPECT_TRUE(running());
    EXPECT_EQ(music(), AudioEngine::State::Playing);
    EXPECT_EQ(panels(), 0u);
    // The same scene object means the attempt went on and was not restarted.
    EXPECT_EQ(runningScene(), game);
    EXPECT_FALSE(game->getIsGameOver());
}

TEST_F(PauseResumeTest, LeavingWithThePanelOpenAddsNoSecondPanel) {
    GameScene* game = playGame();
    ASSERT_NE(game, nullptr);
    engine::Menu* hud = game->getPauseMenu();
    ASSERT_NE(hud, nullptr);
    // Takes the first child of the pause menu as the pause button, so this test depends on the
    // order of the menu's children.
    engine::Node* pauseButton = hud->getChildren().empty() ? nullptr : hud->getChildren().front();
    ASSERT_NE(pauseButton, nullptr);
    tap(pauseButton);
    ASSERT_EQ(panels(), 1u);
    goToBackground();
    comeBack();
    EXPECT_EQ(panels(), 1u);
    EXPECT_TRUE(director()->isPaused());
    ASSERT_NE(backToGame(), nullptr);
    tap(backToGame());
    runFrames(30);
    EXPECT_EQ(panels(), 0u);
    EXPECT_TRUE(running());
}

TEST_F(PauseResumeTest, AfterTheAttemptHasEndedTheGameResumesAtOnce) {
    GameScene* game = playGame();
    ASSERT_NE(game, nullptr);
    // Ends the attempt directly, with no frame run before leaving, so the ended state alone must
    // keep the panel from opening.
    game->gameEnd(false);
    _host.clear();
    goToBackground();
    EXPECT_EQ(panels(), 0u);
    comeBack();
    EXPECT_TRUE(running());
    EXPECT_TRUE(_host.callsOf("onSceneEnter").empty());
}

}  // namespace
