// The retry button: a new attempt at the same stage and mode without the help picture, through a 0.8-s
// fade; an interstitial only when the last one is more than 180 s ago; nothing once the attempt has
// ended.

#include "SceneTestSupport.h"

using engine::Vec2;

namespace scene_test {
namespace {

class RetryTest : public SceneTest {
protected:
    // Presses retry on a scene in play and waits for the fade to end; the new scene, or null.
    GameScene* retry(GameScene* scene) {
        tap(centreOf(retryButton(scene)));
        runFrames(1);
        runUntil([] { return !director()->isTransitionRunning(); }, 120);
        auto* next = dynamic_cast<GameScene*>(director()->getRunningScene());
        return next == scene ? nullptr : next;
    }
};

TEST_F(RetryTest, RetryStartsTheSameStageAgainWithoutHelpThroughAFade) {
    provideStage(8);
    GameScene* scene = runStage(8, true, GameMode::Premium);
    ASSERT_NE(scene, nullptr);
    startPlay();
    tap(centreOf(retryButton(scene)));
    EXPECT_TRUE(effectPlayed(kButtonSound));
    // The change takes effect on the next frame.
    runFrames(1);
    ASSERT_TRUE(director()->isTransitionRunning());
    const int fade = runUntil([] { return !director()->isTransitionRunning(); }, 120);
    EXPECT_GE(fade, 47);
    EXPECT_LE(fade, 50);
    auto* next = dynamic_cast<GameScene*>(director()->getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, scene);
    EXPECT_EQ(next->getGameMode(), GameMode::Premium);
    EXPECT_EQ(next->getStageNo(), 8);
    EXPECT_FALSE(next->getIsHelp());
    EXPECT_FALSE(next->getIsGameStart());
    EXPECT_FALSE(next->getChildByTag(GameScene::kTagHelp)->isVisible());
}

TEST_F(RetryTest, AnInterstitialOnlyWhenTheLastOneIsMoreThanThreeMinutesAgo) {
    struct Press {
        const char* label;
        int64_t now;
        bool shown;
        int storedAfter;
    };
    // The launch noted 1000.
    const Press presses[] = {
        {"180 s after launch", 1180, false, 1000},   {"181 s after launch", 1181, true, 1181},
        {"100 s after that one", 1281, false, 1181}, {"exactly 180 s after it", 1361, false, 1181},
        {"181 s after it", 1362, true, 1362},
    };
    PrivateUserDefault::setShowAdTime(1000);
    provideStage(8);
    GameScene* scene = runStage(8);
    ASSERT_NE(scene, nullptr);
    for (const Press& p : presses) {
        SCOPED_TRACE(p.label);
        startPlay();
        GameClock::set(p.now);
        _hostCalls.clear();
        GameScene* next = retry(scene);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(hostCallsOf("showOptionalAd").size(), p.shown ? 1u : 0u);
        if (p.shown) {
            EXPECT_EQ(hostCallsOf("showOptionalAd")[0], "host: showOptionalAd(0)");
        }
        EXPECT_EQ(PrivateUserDefault::getShowAdTime(), p.storedAfter);
        scene = next;
    }
}

TEST_F(RetryTest, RetryIsInertOnceTheAttemptHasEnded) {
    struct Case {
        const char* label;
        bool over;
        bool clear;
    };
    const Case cases[] = {{"over", true, false}, {"cleared, not yet over", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        provideStage(8);
        GameScene* scene = runStage(8);
        ASSERT_NE(scene, nullptr);
        startPlay();
        scene->setIsGameOver(c.over);
        scene->setIsGameClear(c.clear);
        GameClock::set(1000000);
        _hostCalls.clear();
        scene->retryTouched(nullptr);
        runFrames(2);
        EXPECT_FALSE(director()->isTransitionRunning());
        EXPECT_EQ(director()->getRunningScene(), scene);
        EXPECT_TRUE(_hostCalls.empty());
        EXPECT_FALSE(effectPlayed(kButtonSound));
    }
}

}  // namespace
}  // namespace scene_test
