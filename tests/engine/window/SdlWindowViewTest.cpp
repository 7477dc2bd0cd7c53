// The SDL window view. It needs a display: the one WEXOLO_TEST_DISPLAY names (scripts/test starts a
// virtual one), else the caller's; without one every case is skipped, or fails under
// WEXOLO_REQUIRE_ALL=1. CTest also runs this binary under xvfb-run when that is installed. Its leak-check suppressions for the window system's
// libraries are in tests/support/SanitizerDefaults.cpp.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/CaptureScreen.h"
#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/SdlWindowView.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/GraphicsDriver.h"
#include "support/Requirement.h"

using engine::GLView;

namespace {

// scripts/test gives the window tests a virtual display of their own; the other tests keep none. Taken
// before the video driver below starts.
[[maybe_unused]] const bool gOwnDisplay = [] {
    const char* display = std::getenv("WEXOLO_TEST_DISPLAY");
    if (!display)
        return false;
    // The 1 makes setenv replace a DISPLAY the caller already has, so the windows open on the
    // tests' own display.
    setenv("DISPLAY", display, 1);
    // With the caller's Wayland display still named, SDL could open the windows there instead of
    // on DISPLAY.
    unsetenv("WAYLAND_DISPLAY");
    return true;
}();

// The display's driver, or its surface-only fallback without a display, stays loaded while windows come
// and go.
[[maybe_unused]] ::testing::Environment* const gVideo =
    ::testing::AddGlobalTestEnvironment(new wexolo_test::ResidentVideo(nullptr));

// Notes each trip to the background and back in the order delivered. The test never hands it to
// the director, so constructing one has to be enough to make it the current application.
class Recorder : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }
    std::vector<std::string> events;
};

class SdlWindowViewTest : public ::testing::Test {
protected:
    // TearDown runs even when this skips, with _view still null. On success the fixture holds its
    // own reference, released there.
    void SetUp() override {
        _view = engine::SdlWindowView::create("window test", 200, 300, true);
        wexolo_test::keepGraphicsDriverResident();
        if (!_view)
            WEXOLO_SKIP_WITHOUT("a display: SDL cannot open a window here");
        _view->retain();
        _windowID = SDL_GetWindowID(_view->getContext()->getWindow());
        // Whatever the window system sent on opening is not part of the test.
        _view->pollEvents();
        // Polling only moved those events into the view's queue; taking and dropping them leaves
        // it empty, so the tests can count events exactly.
        takeQueue();
    }
    void TearDown() override {
        // The director ends first, so that a scene or view it was given is let go while the GL
        // context still exists.
        engine::Director::getInstance()->end();
        if (_view) {
            _view->end();
            _view->release();
        }
    }
    // Queues an event addressed to this window as if the window system had sent it; the view sees
    // it at its next poll. Coordinates are window units, not frame pixels. A type other than a
    // window or motion event is filled in as a left button press or release.
    void push(Uint32 type, Uint8 windowEvent = 0, int x = 0, int y = 0, Uint32 mouse = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_WINDOWEVENT) {
            event.window.windowID = _windowID;
            event.window.event = windowEvent;
        } else if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = _windowID;
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = mouse;
        } else {
            event.button.windowID = _windowID;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            event.button.which = mouse;
        }
        SDL_PushEvent(&event);
    }
    std::vector<GLView::InputEvent> takeQueue() {
        std::vector<GLView::InputEvent> events;
        _view->takeQueuedInput(events);
        return events;
    }

    engine::SdlWindowView* _view = nullptr;
    Uint32 _windowID = 0;
};

TEST_F(SdlWindowViewTest, TheFrameIsTheDrawableSize) {
    EXPECT_TRUE(_view->isOpenGLReady());
    EXPECT_EQ(_view->getFrameSize(),
              engine::Size(static_cast<float>(_view->getContext()->getDrawableWidth()),
                           static_cast<float>(_view->getContext()->getDrawableHeight())));
    EXPECT_GT(_view->getFrameSize().height, _view->getFrameSize().width);
}

TEST_F(SdlWindowViewTest, TheLeftButtonIsTheFinger) {
    // Events carry window units while touches come out in frame pixels: a frame 400 wide gives 2,
    // and the press at (10, 20) is then expected at (20, 40).
    const float pixelsPerUnit = _view->getFrameSize().width / 200.0f;
    push(SDL_MOUSEMOTION, 0, 5, 5);  // hovering is no touch
    push(SDL_MOUSEBUTTONDOWN, 0, 10, 20);
    push(SDL_MOUSEMOTION, 0, 30, 40);
    push(SDL_MOUSEBUTTONUP, 0, 50, 60);
    push(SDL_MOUSEMOTION, 0, 70, 80);
    _view->pollEvents();
    const std::vector<GLView::InputEvent> events = takeQueue();
    // Five events went in; the motions before the press and after the release leave no touch.
    ASSERT_EQ(events.size(), 3u);
    const GLView::TouchPhase phases[3] = {GLView::TouchPhase::Began, GLView::TouchPhase::Moved,
                                          GLView::TouchPhase::Ended};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, GLView::InputEvent::Kind::Touch);
        EXPECT_EQ(events[i].phase, phases[i]);
        EXPECT_EQ(events[i].framePixels, engine::Vec2(10.0f + 20 * i, 20.0f + 20 * i) * pixelsPerUnit);
    }
}

TEST_F(SdlWindowViewTest, ButtonsMadeFromATouchScreenAreAFingerAndOthersAMouse) {
    struct Case {
        const char* label;
        Uint32 mouse;
        engine::Touch::Pointer pointer;
    };
    // SDL marks the mouse events it makes from touches with SDL_TOUCH_MOUSEID, which is the only
    // thing telling the third case from the first two.
    const Case cases[] = {
        {"the mouse", 0, engine::Touch::Pointer::Mouse},
        {"a second mouse", 1, engine::Touch::Pointer::Mouse},
        {"a touch screen", SDL_TOUCH_MOUSEID, engine::Touch::Pointer::Finger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        push(SDL_MOUSEBUTTONDOWN, 0, 10, 20, c.mouse);
        push(SDL_MOUSEMOTION, 0, 30, 40, c.mouse);
        push(SDL_MOUSEBUTTONUP, 0, 50, 60, c.mouse);
        _view->pollEvents();
        const std::vector<GLView::InputEvent> events = takeQueue();
        ASSERT_EQ(events.size(), 3u);
        for (const GLView::InputEvent& event : events)
            EXPECT_EQ(event.pointer, c.pointer);
    }
}

TEST_F(SdlWindowViewTest, MinimisingOrLosingFocusIsOneTripToTheBackground) {
    Recorder application;
    engine::Director::getInstance()->setOpenGLView(_view);
    push(SDL_MOUSEBUTTONDOWN, 0, 10, 20);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    // One loop both polls the window and delivers the queue. Two reasons to leave arrive in it and
    // must count once; likewise the two reasons to return below.
    engine::Director::getInstance()->mainLoop();
    EXPECT_EQ(application.events, (std::vector<std::string>{"background"}));
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    engine::Director::getInstance()->mainLoop();
    EXPECT_EQ(application.events, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(_view->windowShouldClose());
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
    _view->pollEvents();
    EXPECT_TRUE(_view->windowShouldClose());
}

TEST_F(SdlWindowViewTest, ThePressInProgressIsCancelledWhenTheWindowGoesAway) {
    push(SDL_MOUSEBUTTONDOWN, 0, 10, 20);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_MOUSEBUTTONUP, 0, 10, 20);
    _view->pollEvents();
    const std::vector<GLView::InputEvent> events = takeQueue();
    // Began, Cancelled, Lifecycle: the touch ends before the trip to the background is reported,
    // and the late button release adds nothing, since no press is left.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].phase, GLView::TouchPhase::Cancelled);
    EXPECT_EQ(events[2].kind, GLView::InputEvent::Kind::Lifecycle);
}

TEST_F(SdlWindowViewTest, ResizingReadsTheFrameAgainAndTheDirectorDrawsIntoIt) {
    SDL_SetWindowSize(_view->getContext()->getWindow(), 240, 400);
    // The window system may answer a resize later, so poll for up to 50 rounds of 10 ms, about
    // half a second.
    for (int i = 0; i < 50 && _view->getFrameSize().width != 240; ++i) {
        SDL_Delay(10);
        _view->pollEvents();
    }
    ASSERT_EQ(_view->getFrameSize().width, 240) << "the window system did not resize the window";
    // A design of 120 by 200 in a frame of 240 by 400 scales by exactly 2 both ways, so the layer
    // 60 units wide covers 120 pixels.
    _view->setDesignResolutionSize(120, 200);
    engine::Director::getInstance()->setOpenGLView(_view);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 255, 0, 255), 60, 200));
    engine::Director::getInstance()->runWithScene(scene);
    bool ok = false;
    // The picture is asked for before the frame is drawn; the loop below has to run the callback
    // before ok is checked. The callback holds ok by reference, so it must not run after the test
    // returns.
    engine::utils::captureScreen([&ok](bool succeeded, const std::string&) { ok = succeeded; }, "window.png");
    engine::Director::getInstance()->mainLoop();
    ASSERT_TRUE(ok);
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(engine::FileUtils::getInstance()->getWritablePath() + "window.png"));
    EXPECT_EQ(image.getWidth(), 240);
    // The left half of the design is green: 120 frame pixels.
    const uint8_t* row = image.getData() + static_cast<size_t>(image.getHeight() / 2) * image.getWidth() * 4;
    // Pixels 118 and 122 lie just either side of the edge at 120, with room for rounding; + 1
    // picks the green byte of four.
    EXPECT_EQ(row[118 * 4 + 1], 255);
    EXPECT_EQ(row[122 * 4 + 1], 0);
}

}  // namespace
