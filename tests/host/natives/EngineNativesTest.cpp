// The engine's natives as a Java host calls them, on the library's own platform (an offscreen context,
// SDL's dummy sound device), without a VM: no call below uses its JNI environment.

#include <gtest/gtest.h>
#include <jni.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/EngineThread.h"
#include "engine/core/FileUtils.h"
#include "engine/core/GLView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/OffscreenView.h"
#include "engine/render/Image.h"
#include "game/native/HostCallRecorder.h"
#include "support/GraphicsDriver.h"
#include "support/LogCapture.h"

extern "C" {
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_nativeEntry(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_setPaths(JNIEnv*, jclass, jstring, jstring);
JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_createView(JNIEnv*, jclass, jint, jint);
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_runFrame(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_touchBegan(JNIEnv*, jclass, jint, jfloat, jfloat);
JNIEXPORT void JNICALL Java_wexolo_engine_Engine_touchEnded(JNIEnv*, jclass, jint, jfloat, jfloat);
JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_restoreContext(JNIEnv*, jclass);
JNIEXPORT jboolean JNICALL Java_wexolo_engine_Engine_backPressed(JNIEnv*, jclass);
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
    const bool made =
        Java_wexolo_engine_Engine_createView(nullptr, nullptr, kFrameWidth, kFrameHeight) == JNI_TRUE;
    if (made)
        wexolo_test::keepGraphicsDriverResident();
    return made;
}

void runFrames(int count) {
    for (int i = 0; i < count; ++i)
        Java_wexolo_engine_Engine_runFrame(nullptr, nullptr);
}

bool end() {
    return Java_wexolo_engine_Engine_endEngine(nullptr, nullptr) == JNI_TRUE;
}

// A finger down on (x, y) window units and lifted two frames later, as a host sends it: frame pixels,
// origin top-left, the 569-unit window centred on the 640-pixel frame.
void tap(float x, float y) {
    const float scale = kFrameWidth / 320.0f;
    const float overhang = (std::ceil(kFrameHeight / scale) * scale - kFrameHeight) / 2;
    const float frameX = x * scale;
    const float frameY = kFrameHeight + overhang - y * scale;
    Java_wexolo_engine_Engine_touchBegan(nullptr, nullptr, 0, frameX, frameY);
    runFrames(2);
    Java_wexolo_engine_Engine_touchEnded(nullptr, nullptr, 0, frameX, frameY);
    runFrames(1);
}

// The RGBA pixels of the next frame, captured as the director writes a screenshot.
std::vector<uint8_t> nextFrame(const std::string& name) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    bool captured = false;
    director()->captureNextFrame([&captured](bool ok, const std::string&) { captured = ok; }, path);
    runFrames(1);
    engine::Image image;
    if (!captured || !image.initWithImageFile(path)) {
        ADD_FAILURE() << name << ": the frame was not captured";
        return {};
    }
    return std::vector<uint8_t>(image.getData(), image.getData() + image.getDataLen());
}

size_t distinctColours(const std::vector<uint8_t>& rgba) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(uint32_t(rgba[i]) << 24 | uint32_t(rgba[i + 1]) << 16 | uint32_t(rgba[i + 2]) << 8 |
                       rgba[i + 3]);
    return colours.size();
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
        return {engine::EngineThread::isBound(), director()->isAnimationRunning(),
                director()->getTotalFrames(), view ? view->getQueuedInputCount() : 0, _host.calls().size()};
    }

    wexolo_test::HostCallRecorder _host;
};

TEST_F(EngineNativesTest, OutOfOrderRepeatedOrOffThreadCallsAreRefusedWithOneLine) {
    struct Case {
        const char* label;
        bool launched;               // the view made before the call
        bool offThread;              // called from a thread of its own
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
        {"end off the engine's thread", true, true, [] { return end(); },
         "end called off the engine's thread"},
        {"the back key off the engine's thread", true, true,
         [] { return Java_wexolo_engine_Engine_backPressed(nullptr, nullptr) == JNI_TRUE; },
         "backPressed called off the engine's thread"},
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

// In the middle of stage 1 in play (the head-up display, its label, the field's textured polygons, the
// ball), the context is destroyed with everything in it and a new one made: after the restore the next frame
// is the same picture, to the byte. The director is paused around the loss, so that both frames show the same
// moment of play.
TEST_F(EngineNativesTest, ALostContextRestoredDrawsTheSamePicture) {
    ASSERT_TRUE(createView());
    runFrames(70);
    tap(84, 171);  // the title's start button
    runFrames(70);
    tap(36, 396);  // stage 1
    runFrames(70);
    ASSERT_EQ(_host.count("host: onSceneEnter(0)"), 1) << "stage 1 is not shown";
    tap(160, 300);  // closes the help picture and starts play
    runFrames(60);
    director()->pause();
    const std::vector<uint8_t> before = nextFrame("before.png");
    ASSERT_GT(distinctColours(before), 200u) << "the frame shows too little to compare";

    auto* view = static_cast<engine::OffscreenView*>(director()->getOpenGLView());
    ASSERT_TRUE(view->replaceContext());
    wexolo_test::LogCapture log;
    ASSERT_TRUE(Java_wexolo_engine_Engine_restoreContext(nullptr, nullptr));
    const std::vector<uint8_t> after = nextFrame("after.png");
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
    EXPECT_TRUE(log.lines(engine::LogLevel::Warning).empty()) << log.lines(engine::LogLevel::Warning)[0];
    ASSERT_EQ(after.size(), before.size());
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        differing += before[i] != after[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "bytes differ after the restore";

    director()->resume();
    runFrames(60);
    EXPECT_GT(distinctColours(nextFrame("later.png")), 200u) << "play goes on drawing";
}

// The back key presses the screen's back button where it has one, and leaves the key to the host where
// it has none: on the title, the host takes the player home.
TEST_F(EngineNativesTest, TheBackKeyGoesBackWhereTheScreenHasAWay) {
    ASSERT_TRUE(createView());
    runFrames(70);
    EXPECT_FALSE(Java_wexolo_engine_Engine_backPressed(nullptr, nullptr)) << "the title has no way back";
    tap(84, 171);  // the title's start button
    runFrames(70);
    ASSERT_EQ(_host.count("host: onSceneEnter(5)"), 1) << "stage select is not shown";
    _host.clear();
    EXPECT_TRUE(Java_wexolo_engine_Engine_backPressed(nullptr, nullptr));
    runFrames(70);
    EXPECT_EQ(_host.count("host: onSceneEnter(1)"), 1) << "back from stage select is the title";
}
