// The in-game retry asks for an interstitial only when more than 180 s have passed since the last one,
// or since the launch for the first; the clear screen's request is not limited by that time.

#include <algorithm>

#include "game/road/RoadTestSupport.h"

namespace road_test {
namespace {

class RetryInterstitialTest : public RoadTest {
protected:
    // Stage 1 from stage select, in play.
    GameScene* playStage() {
        launchGame();
        if (!toStageSelect())
            return nullptr;
        touchStage(1);
        GameScene* game = runUntilGame();
        if (game)
            startPlay();
        return game && game->getIsGameStart() ? game : nullptr;
    }
    // The retry button at `secondsAfterLaunch`: the new attempt, in play. Whether the host was asked for
    // an interstitial goes to `asked`.
    GameScene* retryAt(GameScene* game, int64_t secondsAfterLaunch, bool& asked) {
        GameClock::set(kLaunchTime + secondsAfterLaunch);
        _host.clear();
        tap(retryButton(game));
        asked = _host.count("host: showOptionalAd(0)") == 1;
        GameScene* next = runUntilGame(game);
        if (next)
            startPlay();
        return next && next->getIsGameStart() ? next : nullptr;
    }
};

TEST_F(RetryInterstitialTest, RetriesAskForOneInterstitialPer180Seconds) {
    struct Case {
        const char* label;
        std::vector<int64_t> retries;  // seconds after the launch
        std::vector<bool> asked;
    };
    const Case cases[] = {
        {"the first retry within 180 s of the launch", {100}, {false}},
        {"a retry exactly 180 s after the launch", {180}, {false}},
        {"a retry 181 s after the launch", {181}, {true}},
        {"two retries within 180 s", {181, 300}, {true, false}},
        {"two retries more than 180 s apart", {181, 362}, {true, true}},
        {"the first too early, the second late enough", {179, 181}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameClock::set(kLaunchTime);
        GameScene* game = playStage();
        ASSERT_NE(game, nullptr);
        for (size_t i = 0; i < c.retries.size(); ++i) {
            SCOPED_TRACE(i);
            bool asked = false;
            game = retryAt(game, c.retries[i], asked);
            EXPECT_EQ(asked, c.asked[i]);
            ASSERT_NE(game, nullptr);
        }
        director()->end();
        _application.reset();
    }
}

TEST_F(RetryInterstitialTest, TheClearScreensInterstitialIsNotLimitedByTheRetrys) {
    GameScene* game = playStage();
    ASSERT_NE(game, nullptr);
    bool asked = false;
    game = retryAt(game, 181, asked);
    ASSERT_TRUE(asked);
    ASSERT_NE(game, nullptr);
    _host.clear();
    setBombAt(game, kClearingBomb);
    runUntil([game] { return game->getIsGameOver(); }, 900);
    ASSERT_NE(runUntilShown<ClearLayer>(nullptr, 300), nullptr);
    runFrames(1);
    EXPECT_EQ(_host.count("host: showOptionalAd(1)"), 1);
    EXPECT_EQ(_host.count("host: showOptionalAd(0)"), 0);
}

TEST_F(RetryInterstitialTest, TheRetryButtonIsInertOnceTheAttemptHasEnded) {
    GameScene* game = playStage();
    ASSERT_NE(game, nullptr);
    game->gameEnd(false);
    GameClock::set(kLaunchTime + 1000);
    _host.clear();
    tap(retryButton(game));
    runFrames(30);
    EXPECT_EQ(_host.count("host: showOptionalAd(0)"), 0);
    EXPECT_EQ(runningScene(), game);
}

}  // namespace
}  // namespace road_test
