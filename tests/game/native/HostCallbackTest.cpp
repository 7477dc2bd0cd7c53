// The natives the host calls back; they exist only where the engine is built with JNI.
#ifdef ENGINE_WITH_JNI

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "Native/NativeInterface.h"
#include "engine/app/Director.h"
#include "engine/app/EngineThread.h"
#include "engine/base/Log.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/NoRenderView.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "support/DirectorTest.h"
#include "support/LogCapture.h"

namespace {

// The host's callbacks on a director with a 720 x 1280 frame and a 320-unit-wide design, this thread
// being the engine's as a host's createView makes it.
class HostCallbackTest : public wexolo_test::DirectorTest {
protected:
    void SetUp() override {
        // The natives refuse a thread that is not bound as the engine's, so the binding is made
        // before a test can call one.
        engine::EngineThread::bind();
        // The frame is 720 x 1280 pixels and the design asks for 320 x 480; the width is kept and
        // the height follows the frame, so the window is 320 x 569.
        engine::NoRenderView* view = engine::NoRenderView::create("callbacks", 720, 1280);
        view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(view);
        _scene = engine::Scene::create();
        director()->runWithScene(_scene);
        listen(kTweetCompletedEvent, _tweets);
        listen(kHintQuotaMetEvent, _hints);
    }

    void TearDown() override {
        // The binding outlives the fixture unless it is undone here, and the next SetUp makes its
        // own.
        engine::EngineThread::unbind();
        wexolo_test::DirectorTest::TearDown();
    }

    // The lambda keeps a reference to the counter, so pass a fixture member, not a local of the
    // test body: the listener can still fire in later frames.
    void listen(const char* event, int& counter) {
        auto* listener =
            engine::EventListenerCustom::create(event, [&counter](engine::EventCustom*) { ++counter; });
        // Registered with a priority and no node, so the listener does not depend on the running
        // scene. The test that replaces the scene needs this: its zero must come from the lost
        // event, not from a lost listener.
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    // GoogleTest builds a new fixture for each test, so both counters start at 0 without a reset.
    int _tweets = 0;
    int _hints = 0;
};

TEST_F(HostCallbackTest, WindowSizeIsInDesignUnits) {
    EXPECT_FLOAT_EQ(Java_jp_co_quibra_Wexolo_Wexolo_windowSizeX(nullptr, nullptr), 320.0f);
    // The scale is 720 / 320 = 2.25 and 1280 / 2.25 = 568.9, reported as the whole number 569; the
    // 480 of the design plays no part.
    EXPECT_FLOAT_EQ(Java_jp_co_quibra_Wexolo_Wexolo_windowSizeY(nullptr, nullptr), 569.0f);
}

TEST_F(HostCallbackTest, TweetCompletedDispatchesOnceATenthOfASecondLater) {
    Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(nullptr, nullptr, JNI_TRUE);
    EXPECT_EQ(_tweets, 0);
    // The checks stand on either side of 0.1 s: 5 frames are 0.083 s and 7 are 0.117 s. Six frames
    // would land exactly on the limit, where float rounding decides.
    runFrames(5);  // 5/60 s
    EXPECT_EQ(_tweets, 0);
    runFrames(2);  // 7/60 s
    EXPECT_EQ(_tweets, 1);
    // Another second of frames would show an event that repeats.
    runFrames(60);
    EXPECT_EQ(_tweets, 1);
    EXPECT_EQ(_hints, 0);
}

TEST_F(HostCallbackTest, TweetEventDiesWithTheSceneThatWasRunning) {
    Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(nullptr, nullptr, JNI_TRUE);
    // One frame lets the delay start but leaves it far from its end, so the scene is replaced
    // while the event is still pending.
    runFrames(1);
    director()->replaceScene(engine::Scene::create());
    runFrames(30);
    EXPECT_EQ(_tweets, 0);
}

TEST_F(HostCallbackTest, TweetNotCompletedDispatchesNothing) {
    Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(nullptr, nullptr, JNI_FALSE);
    runFrames(30);
    EXPECT_EQ(_tweets, 0);
    // Half a second without an event could also mean a longer delay, so the scene must hold no
    // action either.
    EXPECT_EQ(_scene->getNumberOfRunningActions(), 0u);
}

TEST_F(HostCallbackTest, HintQuotaMetDispatchesBeforeReturning) {
    Java_jp_co_quibra_GameUtils_Rewards_HintHelper_hintNormCompleted(nullptr, nullptr, JNI_TRUE);
    // Checked before any frame runs: the listener is called inside the native itself, unlike the
    // tweet's delayed event.
    EXPECT_EQ(_hints, 1);
    runFrames(30);
    EXPECT_EQ(_hints, 1);
    EXPECT_EQ(_tweets, 0);
}

TEST_F(HostCallbackTest, HintQuotaNotMetDispatchesNothing) {
    Java_jp_co_quibra_GameUtils_Rewards_HintHelper_hintNormCompleted(nullptr, nullptr, JNI_FALSE);
    // The frames give a wrongly delayed event time to arrive.
    runFrames(30);
    EXPECT_EQ(_hints, 0);
}

TEST_F(HostCallbackTest, EachCallbackWritesItsDebugLinesUnderTheBridgeTag) {
    struct Case {
        const char* label;
        std::function<void()> call;
        // The complete stderr text of the call, so an extra or missing line fails the case too.
        const char* written;
    };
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
    // The threshold is shared by the process, so it is put back after the loop. The checks in
    // between are EXPECTs, which do not leave the function early and skip that.
    const engine::LogLevel threshold = engine::logThreshold();
    engine::setLogThreshold(engine::LogLevel::Debug);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        // No frame runs in this loop, so the completed tweet only leaves its event pending and the
        // captured text holds just what the call itself writes.
        c.call();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written);
    }
    engine::setLogThreshold(threshold);
}

}  // namespace

// A callback from a thread that is not the engine's, or when no host has made a view, would touch the
// engine unlocked: it is refused with one error line, dispatches nothing and schedules nothing.
TEST_F(HostCallbackTest, CallbacksOffTheEngineThreadAreRefusedWithOneLine) {
    struct Case {
        const char* label;
        bool offThread;  // else: on this thread, after the host's end
        // Runs on the other thread when offThread is set; the size calls carry their own check
        // there, that a refusal returns 0.
        std::function<void()> call;
        const char* refusal;
    };
    const Case cases[] = {
        {"window width from another thread", true,
         [] { EXPECT_EQ(Java_jp_co_quibra_Wexolo_Wexolo_windowSizeX(nullptr, nullptr), 0.0f); },
         "windowSizeX called off the engine's thread"},
        {"window height from another thread", true,
         [] { EXPECT_EQ(Java_jp_co_quibra_Wexolo_Wexolo_windowSizeY(nullptr, nullptr), 0.0f); },
         "windowSizeY called off the engine's thread"},
        {"hint quota from another thread", true,
         [] { Java_jp_co_quibra_GameUtils_Rewards_HintHelper_hintNormCompleted(nullptr, nullptr, JNI_TRUE); },
         "hintNormCompleted called off the engine's thread"},
        {"tweet from another thread", true,
         [] {
             Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(nullptr, nullptr,
                                                                                    JNI_TRUE);
         },
         "tweetCompleted called off the engine's thread"},
        {"tweet after the host's end", false,
         [] {
             Java_jp_co_quibra_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(nullptr, nullptr,
                                                                                    JNI_TRUE);
         },
         "tweetCompleted before createView or after end"},
        {"hint quota after the host's end", false,
         [] { Java_jp_co_quibra_GameUtils_Rewards_HintHelper_hintNormCompleted(nullptr, nullptr, JNI_TRUE); },
         "hintNormCompleted before createView or after end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::LogCapture log;
        if (c.offThread) {
            // Joined at once, so the refusal is already logged when the checks below read it.
            std::thread(c.call).join();
        } else {
            // Unbinding puts this thread in the state after the host's end, which has its own
            // message. It is bound again before the frames run and the next case starts.
            engine::EngineThread::unbind();
            c.call();
            engine::EngineThread::bind();
        }
        // Together the two counts mean that the expected refusal is the only error logged.
        EXPECT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.count(c.refusal, engine::LogLevel::Error), 1u);
        // 12 frames are 0.2 s, twice the tweet's delay, so an event scheduled despite the refusal
        // would be counted.
        runFrames(12);
        EXPECT_EQ(_hints, 0);
        EXPECT_EQ(_tweets, 0);
    }
}

#endif
