// Starting a stage from stage select: straight into the game scene, or through the loading screen
// before stages 11, 21, 31 and 41; and back to the title.

#include <string>

#include "Game/Scene/GameScene.h"
#include "PauseTestSupport.h"
#include "Screens/PauseLayer.h"
#include "Screens/StageSelectLayer.h"
#include "Screens/TitleLayer.h"
#include "Utils/MeterSprite.h"
#include "Utils/PrivateUserDefault.h"
#include "engine/app/TransitionFade.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "support/LogCapture.h"

namespace screens_test {
namespace {

// Long enough for a 0.8-second fade.
constexpr float kFadeWait = 1.0f;

// Opens stage select, taps a button and reads the result in two places: the director's running
// scene for a direct start, and a tagged child of stage select for the loading screen.
class StageSelectStartTest : public ScreenTest {
protected:
    // Stage select with every stage unlocked, showing the page of `stage`.
    StageSelectLayer* openOnPageOf(int stage) {
        // Unlock before building the scene, so that it is built with all 50 stages open.
        PrivateUserDefault::setUnlockedStage(50);
        StageSelectLayer* scene = StageSelectLayer::scene();
        show(scene);
        // A page holds 25 stages: 25 is still on the first page, 26 to 50 are one press of the
        // next button away.
        if (stage > 25)
            scene->nextTouched(nullptr);
        runFrames(1);
        return scene;
    }
    static engine::MenuItemSprite* buttonOf(const StageSelectLayer* scene, int stage) {
        // Button tags repeat on both pages: stage 1 and stage 26 both give offset 0, stage 50
        // gives 24. The page of the stage must therefore be showing already.
        return scene->getMenuItem(StageSelectLayer::kTagFirstStageButton + (stage - 1) % 25);
    }
    // Null while another kind of scene runs, including the fade that leads to the game.
    GameScene* runningGame() const { return dynamic_cast<GameScene*>(director()->getRunningScene()); }
    static PauseLayer* loadingScreen(const StageSelectLayer* scene) {
        return dynamic_cast<PauseLayer*>(scene->getChildByTag(StageSelectLayer::kTagLoadingScreen));
    }
    // Counts the direct children with the tag, because a lookup by tag yields one child and would
    // not reveal a duplicate.
    int childrenTagged(const engine::Node* parent, int tag) const {
        int n = 0;
        for (const engine::Node* child : parent->getChildren())
            n += child->getTag() == tag ? 1 : 0;
        return n;
    }
};

struct StartCase {
    const char* label;
    int stage;
    bool throughLoading;
};

// The cases sit around the rule's edges: 10, 11 and 12 show that the first stage after a ten is
// special but not its neighbours, 26 is the first button of the second page, and 50 is the last
// stage.
const StartCase kStartCases[] = {
    {"stage 1", 1, false},   {"stage 10", 10, false}, {"stage 11", 11, true},
    {"stage 12", 12, false}, {"stage 21", 21, true},  {"stage 26", 26, false},
    {"stage 31", 31, true},  {"stage 41", 41, true},  {"stage 50", 50, false},
};

TEST_F(StageSelectStartTest, AStageButtonStartsItsStage) {
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.label);
        provideStageMap(c.stage);
        StageSelectLayer* scene = openOnPageOf(c.stage);
        // Without music playing before the tap, finding it silent afterwards would prove nothing.
        ASSERT_TRUE(SoundManager::getInstance()->isBackgroundMusicPlaying());
        // Drops the calls made while the screen opened, so the counts below belong to the tap.
        clearHostCalls();
        tapOn(buttonOf(scene, c.stage));

        EXPECT_EQ(hostCallCount("host: reportFlurryWithEvent(\"T_GAME_START\")"), 1);
        EXPECT_FALSE(SoundManager::getInstance()->isBackgroundMusicPlaying());
        EXPECT_NE(latestPlay(kButtonSound), 0u);
        if (c.throughLoading) {
            PauseLayer* loading = loadingScreen(scene);
            ASSERT_NE(loading, nullptr);
            EXPECT_EQ(loading->getLocalZOrder(), StageSelectLayer::kTagLoadingScreen);
            EXPECT_NE(loading->getChildByTag(PauseLayer::kTagGauge), nullptr);
            EXPECT_EQ(loading->getDelegate(), static_cast<PauseDelegate*>(scene));
            EXPECT_EQ(hostCallCount("host: onSceneEnter(4)"), 1);
            // The stage is saved at the tap, since the loading screen starts the game later from
            // that saved number.
            EXPECT_EQ(PrivateUserDefault::getCurrentStage(), c.stage);
            // Waits longer than a fade would take, to show that the tap alone does not leave stage
            // select.
            runSeconds(kFadeWait);
            EXPECT_EQ(director()->getRunningScene(), scene);
        } else {
            EXPECT_EQ(loadingScreen(scene), nullptr);
            runFrames(1);  // a scene change takes effect at the next frame
            // The fade is itself the running scene while it lasts, so the game scene can only be
            // looked for after the wait.
            EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director()->getRunningScene()), nullptr);
            runSeconds(kFadeWait);
            GameScene* game = runningGame();
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->getStageNo(), c.stage);
            EXPECT_TRUE(game->getIsHelp());
            EXPECT_EQ(game->getGameMode(), GameMode::Normal);
        }
    }
}

TEST_F(StageSelectStartTest, TheLoadingScreenIsAddedOnce) {
    StageSelectLayer* scene = openOnPageOf(11);
    tapOn(buttonOf(scene, 11));
    ASSERT_NE(loadingScreen(scene), nullptr);
    // The loading screen takes the touch; a second start that reaches the screen adds nothing either.
    tapOn(buttonOf(scene, 11));
    // Calls the handler directly, past the loading screen that covers the buttons, and with
    // another stage to tell the two starts apart.
    scene->startTouched(buttonOf(scene, 21));
    EXPECT_EQ(childrenTagged(scene, StageSelectLayer::kTagLoadingScreen), 1);
    // The second start still saves its stage, 21 in place of 11, although it adds no second
    // screen.
    EXPECT_EQ(PrivateUserDefault::getCurrentStage(), 21);
}

TEST_F(StageSelectStartTest, TheLoadingScreenLeadsOnToTheSavedStageOnceItIsReady) {
    provideStageMap(21);
    StageSelectLayer* scene = openOnPageOf(21);
    tapOn(buttonOf(scene, 21));
    PauseLayer* loading = loadingScreen(scene);
    ASSERT_NE(loading, nullptr);
    engine::Node* startMenu = loading->getChildByTag(PauseLayer::kTagStartMenu);
    ASSERT_NE(startMenu, nullptr);
    engine::Node* start = startMenu->getChildByTag(PauseLayer::kTagStartButton);

    // This tap comes before the gauge is full and must have no effect; the wait after it would be
    // long enough for a fade to finish.
    tapOn(start);
    runSeconds(kFadeWait);
    EXPECT_EQ(director()->getRunningScene(), scene);

    runSeconds(4.2f);
    // The gauge has had about 5.2 seconds by now, 1.0 from the wait above and 4.2 here. It must
    // read 100 before the second tap, or that tap would only repeat the first.
    ASSERT_EQ(static_cast<MeterSprite*>(loading->getChildByTag(PauseLayer::kTagGauge))->getPercentage(), 100);
    tapOn(start);
    runSeconds(kFadeWait);
    GameScene* game = runningGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStageNo(), 21);
    EXPECT_TRUE(game->getIsHelp());
}

TEST_F(StageSelectStartTest, AStageWhoseMapCannotBeReadLeavesStageSelectRunning) {
    provideBrokenStageMap(12);
    // Capturing starts before the tap so that the error logged by the failed start is caught.
    wexolo_test::LogCapture log;
    StageSelectLayer* scene = openOnPageOf(12);
    tapOn(buttonOf(scene, 12));
    runSeconds(kFadeWait);
    EXPECT_EQ(director()->getRunningScene(), scene);
    // A tap that missed the button would also leave stage select running; the logged error proves
    // that the start was tried.
    EXPECT_TRUE(log.contains("navigator: the stage could not be built", engine::LogLevel::Error));
}

TEST_F(StageSelectStartTest, TheTitleButtonFadesToTheTitle) {
    StageSelectLayer* scene = openOnPageOf(1);
    tapOn(scene->getMenuItem(StageSelectLayer::kTagTitleButton));
    runFrames(1);
    // Checks the fade first, then the title after it, so a change of scene without a fade fails
    // here.
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director()->getRunningScene()), nullptr);
    runSeconds(kFadeWait);
    EXPECT_NE(dynamic_cast<TitleLayer*>(director()->getRunningScene()), nullptr);
}

}  // namespace
}  // namespace screens_test
