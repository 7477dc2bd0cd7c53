// Pausing a game in play: one panel however often it is asked for, the buttons, the touches, the engine
// and the music stopped; the panel's back-to-game resumes them all, back-to-title leaves without a
// result, and the maker's-apps button asks the host for its page while the panel stays.

#include "SceneTestSupport.h"
#include "Screens/PauseLayer.h"
#include "Screens/TitleLayer.h"
#include "Utils/BestScores.h"

using engine::Node;
using engine::Vec2;

namespace scene_test {
namespace {

class PauseTest : public SceneTest {
protected:
    GameScene* playStage(int stage) {
        provideStage(stage);
        GameScene* scene = runStage(stage);
        if (scene)
            startPlay();
        return scene;
    }
    static PauseLayer* panelOf(const GameScene* scene) {
        return dynamic_cast<PauseLayer*>(scene->getChildByTag(GameScene::kTagPauseLayer));
    }
    // Taps the panel's button `tag` in its button row (or its maker's-apps row).
    void tapPanelButton(const GameScene* scene, int menuTag, int buttonTag) {
        PauseLayer* panel = panelOf(scene);
        ASSERT_NE(panel, nullptr);
        Node* menu = panel->getChildByTag(menuTag);
        ASSERT_NE(menu, nullptr);
        Node* button = menu->getChildByTag(buttonTag);
        ASSERT_NE(button, nullptr);
        tap(centreOf(button));
    }
};

TEST_F(PauseTest, ThePauseButtonOpensOnePanelAndStopsEverything) {
    GameScene* scene = playStage(5);
    ASSERT_NE(scene, nullptr);
    _hostCalls.clear();
    tap(centreOf(pauseButton(scene)));
    PauseLayer* panel = panelOf(scene);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), GameScene::kTagPauseLayer);
    EXPECT_EQ(panel->getDelegate(), scene);
    EXPECT_EQ(hostCallsOf("onSceneEnter"), std::vector<std::string>{"host: onSceneEnter(4)"});
    EXPECT_TRUE(effectPlayed(kButtonSound));
    EXPECT_FALSE(scene->getPauseMenu()->isEnabled());
    EXPECT_FALSE(scene->getInputLayer()->isTouchEnabled());
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicState(),
              engine::AudioEngine::State::Paused);

    // Asked again (the application leaving, say) while the panel is open: still one panel.
    scene->pauseGame(false);
    int panels = 0;
    for (const Node* child : scene->getChildren())
        panels += child->getTag() == GameScene::kTagPauseLayer ? 1 : 0;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(panelOf(scene), panel);
    EXPECT_TRUE(director()->isPaused());
}

TEST_F(PauseTest, BackToTheGameResumesTheEngineTheMusicTheButtonsAndTheTouches) {
    GameScene* scene = playStage(5);
    ASSERT_NE(scene, nullptr);
    GameWorld* world = scene->getGameLayer()->getGameWorld();
    BallSprite* ball = world->getBalls().at(0);
    ball->getPhysicsBody()->setVelocity(Vec2(60, 0));
    scene->pauseGame(false);
    const Vec2 pausedAt = ball->getPosition();
    runFrames(30);
    EXPECT_EQ(ball->getPosition(), pausedAt);

    tapPanelButton(scene, PauseLayer::kTagButtonMenu, PauseLayer::kTagBackToGameButton);
    EXPECT_EQ(panelOf(scene), nullptr);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(scene->getPauseMenu()->isEnabled());
    EXPECT_TRUE(scene->getInputLayer()->isTouchEnabled());
    EXPECT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicState(),
              engine::AudioEngine::State::Playing);
    runFrames(2);
    EXPECT_GT(ball->getPositionX(), pausedAt.x);
    // Touches reach the world again: a touch shows the guide.
    ball->getPhysicsBody()->setVelocity(Vec2::ZERO);
    queueTouch(engine::GLView::TouchPhase::Began, Vec2(160, 60));
    runFrames(1);
    EXPECT_NE(world->getChildByTag(GameWorld::kTagGuideBomb), nullptr);
}

TEST_F(PauseTest, BackToTheTitleRecordsNoResult) {
    GameScene* scene = playStage(5);
    ASSERT_NE(scene, nullptr);
    // Kept beyond its replacement, to read its score afterwards.
    scene->retain();
    PrivateUserDefault::setUnlockedStage(5);
    // The attempt has just been cleared: its result is due one second later. The application leaves
    // half way and the player goes back to the title from the panel.
    scene->setIsGameClear(true);
    scene->attemptEnded();
    ASSERT_TRUE(scene->getIsGameOver());
    runFrames(30);
    scene->pauseGame(false);
    _hostCalls.clear();
    tapPanelButton(scene, PauseLayer::kTagButtonMenu, PauseLayer::kTagBackToTitleButton);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(scene->getIsGameOver());
    const int toTitle =
        runUntil([&] { return dynamic_cast<TitleLayer*>(director()->getRunningScene()) != nullptr; }, 120);
    EXPECT_GE(toTitle, 47);
    EXPECT_LE(toTitle, 50);
    runFrames(120);
    EXPECT_TRUE(hostCallsOf("rankingReportScore").empty());
    EXPECT_EQ(scene->getScore(), 0);
    scene->release();
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 5);
    EXPECT_EQ(BestScores::get(GameMode::Normal, 1), 0);
}

TEST_F(PauseTest, TheMakersAppsButtonOpensTheirPageAndThePanelStays) {
    GameScene* scene = playStage(5);
    ASSERT_NE(scene, nullptr);
    scene->pauseGame(false);
    _hostCalls.clear();
    tapPanelButton(scene, PauseLayer::kTagMoreAppsMenu, PauseLayer::kTagMoreAppsButton);
    EXPECT_EQ(hostCallsOf("launchWebView"),
              std::vector<std::string>{"host: launchWebView(\"quibra_appinfo\")"});
    EXPECT_EQ(hostCallsOf("reportFlurryWithEvent"),
              std::vector<std::string>{"host: reportFlurryWithEvent(\"P_QUIBRA_APPS\")"});
    EXPECT_NE(panelOf(scene), nullptr);
    EXPECT_TRUE(director()->isPaused());
}

}  // namespace
}  // namespace scene_test
