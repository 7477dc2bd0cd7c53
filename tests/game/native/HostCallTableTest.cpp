/*
 * Runs the rows of the shared call table through a recorder and compares the one line each call
 * leaves with the row's traced text. The other tests pin what the table leaves out: the fallback
 * answers, a function that answers without a host call, and the codes and names handed over as
 * arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "Native/NativeInterface.h"
#include "game/native/HostCallRecorder.h"
#include "game/native/HostCallTable.h"

namespace {

using wexolo_test::HostCallCase;
using wexolo_test::HostCallRecorder;
using wexolo_test::kHostCalls;

TEST(HostCalls, EachFunctionAsksItsHostMethodOnceWithItsArguments) {
    for (const HostCallCase& c : kHostCalls) {
        SCOPED_TRACE(c.label);
        // Built anew in each pass, so the list starts empty and the hook is cleared before the
        // next row sets its own.
        HostCallRecorder recorder;
        c.call();
        // Guards the index below; a call that traces nothing would leave no element 0.
        ASSERT_EQ(recorder.calls().size(), 1u);
        EXPECT_EQ(recorder.calls()[0], c.traced);
    }
}

TEST(HostCalls, WithoutAHostTheBooleanAnswersAreFalse) {
    EXPECT_FALSE(getIsConnected());
    EXPECT_FALSE(showPopAdReviewRequestWithTag("review"));
}

TEST(HostCalls, NeedToDisplayIsTrueWithoutAskingTheHost) {
    HostCallRecorder recorder;
    EXPECT_TRUE(getIsNeedToDisplay());
    EXPECT_TRUE(recorder.calls().empty());
}

TEST(HostCalls, ScreenCodesAndEventNames) {
    // These numbers cross the bridge as plain integers: Pause is traced as onSceneEnter(4), so
    // renumbering changes what the host receives.
    EXPECT_EQ(static_cast<int>(GameSceneCode::Game), 0);
    EXPECT_EQ(static_cast<int>(GameSceneCode::Title), 1);
    EXPECT_EQ(static_cast<int>(GameSceneCode::Clear), 2);
    EXPECT_EQ(static_cast<int>(GameSceneCode::Help), 3);
    EXPECT_EQ(static_cast<int>(GameSceneCode::Pause), 4);
    EXPECT_EQ(static_cast<int>(GameSceneCode::StageSelect), 5);
    const std::pair<const char*, const char*> names[] = {
        {AnalyticsEvent::T_GAME_START, "T_GAME_START"},
        {AnalyticsEvent::T_HELP, "T_HELP"},
        {AnalyticsEvent::T_WORLD_RANKING, "T_WORLD_RANKING"},
        {AnalyticsEvent::T_QUIBRA_APPS, "T_QUIBRA_APPS"},
        {AnalyticsEvent::T_RECOMMEND_BUTTON, "T_RECOMMEND_BUTTON"},
        {AnalyticsEvent::T_SOUND_ON, "T_SOUND_ON"},
        {AnalyticsEvent::T_SOUND_OFF, "T_SOUND_OFF"},
        {AnalyticsEvent::T_TWITTER, "T_TWITTER"},
        {AnalyticsEvent::P_QUIBRA_APPS, "P_QUIBRA_APPS"},
        {AnalyticsEvent::E_TITLE_BUTTON, "E_TITLE_BUTTON"},
        {AnalyticsEvent::E_RETRY_BUTTON, "E_RETRY_BUTTON"},
        {AnalyticsEvent::E_OTHER_BUTTON, "E_OTHER_BUTTON"},
        {AnalyticsEvent::E_TWITTER, "E_TWITTER"},
    };
    // Compares characters, not pointers, since the host gets the text itself.
    for (const auto& [constant, text] : names)
        EXPECT_STREQ(constant, text);
}

}  // namespace
