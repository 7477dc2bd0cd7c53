/*
 * Plays scripted and live input through an InputDriver, frame by frame, into a view that renders
 * nothing, then drains the view's queue to see what the engine would receive. Touches and
 * lifecycle changes arrive through that queue, while screenshots and the back key go to callbacks
 * instead. With an InputRecorder attached, the driver also writes live input down as script lines,
 * and the tests parse and replay them to compare both runs. Frames are fed in rising order, and
 * the queue is emptied after a feed so that events of different frames do not mix.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "InputDriver.h"
#include "InputRecorder.h"
#include "engine/core/NoRenderView.h"
#include "support/TempDir.h"

namespace {

using engine::GLView;
using engine::Vec2;
using wexolo::InputDriver;
using wexolo::ScriptEvent;
using Kind = wexolo::ScriptEvent::Kind;

// A view as the game sets it up on the default window: 450 x 800 pixels, 320 wide in window units.
class InputDriverTest : public testing::Test {
protected:
    // The retain is paired with the release in TearDown and keeps the view alive for the whole
    // test body. The design size asked for is 320 x 480, but the width decides the scale: 450 /
    // 320 = 1.40625 pixels per unit, so 800 pixels come to about 568.9 units, and the height ends
    // up as 569.
    void SetUp() override {
        _view = engine::NoRenderView::create("input", 450, 800);
        _view->retain();
        _view->setDesignResolutionSize(320, 480);
    }
    void TearDown() override { _view->release(); }

    // Taking the events also empties the view's queue, so a second call without a feed in between
    // returns nothing. Tests that count events per frame depend on this.
    std::vector<GLView::InputEvent> queued() {
        std::vector<GLView::InputEvent> events;
        _view->takeQueuedInput(events);
        return events;
    }

    // Builds a touch in window units, with y counted from the bottom. The mouse mark is left as
    // ScriptEvent sets it.
    static ScriptEvent touch(uint32_t frame, Kind kind, float x, float y) {
        ScriptEvent event;
        event.frame = frame;
        event.kind = kind;
        event.x = x;
        event.y = y;
        return event;
    }
    // For events without a position: background, foreground, back and screenshot. A screenshot
    // still needs its file set by the caller.
    static ScriptEvent at(uint32_t frame, Kind kind) {
        ScriptEvent event;
        event.frame = frame;
        event.kind = kind;
        return event;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    engine::NoRenderView* _view = nullptr;
};

// The points are two opposite corners, the centre and one with fractions. A small tolerance is
// allowed because scaling there and back rounds in float arithmetic.
TEST_F(InputDriverTest, WindowUnitsMapToFramePixelsAndBack) {
    ASSERT_EQ(_view->getDesignResolutionSize().height, 569.0f);
    const Vec2 points[] = {{0, 0}, {320, 569}, {160, 284.5f}, {12.25f, 500.75f}};
    for (const Vec2& window : points) {
        const Vec2 frame = _view->convertWindowPointToFrame(window);
        const Vec2 back = _view->convertFramePointToWindow(frame);
        EXPECT_NEAR(back.x, window.x, 1e-3f) << window.x << "," << window.y;
        EXPECT_NEAR(back.y, window.y, 1e-3f) << window.x << "," << window.y;
    }
    // The origin of window units is the lower left, of frame pixels the upper left.
    const Vec2 lowerLeft = _view->convertWindowPointToFrame(Vec2(0, 0));
    EXPECT_NEAR(lowerLeft.x, 0.0f, 1e-3f);
    // The bound is loose on purpose: 569 is a rounded height, so the bottom edge need not land on
    // exactly 800 pixels.
    EXPECT_GT(lowerLeft.y, 799.0f);
}

TEST_F(InputDriverTest, ScriptEventsAreQueuedOnTheirFrameOnly) {
    // Two events share frame 2 and must both come out of that one feed. The finger is lifted on
    // frame 5, before the background on frame 9, so no cancel is added there and the count stays
    // at 1.
    InputDriver driver({touch(2, Kind::Down, 100, 200), touch(2, Kind::Move, 110, 210),
                        touch(5, Kind::Up, 120, 220), at(9, Kind::Background), at(12, Kind::Foreground)},
                       nullptr, nullptr);
    std::vector<size_t> counts;
    for (uint32_t frame = 0; frame < 14; ++frame) {
        driver.feedFrame(frame, *_view);
        counts.push_back(queued().size());
    }
    // The index is the frame number: 2 events at index 2, then one each at 5, 9 and 12.
    const std::vector<size_t> expected = {0, 0, 2, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0};
    EXPECT_EQ(counts, expected);
    EXPECT_TRUE(driver.isScriptDone());
}

TEST_F(InputDriverTest, TouchesReachTheViewAtTheirWindowPosition) {
    InputDriver driver(
        {touch(0, Kind::Down, 84, 171), touch(0, Kind::Move, 90, 180), touch(0, Kind::Up, 95, 185)}, nullptr,
        nullptr);
    // Down, move and up within a single frame stay three separate events in script order; merging
    // them would lose the tap.
    driver.feedFrame(0, *_view);
    const auto events = queued();
    ASSERT_EQ(events.size(), 3u);
    const GLView::TouchPhase phases[] = {GLView::TouchPhase::Began, GLView::TouchPhase::Moved,
                                         GLView::TouchPhase::Ended};
    const Vec2 windows[] = {{84, 171}, {90, 180}, {95, 185}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].kind, GLView::InputEvent::Kind::Touch);
        EXPECT_EQ(events[i].phase, phases[i]);
        // The queue holds frame pixels, so the position is turned back into window units before it
        // is compared with the script.
        const Vec2 window = _view->convertFramePointToWindow(events[i].framePixels);
        EXPECT_NEAR(window.x, windows[i].x, 1e-3f);
        EXPECT_NEAR(window.y, windows[i].y, 1e-3f);
    }
}

TEST_F(InputDriverTest, BackgroundCancelsAFingerStillDown) {
    // The script never lifts the finger, so the driver has to remember that it is down and where.
    // The second background shows that the cancel also clears that memory.
    InputDriver driver({touch(0, Kind::Down, 50, 60), at(1, Kind::Background), at(2, Kind::Foreground),
                        at(3, Kind::Background)},
                       nullptr, nullptr);
    driver.feedFrame(0, *_view);
    // at(0) throws if nothing was queued, which fails the test here instead of reading a missing
    // event.
    const Vec2 downAt = queued().at(0).framePixels;
    driver.feedFrame(1, *_view);
    const auto events = queued();
    // The cancel has to come before the lifecycle event, so that the touch is over by the time the
    // engine goes to the background. It carries the pixels of the last known position, compared
    // exactly.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, GLView::InputEvent::Kind::Touch);
    EXPECT_EQ(events[0].phase, GLView::TouchPhase::Cancelled);
    EXPECT_EQ(events[0].framePixels.x, downAt.x);
    EXPECT_EQ(events[0].framePixels.y, downAt.y);
    EXPECT_EQ(events[1].kind, GLView::InputEvent::Kind::Lifecycle);
    EXPECT_EQ(events[1].lifecycle, GLView::Lifecycle::EnterBackground);
    driver.feedFrame(2, *_view);
    EXPECT_EQ(queued().size(), 1u);
    // Nothing is down the second time: no cancel.
    driver.feedFrame(3, *_view);
    EXPECT_EQ(queued().size(), 1u);
}

TEST_F(InputDriverTest, ScreenshotsAreAskedForNotQueued) {
    std::vector<std::string> asked;
    ScriptEvent shot = at(4, Kind::Screenshot);
    shot.file = "four.png";
    // The callback receives the file name from the script. Without one, as in the tests that pass
    // nullptr, the script holds no screenshot.
    InputDriver driver({shot}, nullptr, [&asked](const std::string& file) { asked.push_back(file); });
    for (uint32_t frame = 0; frame < 4; ++frame)
        driver.feedFrame(frame, *_view);
    // Frames 0 to 3 come before the event, so no request may have been made yet.
    EXPECT_TRUE(asked.empty());
    driver.feedFrame(4, *_view);
    EXPECT_EQ(asked, std::vector<std::string>{"four.png"});
    EXPECT_TRUE(queued().empty());
}

// The back key, pressed live or scripted, is pressed within its frame's input, after the frame's live
// touches are queued, and recorded as "back" so that the replay presses it on the same frame.
TEST_F(InputDriverTest, TheBackKeyIsPressedAndRecordedOnItsFrame) {
    wexolo_test::TempDir dir;
    const std::string path = dir.file("back.txt");
    std::vector<uint32_t> pressed;
    // The back callback captures this by reference, so a press is noted under the frame being fed
    // at that moment.
    uint32_t frame = 0;
    {
        // The inner block ends the driver and then the recorder before the file is read back. The
        // driver is declared second because it holds a pointer to the recorder and must go first.
        wexolo::InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(path, 450, 800, error)) << error;
        InputDriver driver({at(5, Kind::Back)}, &recorder, nullptr, [&] { pressed.push_back(frame); });
        for (frame = 0; frame < 8; ++frame) {
            if (frame == 2) {
                // Two presses before one feed are kept as two, not folded into one, and are
                // delivered by the feed of frame 2.
                driver.pressBack();
                driver.pressBack();
            }
            driver.feedFrame(frame, *_view);
            // A press queues nothing on the view.
            EXPECT_TRUE(queued().empty());
        }
    }
    // Frame 2 has the two live presses and frame 5 the scripted one. The recorded file must tell
    // the same story, so scripted presses are recorded as well.
    EXPECT_EQ(pressed, (std::vector<uint32_t>{2, 2, 5}));
    const auto script = wexolo::parseInputScript(readFile(path), path);
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(script.events[i].kind, Kind::Back) << i;
        EXPECT_EQ(script.events[i].frame, i < 2 ? 2u : 5u) << i;
    }
}

// Input the window queued is handed on, recorded as script lines, and replaying those lines gives the
// engine the very same frame pixels; the window's own cancel on going to the background is left to the
// replayed "background".
TEST_F(InputDriverTest, RecordedLiveInputReplaysBitForBit) {
    wexolo_test::TempDir dir;
    const std::string path = dir.file("recorded.txt");
    std::vector<GLView::InputEvent> live;
    {
        // As above, the block closes the recording before it is read.
        wexolo::InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(path, 450, 800, error)) << error;
        InputDriver driver({}, &recorder, nullptr);
        // Live input is put on the view's queue before the feed, as a window would do. The driver
        // records it under the number of the frame fed next and leaves it on the queue for the
        // engine.
        _view->queueTouch(GLView::TouchPhase::Began, 0, 117.3f, 556.9f, engine::Touch::Pointer::Mouse);
        driver.feedFrame(3, *_view);
        auto frame3 = queued();
        _view->queueTouch(GLView::TouchPhase::Moved, 0, 130.01f, 540.77f);
        // The cancel repeats the position of the move before it. The replay makes its own cancel
        // from the last position it knows, so the two can only match if these are equal.
        _view->queueTouch(GLView::TouchPhase::Cancelled, 0, 130.01f, 540.77f);
        _view->queueLifecycle(GLView::Lifecycle::EnterBackground);
        driver.feedFrame(7, *_view);
        auto frame7 = queued();
        _view->queueLifecycle(GLView::Lifecycle::EnterForeground);
        driver.feedFrame(20, *_view);
        auto frame20 = queued();
        live.insert(live.end(), frame3.begin(), frame3.end());
        live.insert(live.end(), frame7.begin(), frame7.end());
        live.insert(live.end(), frame20.begin(), frame20.end());
        EXPECT_FALSE(recorder.hasFailed());
    }
    const std::string text = readFile(path);
    // rfind with position 0 tests whether the text starts with this line.
    EXPECT_EQ(text.rfind("# wexolo input, recorded at --size 450x800\n", 0), 0u) << text;
    const auto script = wexolo::parseInputScript(text, path);
    ASSERT_TRUE(script.ok()) << script.error;
    // Five live events give four script lines: down, move, background and foreground. The cancel
    // has no line, because replaying the background brings it back.
    ASSERT_EQ(script.events.size(), 4u) << text;
    EXPECT_EQ(script.events[0].frame, 3u);
    EXPECT_TRUE(script.events[0].mouse);
    EXPECT_EQ(script.events[1].kind, Kind::Move);
    EXPECT_FALSE(script.events[1].mouse);
    EXPECT_EQ(script.events[2].kind, Kind::Background);
    EXPECT_EQ(script.events[2].frame, 7u);
    EXPECT_EQ(script.events[3].kind, Kind::Foreground);
    EXPECT_EQ(script.events[3].frame, 20u);

    InputDriver replay(script.events, nullptr, nullptr);
    std::vector<GLView::InputEvent> replayed;
    // Frames without events are fed too, and frame 20 is included since the foreground is recorded
    // on it.
    for (uint32_t frame = 0; frame <= 20; ++frame) {
        replay.feedFrame(frame, *_view);
        auto events = queued();
        replayed.insert(replayed.end(), events.begin(), events.end());
    }
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(replayed[i].kind, live[i].kind) << i;
        EXPECT_EQ(replayed[i].phase, live[i].phase) << i;
        EXPECT_EQ(replayed[i].pointer, live[i].pointer) << i;
        EXPECT_EQ(replayed[i].lifecycle, live[i].lifecycle) << i;
        // Plain equality, not a tolerance: the recorded window units must turn back into the
        // identical float pixels, or a replay could drift from the run it came from.
        EXPECT_EQ(replayed[i].framePixels.x, live[i].framePixels.x) << i;
        EXPECT_EQ(replayed[i].framePixels.y, live[i].framePixels.y) << i;
    }
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsReported) {
    wexolo::InputRecorder recorder;
    std::string error;
    // The folder does not exist, so opening fails. The recorder must report the path in the error
    // and stay closed.
    EXPECT_FALSE(recorder.open("/nonexistent-folder/rec.txt", 450, 800, error));
    EXPECT_NE(error.find("/nonexistent-folder/rec.txt"), std::string::npos) << error;
    EXPECT_FALSE(recorder.isOpen());
}

}  // namespace
