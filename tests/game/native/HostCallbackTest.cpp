// The natives the host calls back; they exist only where the engine is built with JNI.
#ifdef ENGINE_WITH_JNI

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Native/NativeInterface.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/NoRenderView.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "support/DirectorTest.h"

namespace {

// The host's callbacks on a director with a 720 x 1280 frame and a 320-unit-wide design.
class HostCallbackTest : public wexolo_test::DirectorTest {
protected:
    // A scene has to be running before a test calls tweetCompleted, because the delayed event
    // lives and dies with that scene. The listeners go on last, so both counters start from 0 with
    // nothing dispatched yet.
    void SetUp() override {
        engine::NoRenderView* view = engine::NoRenderView::create("callbacks", 720, 1280);
        view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(view);
        _scene = engine::Scene::create();
        director()->runWithScene(_scene);
        listen(kTweetCompletedEvent, _tweets);
        listen(kHintQuotaMetEvent, _hints);
    }

    void listen(const char* event, int& counter) {
        // The lambda keeps a reference to the fixture's counter, so the counter has to be a member
        // that outlives the listener's use, not a local of the caller.
        auto* listener =
            engine::EventListenerCustom::create(event, [&counter](engine::EventCustom*) { ++counter; });
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    int _tweets = 0;
    int _hints = 0;
};

TEST_F(HostCallbackTest, WindowSizeIsInDesignUnits) {
    // Both JNI arguments are null throughout these tests, so the natives must do their work
    // without using the environment or the class.
    EXPECT_FLOAT_EQ(Java_jp_co_quibra_Wexolo_Wexolo_windowSizeX(nullptr, nullptr), 320.0f);
    // The frame is 720 wide for 320 units, a scale of 2.25, and 1280 / 2.25 is about 568.9. The
    // expected height is the whole number 569, not the 480 asked for in SetUp.
    EXPECT_FLOAT_EQ(Java_jp_co_quibra_Wexolo_Wexolo_windowSizeY(nullptr, nullptr), 569.0f);
}

TEST_F(HostCallbackTest, TweetCompletedDispatchesOnceATenthOfASecondLater) {
    Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(nullptr, nullptr, JNI_TRUE);
    EXPECT_EQ(_tweets, 0);
    // Five frames are about 0.083 s, short of the delay, and two more make about 0.117 s, past it.
    // The sixth frame falls on the limit itself, where rounding could decide, so nothing is
    // checked there.
    runFrames(5);  // 5/60 s
    EXPECT_EQ(_tweets, 0);
    runFrames(2);  // 7/60 s
    EXPECT_EQ(_tweets, 1);
    // A further second of frames shows that the event does not repeat.
    runFrames(60);
    EXPECT_EQ(_tweets, 1);
    EXPECT_EQ(_hints, 0);
}

TEST_F(HostCallbackTest, TweetEventDiesWithTheSceneThatWasRunning) {
    Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(nullptr, nullptr, JNI_TRUE);
    // One frame lets the delay start without running out. The 30 frames after the scene change are
    // half a second, five times the delay, so an event that outlived its scene would be counted.
    runFrames(1);
    director()->replaceScene(engine::Scene::create());
    runFrames(30);
    EXPECT_EQ(_tweets, 0);
}

TEST_F(HostCallbackTest, TweetNotCompletedDispatchesNothing) {
    Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(nullptr, nullptr, JNI_FALSE);
    runFrames(30);
    EXPECT_EQ(_tweets, 0);
    // The counter only shows that no event has come yet; an empty action list shows that none is
    // waiting on the scene either.
    EXPECT_EQ(_scene->getNumberOfRunningActions(), 0u);
}

TEST_F(HostCallbackTest, HintQuotaMetDispatchesBeforeReturning) {
    Java_jp_co_quibra_GameUtils_Rewards_HintHelper_hintNormCompleted(nullptr, nullptr, JNI_TRUE);
    // No frame runs between the call and this check, so the event must have been dispatched inside
    // the call, unlike the tweet event, which waits.
    EXPECT_EQ(_hints, 1);
    runFrames(30);
    EXPECT_EQ(_hints, 1);
    EXPECT_EQ(_tweets, 0);
}

TEST_F(HostCallbackTest, HintQuotaNotMetDispatchesNothing) {
    Java_jp_co_quibra_GameUtils_Rewards_HintHelper_hintNormCompleted(nullptr, nullptr, JNI_FALSE);
    runFrames(30);
    EXPECT_EQ(_hints, 0);
}

TEST_F(HostCallbackTest, EachCallbackWritesItsDebugLinesUnderTheBridgeTag) {
    struct Case {
        const char* label;
        std::function<void()> call;
        const char* written;
    };
    // The window rows expect two lines, one with the bare name and one with the value to six
    // decimals. The tweet row runs no frame, so its line must be written during the call, not when
    // the delayed event fires.
    const Case cases[] = {
        {"window width", [] { Java_jp_co_quibra_Wexolo_Wexolo_windowSizeX(nullptr, nullptr); },
         "D/NativeInterface: windowSizeX\nD/NativeInterface: windowSizeX 320.000000\n"},
        {"window height", [] { Java_jp_co_quibra_Wexolo_Wexolo_windowSizeY(nullptr, nullptr); },
         "D/NativeInterface: windowSizeY\nD/NativeInterface: windowSizeY 569.000000\n"},
        {"hint quota met",
         [] { Java_jp_co_quibra_GameUtils_Rewards_HintHelper_hintNormCompleted(nullptr, nullptr, JNI_TRUE); },
         "D/NativeInterface: ヒントを得るためのノルマ達成\n"},
        {"hint quota not met",
         [] {
             Java_jp_co_quibra_GameUtils_Rewards_HintHelper_hintNormCompleted(nullptr, nullptr, JNI_FALSE);
         },
         "D/NativeInterface: ヒントを得るためのノルマをこなしていない\n"},
        {"tweet completed",
         [] {
             Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(nullptr, nullptr,
                                                                                    JNI_TRUE);
         },
         "D/NativeInterface: ツイート完了\n"},
        {"tweet not completed",
         [] {
             Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(nullptr, nullptr,
                                                                                    JNI_FALSE);
         },
         "D/NativeInterface: ツイートのノルマをこなしていない\n"},
    };
    // The threshold is shared by the whole process, so it is kept here and put back after the
    // loop. Debug is set because a higher threshold would drop the very lines compared.
    const engine::LogLevel threshold = engine::logThreshold();
    engine::setLogThreshold(engine::LogLevel::Debug);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        c.call();
        // Ends the capture begun for this row and compares the whole text, so an extra line fails
        // as surely as a missing one.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written);
    }
    engine::setLogThreshold(threshold);
}

}  // namespace

#endif
