// The clear screen's arrival: the new-record badge, its particle burst and the review request when the
// attempt reached the best score of its mode, and the play count handed to the host on every visit.

#include <string>
#include <vector>

#include "ClearScreenTestSupport.h"
#include "Game/Scene/GameScene.h"
#include "Utils/BestScores.h"
#include "Utils/VisibleRect.h"
#include "engine/app/TransitionFade.h"

namespace menu_screen_test {
namespace {

using Calls = std::vector<std::string>;

// Ranks 1 to 3 of one mode's saved list, highest first; the test writes each value to the rank of
// its position.
struct Best {
    int64_t first;
    int64_t second;
    int64_t third;
};

// Both modes' lists are part of a row, so a row can show that the list of the other mode has no
// say: premium 3 is a record against 3,1,0 although the normal list holds 9,9,9.
struct RecordCase {
    const char* label;
    GameMode mode;
    Best normal;
    Best premium;
    int stage;
    // Also decides the score handed to the clear screen: the stage number when cleared, 0 when
    // failed.
    bool isClear;
    bool record;
};

// Reaching the best is enough, since 7 against 7 counts as well as 8 against 7. A score of 0 is no
// record even where it equals the best (0) or exceeds it (-3), which the two failed rows pin down.
const RecordCase kRecordCases[] = {
    {"cleared 7 with 7,5,2: the new best is its own", GameMode::Normal, {7, 5, 2}, {0, 0, 0}, 7, true, true},
    {"cleared 5 with 7,5,2", GameMode::Normal, {7, 5, 2}, {0, 0, 0}, 5, true, false},
    {"cleared 8 over a best of 7", GameMode::Normal, {7, 5, 2}, {0, 0, 0}, 8, true, true},
    {"failed with an empty list: 0 is no record", GameMode::Normal, {0, 0, 0}, {0, 0, 0}, 4, false, false},
    {"failed with a negative best", GameMode::Normal, {-3, -4, -5}, {0, 0, 0}, 4, false, false},
    {"premium 3 against the premium list", GameMode::Premium, {9, 9, 9}, {3, 1, 0}, 3, true, true},
    {"premium 3 below the premium best", GameMode::Premium, {0, 0, 0}, {4, 3, 1}, 3, true, false},
};

TEST_F(ClearScreenTest, TheBestScoreReachedShowsTheBadgeTheBurstAndTheReviewRequest) {
    for (const RecordCase& c : kRecordCases) {
        SCOPED_TRACE(c.label);
        // The rows share one settings store, so all six ranks are rewritten for each row; a rank
        // left out would keep the value of the row before.
        saveBestList(c.normal.first, c.normal.second, c.normal.third);
        BestScores::set(GameMode::Premium, 1, c.premium.first);
        BestScores::set(GameMode::Premium, 2, c.premium.second);
        BestScores::set(GameMode::Premium, 3, c.premium.third);
        // Cleared before the screen is shown, so the review request counted below belongs to this
        // row and not to an earlier one.
        clearHostCalls();
        ClearLayer* layer = showResult(c.stage, c.isClear ? c.stage : 0, c.isClear, c.mode);
        ASSERT_NE(layer, nullptr);

        const engine::Node* badge = layer->getChildByTag(ClearLayer::kTagNewRecord);
        ASSERT_NE(badge, nullptr);
        // The badge node is there with or without a record; what differs is its visibility. The
        // burst below, in contrast, exists just for a record.
        EXPECT_EQ(badge->isVisible(), c.record);
        // Marked, never faded in.
        EXPECT_EQ(badge->getOpacity(), 0);
        const engine::Node* burst = layer->getChildByTag(ClearLayer::kTagParticle);
        ASSERT_EQ(burst != nullptr, c.record);
        if (burst) {
            EXPECT_EQ(burst->getLocalZOrder(), ClearLayer::kTagParticle);
            EXPECT_EQ(burst->getPosition(), VisibleRect::top() + engine::Vec2(0, 150));
        }

        // The review request follows 0.1 s after the arrival, once.
        runFrames(3);
        // Three frames are 0.05 s at 60 frames a second; with the one frame that show() runs this
        // is still short of the 0.1 s delay.
        EXPECT_EQ(hostCallCount("host: showReviewPopup()"), 0);
        runSeconds(1);
        EXPECT_EQ(hostCallCount("host: showReviewPopup()"), c.record ? 1 : 0);
    }
}

TEST_F(ClearScreenTest, EveryVisitCountsAPlayAndHandsTheHostItsMoment) {
    // Starting from 41 makes the first visit expect 42, so a count that restarted at 1 would fail.
    PrivateUserDefault::setPlayCount(41);
    struct Visit {
        int stage;
        bool isClear;
    };
    // A cleared stage, the same stage failed and stage 50 all count alike.
    const Visit visits[] = {{3, true}, {3, false}, {50, true}};
    int expected = 41;
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.stage);
        saveBestList(99, 99, 99);  // no record, no review request among the calls
        // Must come before showResult, because the calls under test are made while the screen
        // arrives.
        clearHostCalls();
        ASSERT_NE(showResult(visit.stage, visit.isClear ? visit.stage : 0, visit.isClear), nullptr);
        ++expected;
        EXPECT_EQ(PrivateUserDefault::getPlayCount(), expected);
        const std::string count = std::to_string(expected);
        // The whole list is compared, so an extra call or a changed order fails too. On the first
        // visit both counts read 42, the value after the increment.
        EXPECT_EQ(hostCalls(),
                  (Calls{"host: onSceneEnter(2)", "host: reportFlurryWithGameCount(" + count + ")",
                         "host: showOptionalAd(" + count + ")"}));
        EXPECT_TRUE(SoundManager::getInstance()->isBackgroundMusicPlaying());
        // Once per visit, however long the screen stays.
        runSeconds(2);
        EXPECT_EQ(hostCallCount("host: showOptionalAd(" + count + ")"), 1);
        EXPECT_EQ(PrivateUserDefault::getPlayCount(), expected);
    }
}

TEST_F(ClearScreenTest, TheInterstitialMomentWaitsForTheFadeIn) {
    // Built by hand because showResult replaces the scene at once, without a fade. The stage is
    // saved before the scene is created, in the same order as there.
    PrivateUserDefault::setCurrentStage(3);
    engine::Scene* scene = ClearLayer::sceneWithResult(GameMode::Normal, 0, false);
    ASSERT_NE(scene, nullptr);
    clearHostCalls();
    director()->replaceScene(engine::TransitionFade::create(0.3f, scene));
    // 12 frames, inside the 0.3 s fade. The 30 frames that follow bring the total to 0.7 s, well
    // past its end.
    runSeconds(0.2f);
    EXPECT_EQ(hostCallCount("host: showOptionalAd(1)"), 0);
    runSeconds(0.5f);
    EXPECT_EQ(hostCallCount("host: onSceneEnter(2)"), 1);
    EXPECT_EQ(hostCallCount("host: showOptionalAd(1)"), 1);
    // The count in the fresh store goes from 0 to 1, which is also the number in the host call
    // expected above.
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 1);
}

}  // namespace
}  // namespace menu_screen_test
