// The engine's natives as a Java host calls them, on the library's own platform (an offscreen context,
// SDL's dummy sound device), without a VM: no call below uses its JNI environment.

#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <string>
#include <thread>

#include "engine/app/Director.h"
#include "engine/app/EngineThread.h"
#include "engine/core/FileUtils.h"
#include "engine/core/GLView.h"
#include "engine/platform/AudioEngine.h"
#include "game/native/HostCallRecorder.h"
#include "support/LogCapture.h"

extern "C" {
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_nativeEntry(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_setPaths(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_createView(JNIEnv*, jclass, jint, jint);
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_runFrame(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_touchBegan(JNIEnv*, jclass, jint, jfloat, jfloat);
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_enteredBackground(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_willEnterForeground(JNIEnv*, jclass);
JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_endEngine(JNIEnv*, jclass);
JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_listenToCustomEvent(JNIEnv*, jclass, jstring);
}

namespace {

constexpr int kFrameWidth = 360;
constexpr int kFrameHeight = 640;

engine::Director* director() {
    return engine::Director::getInstance();
}

bool createView() {
    return Java_wexolo_engine_Engine_createView(nullptr, nullptr, kFrameWidth, kFrameHeight) == JNI_TRUE;
}

void runFrames(int count) {
    for (int i = 0; i < count; ++i)
        Java_wexolo_engine_Engine_runFrame(nullptr, nullptr);
}

bool end() {
    return Java_wexolo_engine_Engine_endEngine(nullptr, nullptr) == JNI_TRUE;
}

class EngineNativesTest : public testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(WEXOLO_RESOURCES_DIR);
        Java_wexolo_engine_Engine_nativeEntry(nullptr, nullptr);
    }
    void TearDown() override {
        if (engine::EngineThread::isBound())
            end();
    }

    // What a refused call must leave as it was.
    struct State {
        bool bound;
        bool animating;
        unsigned int frames;
        size_t queuedInput;
        size_t hostCalls;
        bool operator==(const State& o) const {
            return bound == o.bound && animating == o.animating && frames == o.frames &&
                   queuedInput == o.queuedInput && hostCalls == o.hostCalls;
        }
    };
    State state() const {
        engine::GLView* view = director()->getOpenGLView();
        return {engine::EngineThread::isBound(), director()->isAnimationRunning(), director()->getTotalFrames(),
                view ? view->getQueuedInputCount() : 0, _host.calls().size()};
    }

    wexolo_test::HostCallRecorder _host;
};

TEST_F(EngineNativesTest, OutOfOrderRepeatedOrOffThreadCallsAreRefusedWithOneLine) {
    struct Case {
        const char* label;
        bool launched;   // the view made before the call
        bool offThread;  // called from a thread of its own
        std::function<bool()> call;  // false when the call reports a refusal through its result
        const char* refusal;
    };
    const Case cases[] = {
        {"a second createView", true, false, [] { return createView(); }, "createView called twice"},
        {"setPaths after createView", true, false,
         [] {
             Java_wexolo_engine_Engine_setPaths(nullptr, nullptr, nullptr, nullptr);
             return false;
         },
         "setPaths after createView"},
        {"runFrame off the engine's thread", true, true,
         [] {
             runFrames(1);
             return false;
         },
         "runFrame called off the engine's thread"},
        {"a touch off the engine's thread", true, true,
         [] {
             Java_wexolo_engine_Engine_touchBegan(nullptr, nullptr, 0, 100, 100);
             return false;
         },
         "touchBegan called off the engine's thread"},
        {"background off the engine's thread", true, true,
         [] {
             Java_wexolo_engine_Engine_enteredBackground(nullptr, nullptr);
             return false;
         },
         "enteredBackground called off the engine's thread"},
        {"a listener off the engine's thread", true, true,
         [] { return Java_wexolo_engine_Engine_listenToCustomEvent(nullptr, nullptr, nullptr) == JNI_TRUE; },
         "addCustomEventListener called off the engine's thread"},
        {"end off the engine's thread", true, true, [] { return end(); }, "end called off the engine's thread"},
        {"runFrame before createView", false, false,
         [] {
             runFrames(1);
             return false;
         },
         "runFrame before createView"},
        {"a listener before createView", false, false,
         [] { return Java_wexolo_engine_Engine_listenToCustomEvent(nullptr, nullptr, nullptr) == JNI_TRUE; },
         "addCustomEventListener before createView"},
        {"foreground before createView", false, false,
         [] {
             Java_wexolo_engine_Engine_willEnterForeground(nullptr, nullptr);
             return false;
         },
         "willEnterForeground before createView"},
        {"end before createView", false, false, [] { return end(); }, "end before createView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.launched) {
            ASSERT_TRUE(createView());
            runFrames(2);
        }
        const State before = state();
        bool result = true;
        {
            wexolo_test::LogCapture log;
            if (c.offThread) {
                std::thread([&] { result = c.call(); }).join();
            } else {
                result = c.call();
            }
            EXPECT_FALSE(result);
            ASSERT_EQ(log.errors().size(), 1u);
            EXPECT_NE(log.errors()[0].find(c.refusal), std::string::npos) << log.errors()[0];
        }
        EXPECT_TRUE(state() == before) << "the refused call changed the engine";
        if (c.launched) {
            // The engine still answers its own thread.
            runFrames(1);
            EXPECT_EQ(director()->getTotalFrames(), before.frames + 1);
            EXPECT_TRUE(end());
        }
        _host.clear();
    }
}

TEST_F(EngineNativesTest, EndThenCreateAgainPlaysAgainFromTheTitle) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "after end");
        _host.clear();
        ASSERT_TRUE(createView());
        runFrames(60);
        EXPECT_EQ(_host.callsOf("setWindowSize").size(), 1u);
        EXPECT_EQ(_host.count("host: onSceneEnter(1)"), 1);
        EXPECT_NE(director()->getRunningScene(), nullptr);
        EXPECT_EQ(director()->getTotalFrames(), 60u);
        ASSERT_TRUE(end());
        EXPECT_EQ(director()->getRunningScene(), nullptr);
    }
}

// A phone's GL view calls no frame while the activity is paused: the change takes effect in the call.
TEST_F(EngineNativesTest, BackgroundWithoutAnotherFrameLeavesTheMusicPaused) {
    ASSERT_TRUE(createView());
    runFrames(30);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    ASSERT_EQ(audio->getBackgroundMusicState(), engine::AudioEngine::State::Playing) << "the title's music";
    Java_wexolo_engine_Engine_enteredBackground(nullptr, nullptr);
    EXPECT_EQ(audio->getBackgroundMusicState(), engine::AudioEngine::State::Paused);
    EXPECT_FALSE(director()->isAnimationRunning());
    Java_wexolo_engine_Engine_willEnterForeground(nullptr, nullptr);
    EXPECT_EQ(audio->getBackgroundMusicState(), engine::AudioEngine::State::Playing);
    EXPECT_TRUE(director()->isAnimationRunning());
}

}  // namespace
