// The back key (Escape on a desktop) presses the running screen's back button, as a finger would:
// the help's close, stage select's title button, the game's pause button during play, the pause
// panel's back to the game; nothing on the title, before play or during a fade.

#include "Door/GameDoor.h"
#include "Game/Scene/GameScene.h"
#include "PauseTestSupport.h"
#include "Screens/HelpLayer.h"
#include "Screens/PauseLayer.h"
#include "Screens/StageSelectLayer.h"
#include "Screens/TitleLayer.h"
#include "engine/app/TransitionScene.h"

namespace screens_test {
namespace {

constexpr float kFadeWait = 1.0f;

template <class T>
T* findNode(engine::Node* node) {
    if (auto* found = dynamic_cast<T*>(node))
        return found;
    for (engine::Node* child : node->getChildren()) {
        if (T* found = findNode<T>(child))
            return found;
    }
    return nullptr;
}

class BackKeyTest : public ScreenTest {
protected:
    engine::Scene* running() const { return director()->getRunningScene(); }
};

TEST_F(BackKeyTest, TheTitleHasNoBackButItsHelpCloses) {
    TitleLayer* title = TitleLayer::scene();
    show(title);
    runSeconds(kFadeWait);
    clearHostCalls();
    EXPECT_FALSE(GameDoor::back());
    runSeconds(kFadeWait);
    EXPECT_EQ(running(), title);
    EXPECT_EQ(latestPlay(kButtonSound), 0u);

    title->helpTouched(nullptr);
    runSeconds(kFadeWait);
    ASSERT_NE(findNode<HelpLayer>(title), nullptr);
    EXPECT_TRUE(GameDoor::back());
    // Once closing, the help takes no second press.
    EXPECT_FALSE(GameDoor::back());
    runSeconds(kFadeWait);
    EXPECT_EQ(findNode<HelpLayer>(title), nullptr);
    EXPECT_EQ(running(), title);
}

TEST_F(BackKeyTest, StageSelectGoesBackToTheTitleAfterItsFade) {
    show(StageSelectLayer::scene());
    runSeconds(kFadeWait);
    clearHostCalls();
    EXPECT_TRUE(GameDoor::back());
    EXPECT_NE(latestPlay(kButtonSound), 0u);
    runFrames(1);
    // During the fade there is no back.
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(running()), nullptr);
    EXPECT_FALSE(GameDoor::back());
    runSeconds(kFadeWait);
    EXPECT_NE(dynamic_cast<TitleLayer*>(running()), nullptr);
    EXPECT_EQ(hostCallCount("host: onSceneEnter(1)"), 1);
}

TEST_F(BackKeyTest, InPlayItPausesAndOnThePanelItGoesBackToTheGame) {
    provideStageMap(1);
    GameScene* game = GameScene::sceneWithGameMode(GameMode::Normal, 1, false);
    show(game);
    runSeconds(kFadeWait);
    // Before play the pause button is still off.
    EXPECT_FALSE(GameDoor::back());
    EXPECT_EQ(findNode<PauseLayer>(game), nullptr);
    tap(engine::Vec2(160, 240));
    ASSERT_TRUE(game->getIsGameStart());
    clearHostCalls();

    EXPECT_TRUE(GameDoor::back());
    runFrames(1);
    ASSERT_NE(findNode<PauseLayer>(game), nullptr);
    EXPECT_EQ(hostCallCount("host: onSceneEnter(4)"), 1);
    runSeconds(kFadeWait);
    EXPECT_TRUE(GameDoor::back());
    runSeconds(kFadeWait);
    EXPECT_EQ(findNode<PauseLayer>(game), nullptr);
    EXPECT_EQ(running(), game);
    EXPECT_FALSE(game->getIsGameOver());
}

}  // namespace
}  // namespace screens_test
