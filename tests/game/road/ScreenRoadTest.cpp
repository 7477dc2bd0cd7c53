// The roads between the screens around an attempt: the help screen over the title, the clear screen's
// title, stage select and retry buttons, and a stage whose map cannot be read.

#include "Screens/HelpLayer.h"
#include "game/road/RoadTestSupport.h"
#include "support/LogCapture.h"

namespace road_test {
namespace {

using Calls = std::vector<std::string>;

class ScreenRoadTest : public RoadTest {
protected:
    // Launch, start, stage 1 played out with `bomb`: the clear screen, its arrival's host calls taken.
    ClearLayer* playStageOne(const Vec2& bomb) {
        launchGame();
        if (!toStageSelect())
            return nullptr;
        touchStage(1);
        GameScene* game = runUntilGame();
        ClearLayer* clear = game ? playOut(game, bomb) : nullptr;
        runFrames(1);
        takeHostCalls();
        return clear;
    }
};

TEST_F(ScreenRoadTest, TheHelpScreenOpensOverTheTitleAndClosesBackToIt) {
    launchGame();
    TitleLayer* title = only<TitleLayer>();
    ASSERT_NE(title, nullptr);
    takeHostCalls();
    engine::MenuItem* helpIcon = item(title, TitleLayer::kTagIconMenu, TitleLayer::kTagHelpIcon);
    ASSERT_NE(helpIcon, nullptr);
    tap(helpIcon);
    HelpLayer* help = only<HelpLayer>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(takeHostCalls(), (Calls{"host: reportFlurryWithEvent(\"T_HELP\")", "host: onSceneEnter(3)"}));

    // Its close button is a full-screen picture: a touch on the title's start button beneath lands on it
    // and closes the help instead of leaving the title.
    tap(item(title, TitleLayer::kTagMainMenu, TitleLayer::kTagStart));
    runFrames(60);
    EXPECT_EQ(only<TitleLayer>(), title);
    EXPECT_EQ(only<HelpLayer>(), nullptr);
    EXPECT_EQ(takeHostCalls(), (Calls{"host: onSceneEnter(1)"}));
    EXPECT_NE(toStageSelect(), nullptr);
}

TEST_F(ScreenRoadTest, TheClearScreensButtonsLeadOn) {
    struct Case {
        const char* label;
        Vec2 bomb;
        int button;
        Calls calls;  // from the touch until the next screen is shown
    };
    const Case cases[] = {
        {"title after a clear",
         kClearingBomb,
         ClearLayer::kTagTitle,
         {"host: reportFlurryWithEvent(\"E_TITLE_BUTTON\")", "host: showOptionalAdRank()",
          "host: onSceneEnter(1)"}},
        {"stage select after a clear",
         kClearingBomb,
         ClearLayer::kTagSelect,
         {"host: reportFlurryWithEvent(\"E_OTHER_BUTTON\")", "host: onSceneEnter(5)"}},
        {"retry after a failure",
         kHarmlessBomb,
         ClearLayer::kTagRetry,
         {"host: reportFlurryWithEvent(\"E_RETRY_BUTTON\")", "host: onSceneEnter(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClearLayer* clear = playStageOne(c.bomb);
        ASSERT_NE(clear, nullptr);
        engine::MenuItem* button = item(clear, ClearLayer::kTagMenu, c.button);
        ASSERT_NE(button, nullptr);
        tap(button);
        runUntil([] { return only<ClearLayer>() == nullptr && !director()->isTransitionRunning(); }, 240);
        runFrames(1);
        EXPECT_EQ(takeHostCalls(), c.calls);
        if (c.button == ClearLayer::kTagTitle) {
            EXPECT_NE(only<TitleLayer>(), nullptr);
        } else if (c.button == ClearLayer::kTagSelect) {
            StageSelectLayer* select = only<StageSelectLayer>();
            ASSERT_NE(select, nullptr);
            EXPECT_EQ(select->getUnlockedStage(), 2);
            EXPECT_TRUE(select->getMenuItem(StageSelectLayer::kTagFirstStageButton + 1)->isEnabled());
            EXPECT_FALSE(select->getMenuItem(StageSelectLayer::kTagFirstStageButton + 2)->isEnabled());
        } else {
            GameScene* game = only<GameScene>();
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->getStageNo(), 1);
            EXPECT_FALSE(game->getIsHelp());
        }
        director()->end();
        _application.reset();
    }
}

TEST_F(ScreenRoadTest, AStageWhoseMapCannotBeReadLeavesThePlayerOnStageSelect) {
    std::ofstream(_maps.file("data/stage_03.tmx")) << "<map version=\"1.8\" orientation=\"orthogonal\"";
    launchGame(3);
    StageSelectLayer* select = toStageSelect();
    ASSERT_NE(select, nullptr);
    wexolo_test::LogCapture log;
    touchStage(3);
    runFrames(120);
    EXPECT_EQ(only<StageSelectLayer>(), select);
    EXPECT_FALSE(log.errors().empty());
    touchStage(1);
    GameScene* game = runUntilGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStageNo(), 1);
}

}  // namespace
}  // namespace road_test
