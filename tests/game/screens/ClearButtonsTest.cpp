// The clear screen's buttons: next stage straight on or through the loading screen before every tenth
// stage from 11, the loading screen's start, the button sound and the music, the title button disabling
// itself, and the Twitter share text.

#include <string>
#include <vector>

#include "ClearScreenTestSupport.h"
#include "Game/Scene/GameScene.h"
#include "Screens/PauseLayer.h"
#include "Screens/ShareText.h"
#include "Screens/StageSelectLayer.h"
#include "Screens/TitleLayer.h"
#include "engine/scene/MenuItem.h"

namespace menu_screen_test {
namespace {

using Calls = std::vector<std::string>;

const std::string kHashtags = "\n#Krumpa #クイブラ #Quibra";
// The link comes from ShareText, so the tests fix the wording and the line breaks around it but
// follow a change of the link itself.
const std::string kStoreLine = std::string("\n【Storeはコチラ☆】") + ShareText::kStoreLink;

// The lookups return null when a node is absent or of another type, so a test asserts on the
// result before it reads from it. The layer passed in must not be null.
class ClearButtonsTest : public ClearScreenTest {
protected:
    static engine::MenuItem* menuItem(const ClearLayer* layer, int tag) {
        return dynamic_cast<engine::MenuItem*>(buttonOf(layer, tag));
    }
    // Null until the next button has opened the loading screen as a child of the clear layer.
    static PauseLayer* loadingOf(const ClearLayer* layer) {
        return dynamic_cast<PauseLayer*>(layer->getChildByTag(ClearLayer::kTagLoading));
    }
    // Accepts null, so it can be chained onto loadingOf without a check in between.
    static engine::MenuItem* startOf(const PauseLayer* loading) {
        const engine::Node* menu = loading ? loading->getChildByTag(PauseLayer::kTagStartMenu) : nullptr;
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(PauseLayer::kTagStartButton))
                    : nullptr;
    }
};

struct NextCase {
    int cleared;
    bool throughLoading;
};

// The stage to come decides, not the one cleared: 10 leads to 11 and 20 to 21, both through the
// loading screen, while 9 leads to 10 and 11 to 12 straight on. 49 leads to 50, also straight on.
const NextCase kNextCases[] = {
    {1, false},  {9, false}, {10, true}, {11, false}, {20, true},
    {21, false}, {30, true}, {40, true}, {49, false},
};

TEST_F(ClearButtonsTest, NextGoesOnOrOpensTheLoadingScreenBeforeEveryTenthStageFromEleven) {
    for (const NextCase& c : kNextCases) {
        const int next = c.cleared + 1;
        SCOPED_TRACE("cleared " + std::to_string(c.cleared));
        provideStageMap(next);
        saveBestList(99, 99, 99);  // no record: no review request among the calls
        ClearLayer* layer = showResult(c.cleared, c.cleared, true);
        ASSERT_NE(layer, nullptr);
        // Drops the calls of the clear screen's own arrival, so the lists below begin with the
        // touch on next.
        clearHostCalls();
        tapOn(menuItem(layer, ClearLayer::kTagNext));
        if (!c.throughLoading) {
            // The cast gives null if the clear screen or a transition is still running after the
            // wait, so it also proves that the fade has ended.
            auto* game = dynamic_cast<GameScene*>(settledScene());
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->getStageNo(), next);
            EXPECT_FALSE(game->getIsHelp());
            EXPECT_EQ(game->getGameMode(), GameMode::Normal);
            EXPECT_EQ(hostCalls(),
                      (Calls{"host: reportFlurryWithEvent(\"E_OTHER_BUTTON\")", "host: onSceneEnter(0)"}));
            continue;
        }
        // Read right after the tap without waiting for a fade, because the loading screen opens
        // over the clear screen within that frame.
        EXPECT_EQ(hostCalls(),
                  (Calls{"host: reportFlurryWithEvent(\"E_OTHER_BUTTON\")", "host: onSceneEnter(4)"}));
        // The next stage is already saved when the loading screen opens; its start button later
        // reads the stage from there.
        EXPECT_EQ(PrivateUserDefault::getCurrentStage(), next);
        PauseLayer* loading = loadingOf(layer);
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getLocalZOrder(), ClearLayer::kTagLoading);
        // The cast is needed to compare the same base pointer. With the clear layer as delegate,
        // the loading screen's start reaches the clear layer.
        EXPECT_EQ(loading->getDelegate(), static_cast<PauseDelegate*>(layer));
        ASSERT_NE(startOf(loading), nullptr);
        // The clear screen stays underneath; a second touch on next lands on the loading screen.
        tapOn(menuItem(layer, ClearLayer::kTagNext));
        runSeconds(kFadeWait);
        // After the second touch the same scene runs, there is still one loading screen and the
        // stage has not moved on again: after clearing 10 it stays 11, not 12.
        EXPECT_EQ(director()->getRunningScene(), layer->getParent());
        EXPECT_EQ(childrenTagged(layer, ClearLayer::kTagLoading), 1);
        EXPECT_EQ(PrivateUserDefault::getCurrentStage(), next);
    }
}

TEST_F(ClearButtonsTest, TheLoadingScreensStartLeadsToTheSavedStageWithoutHelp) {
    provideStageMap(11);
    ClearLayer* layer = showResult(10, 10, true);
    ASSERT_NE(layer, nullptr);
    tapOn(menuItem(layer, ClearLayer::kTagNext));
    engine::MenuItem* start = startOf(loadingOf(layer));
    ASSERT_NE(start, nullptr);
    // 306 frames, after which the start button must be enabled; the tap below relies on that.
    runSeconds(5.1f);
    ASSERT_TRUE(start->isEnabled());
    // The touch on next has already played this sound, so a new play shows as a changed id, not as
    // an id other than 0.
    const unsigned int before = latestPlay(kButtonSound);
    clearHostCalls();
    tapOn(start);
    EXPECT_NE(latestPlay(kButtonSound), before);
    auto* game = dynamic_cast<GameScene*>(settledScene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStageNo(), 11);
    EXPECT_FALSE(game->getIsHelp());
    // Unlike next, the start button reports no button event; entering the game is the single call.
    EXPECT_EQ(hostCalls(), (Calls{"host: onSceneEnter(0)"}));
}

// One row per button. Retry and stage select are tried on a failed result, the others on a cleared
// one.
struct ButtonCase {
    const char* label;
    bool isClear;
    int button;
    bool leaves;  // fades to another screen
    bool musicGoesOn;
};

const ButtonCase kButtonCases[] = {
    {"title", true, ClearLayer::kTagTitle, true, false},
    {"next", true, ClearLayer::kTagNext, true, false},
    {"retry", false, ClearLayer::kTagRetry, true, false},
    {"stage select", false, ClearLayer::kTagSelect, true, false},
    {"Twitter", true, ClearLayer::kTagTwitter, false, true},
};

TEST_F(ClearButtonsTest, EachButtonSoundsAndOnlyTwitterKeepsTheMusicAndTheScreen) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.label);
        // Stage 3 is needed for retry and stage 4 for next; every row gets both, whichever button
        // it presses.
        provideStageMap(3);
        provideStageMap(4);
        ClearLayer* layer = showResult(3, c.isClear ? 3 : 0, c.isClear);
        ASSERT_NE(layer, nullptr);
        // Without music playing beforehand, finding it stopped after the tap would prove nothing.
        ASSERT_TRUE(SoundManager::getInstance()->isBackgroundMusicPlaying());
        const unsigned int before = latestPlay(kButtonSound);
        engine::MenuItem* button = menuItem(layer, c.button);
        ASSERT_NE(button, nullptr);
        // Held, so that it can be compared once the button has replaced it (and freed the layer).
        engine::Node* resultScene = layer->getParent();
        resultScene->retain();
        tapOn(button);
        EXPECT_NE(latestPlay(kButtonSound), before);
        // Checked before settledScene, so music started by the following screen cannot be mistaken
        // for music that went on.
        EXPECT_EQ(SoundManager::getInstance()->isBackgroundMusicPlaying(), c.musicGoesOn);
        engine::Scene* shown = settledScene();
        EXPECT_EQ(shown != resultScene, c.leaves);
        resultScene->release();
    }
}

TEST_F(ClearButtonsTest, ThePressedTitleButtonDisablesItself) {
    ClearLayer* layer = showResult(3, 3, true);
    ASSERT_NE(layer, nullptr);
    engine::MenuItem* title = menuItem(layer, ClearLayer::kTagTitle);
    ASSERT_NE(title, nullptr);
    // Called directly with the button as sender, so its state can be read before another frame
    // runs and the layer is replaced.
    layer->titleButtonTouched(title);
    EXPECT_FALSE(title->isEnabled());
    EXPECT_TRUE(menuItem(layer, ClearLayer::kTagNext)->isEnabled());
    EXPECT_NE(dynamic_cast<TitleLayer*>(settledScene()), nullptr);
}

TEST_F(ClearButtonsTest, APausePanelsBackToTitleOverTheResultGoesToTheTitle) {
    ClearLayer* layer = showResult(3, 3, true);
    ASSERT_NE(layer, nullptr);
    // The clear layer is the panel's delegate, so the panel's title button ends in the clear
    // layer's titleTouched and not in its own menu item.
    PauseLayer* panel = PauseLayer::create(layer, false);
    ASSERT_NE(panel, nullptr);
    layer->addChild(panel, ClearLayer::kTagLoading + 1);
    const engine::Node* menu = panel->getChildByTag(PauseLayer::kTagButtonMenu);
    auto* back = menu
                     ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(PauseLayer::kTagBackToTitleButton))
                     : nullptr;
    ASSERT_NE(back, nullptr);
    panel->titleTouched(back);
    EXPECT_NE(dynamic_cast<TitleLayer*>(settledScene()), nullptr);
}

// The text is checked twice: as composed by shareText, and as it reaches the host from a real
// touch on the button.
TEST_F(ClearButtonsTest, TwitterSharesTheSavedStageAndTheResult) {
    struct Case {
        int stage;
        bool isClear;
        std::string text;
    };
    // The failed text has a space before its line break and the cleared one has none; the
    // comparison is exact, so both must stay as they are.
    const Case cases[] = {
        {3, true, "ステージ3をクリア！\n脳トレ系爆弾パズルが今人気！！" + kHashtags + kStoreLine},
        {12, false, "ステージ12を失敗！！ \n脳トレ系爆弾パズルが今人気！！" + kHashtags + kStoreLine},
        {50, true, "ステージ50をクリア！\n脳トレ系爆弾パズルが今人気！！" + kHashtags + kStoreLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(ClearLayer::shareText(c.stage, c.isClear), c.text);
        // showResult saves the stage and passes score 0 for the failed row, so the 12 in its
        // message comes from the saved stage and not from the score.
        ClearLayer* layer = showResult(c.stage, c.isClear ? c.stage : 0, c.isClear);
        ASSERT_NE(layer, nullptr);
        clearHostCalls();
        tapOn(menuItem(layer, ClearLayer::kTagTwitter));
        // The event is reported before the message is launched. The text stands in the recorded
        // call with its line breaks unescaped, so it can be joined in as it is.
        EXPECT_EQ(hostCalls(), (Calls{"host: reportFlurryWithEvent(\"E_TWITTER\")",
                                      "host: launchTwitterWithMessage(\"" + c.text + "\")"}));
    }
}

}  // namespace
}  // namespace menu_screen_test
