/*
 * Checks when and in what order the scheduler calls back: updates by priority, timers by interval,
 * repeat and delay, and both under pausing, time scaling and changes made from inside a callback.
 * Most tests step a scheduler of their own with a constant frame time, so an expected fire can be
 * written as a frame number; the last test goes through the director. An update is known by its
 * target and a timer by its target and key, so plain addresses serve as targets, and scheduling
 * again under the same identity replaces the earlier entry.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../scene/DirectorFixture.h"
#include "engine/core/internal/Scheduler.h"

using engine::Scheduler;

namespace scheduler_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A scheduler of its own, stepped by hand in frames of 1/60 s; frame() counts from 1.
class SchedulerTest : public testing::Test {
protected:
    void SetUp() override {
        _scheduler = Scheduler::create();
        // A reference of the fixture's own, given back in TearDown().
        _scheduler->retain();
    }
    void TearDown() override { _scheduler->release(); }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Raised before the step, so a callback that reads _frame sees the number of the frame
            // it runs in.
            ++_frame;
            _scheduler->update(kFrame);
        }
    }

    Scheduler* _scheduler = nullptr;
    int _frame = 0;
    // Distinct target addresses.
    int _targets[6] = {};
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInSchedulingOrder) {
    std::vector<std::string> order;
    // Makes a callback that appends its name to order. The name is captured by value because the
    // parameter is gone by the time the callback runs.
    auto record = [&order](const char* name) { return [&order, name](float) { order.push_back(name); }; };
    _scheduler->scheduleUpdate(&_targets[0], 5, false, record("+5"));
    _scheduler->scheduleUpdate(&_targets[1], -3, false, record("-3"));
    _scheduler->scheduleUpdate(&_targets[2], 0, false, record("0 first"));
    _scheduler->scheduleUpdate(&_targets[3], 0, false, record("0 second"));
    _scheduler->scheduleUpdate(&_targets[4], Scheduler::PRIORITY_SYSTEM, false, record("system"));
    // The same target also holds the system-priority update, yet its timer comes last: timers run
    // after all updates, whatever the priority of their target's update.
    _scheduler->schedule(record("timer"), &_targets[4], 0, Scheduler::REPEAT_FOREVER, 0, false, "t");
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"system", "-3", "0 first", "0 second", "+5", "timer"}));

    // Scheduling a target's update again replaces it, here with a new priority.
    order.clear();
    // -10 sorts before -3 but after the system priority. "+5" must not show up again, as the old
    // callback goes with the old priority.
    _scheduler->scheduleUpdate(&_targets[0], -10, false, record("moved"));
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"system", "moved", "-3", "0 first", "0 second", "timer"}));
}

struct TimerCase {
    const char* label;
    float interval;
    // Counts the fires after the first: 2 gives three fires and 0 gives one.
    unsigned int repeat;
    // A delay takes the place of the first interval and is not added to it: a delay of 1.0 s with
    // an interval of 0.5 s fires on frames 60, 90 and 120.
    float delay;
    int frames;
    std::vector<int> fireFrames;
    float firstElapsed;  // what the first fire is handed
};

TEST_F(SchedulerTest, TimersFireOnTheFramesTheirIntervalRepeatAndDelayGive) {
    const unsigned int forever = Scheduler::REPEAT_FOREVER;
    // Seconds times 60 give the frames: 0.1 s is 6 frames, so 20 frames hold fires on 6, 12 and
    // 18, and a delay of 0.25 s ends on frame 15.
    const TimerCase cases[] = {
        {"every frame", 0, forever, 0, 4, {1, 2, 3, 4}, kFrame},
        {"every 1/60 s", kFrame, forever, 0, 4, {1, 2, 3, 4}, kFrame},
        {"every 0.1 s", 0.1f, forever, 0, 20, {6, 12, 18}, 0.1f},
        {"three times every 0.05 s", 0.05f, 2, 0, 30, {3, 6, 9}, 0.05f},
        {"once after a delay", 0, 0, 0.25f, 60, {15}, 0.25f},
        {"delay, then every 0.5 s, twice more", 0.5f, 2, 1.0f, 200, {60, 90, 120}, 1.0f},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<int> fired;
        std::vector<float> elapsed;
        // The scheduler lives on from case to case, so the frame count has to start again for
        // fireFrames to fit.
        _frame = 0;
        _scheduler->schedule(
            [&](float dt) {
                fired.push_back(_frame);
                elapsed.push_back(dt);
            },
            &_targets[0], c.interval, c.repeat, c.delay, false, "timer");
        runFrames(c.frames);
        EXPECT_EQ(fired, c.fireFrames);
        ASSERT_FALSE(elapsed.empty());
        EXPECT_NEAR(elapsed.front(), c.firstElapsed, 1e-4f);
        const bool finite = c.repeat != forever;
        // A timer with a finite repeat count removes itself after its last fire; an endless one is
        // still there.
        EXPECT_EQ(_scheduler->isScheduled("timer", &_targets[0]), !finite);
        // An endless timer still refers to fired and elapsed of this round, so it has to go before
        // they do.
        _scheduler->unscheduleAllForTarget(&_targets[0]);
    }
}

TEST_F(SchedulerTest, AOneSixtiethTimerDoesNotDriftOverAMinute) {
    int fires = 0;
    _scheduler->schedule([&fires](float) { ++fires; }, &_targets[0], kFrame, Scheduler::REPEAT_FOREVER, 0,
                         false, "step");
    int half = 0;
    _scheduler->schedule([&half](float) { ++half; }, &_targets[0], 0.5f, Scheduler::REPEAT_FOREVER, 0, false,
                         "half");
    // 3600 frames are 60 s: one fire per frame, and 60 / 0.5 = 120 for the slower timer. Rounding
    // that piled up over the frames would show as a missing fire.
    runFrames(3600);
    EXPECT_EQ(fires, 3600);
    EXPECT_EQ(half, 120);
}

TEST_F(SchedulerTest, PausedTargetsStandStill) {
    int updates = 0;
    int fires = 0;
    _scheduler->scheduleUpdate(&_targets[0], 0, false, [&updates](float) { ++updates; });
    _scheduler->schedule([&fires](float) { ++fires; }, &_targets[0], 0.1f, Scheduler::REPEAT_FOREVER, 0,
                         false, "t");
    int other = 0;
    _scheduler->scheduleUpdate(&_targets[1], 0, false, [&other](float) { ++other; });

    runFrames(3);
    _scheduler->pauseTarget(&_targets[0]);
    EXPECT_TRUE(_scheduler->isTargetPaused(&_targets[0]));
    EXPECT_FALSE(_scheduler->isTargetPaused(&_targets[1]));
    runFrames(30);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(fires, 0);
    // 3 frames before the pause and 30 during it: pausing one target leaves the others running.
    EXPECT_EQ(other, 33);

    _scheduler->resumeTarget(&_targets[0]);
    runFrames(3);  // the timer's time only runs while it is not paused: 6 active frames
    EXPECT_EQ(updates, 6);
    // The 3 frames before the pause still count, and with the 3 after it they make 6 / 60 = 0.1 s,
    // just enough for one fire.
    EXPECT_EQ(fires, 1);

    int late = 0;
    // The true argument schedules the timer already paused, and its new target then counts as
    // paused too.
    _scheduler->schedule([&late](float) { ++late; }, &_targets[2], 0, Scheduler::REPEAT_FOREVER, 0, true,
                         "late");
    runFrames(2);
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(_scheduler->isTargetPaused(&_targets[2]));
}

TEST_F(SchedulerTest, UnschedulingFromInsideCallbacksIsSafe) {
    std::vector<std::string> calls;
    // The first update removes the second one and its own timer; the timer removes itself.
    _scheduler->scheduleUpdate(&_targets[0], 0, false, [&](float) {
        calls.push_back("first");
        // This update has priority 0 and the other 1, so the removal comes before the other's turn
        // in the same frame and "second" is never recorded.
        _scheduler->unscheduleUpdate(&_targets[1]);
        _scheduler->unschedule("other", &_targets[0]);
    });
    _scheduler->scheduleUpdate(&_targets[1], 1, false, [&](float) { calls.push_back("second"); });
    _scheduler->schedule([&](float) { calls.push_back("other"); }, &_targets[0], 0, Scheduler::REPEAT_FOREVER,
                         0, false, "other");
    _scheduler->schedule(
        [&](float) {
            calls.push_back("self");
            _scheduler->unschedule("self", &_targets[2]);
        },
        &_targets[2], 0, Scheduler::REPEAT_FOREVER, 0, false, "self");
    runFrames(3);
    // Frame 1 gives "first" and "self", frames 2 and 3 only "first".
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first", "first"}));

    // Everything removed, and a fresh update added, from inside one callback.
    calls.clear();
    _scheduler->scheduleUpdate(&_targets[3], -1, false, [&](float) {
        calls.push_back("wipe");
        // This also removes the callback that is running, which goes on to use its captures on the
        // next line, so the scheduler has to keep it alive until it returns.
        _scheduler->unscheduleAll();
        _scheduler->scheduleUpdate(&_targets[4], 0, false, [&](float) { calls.push_back("fresh"); });
    });
    runFrames(2);
    // Priority -1 puts the wipe ahead of the "first" update, which is therefore gone in the same
    // frame. The fresh update starts one frame later; otherwise it would appear twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"wipe", "fresh"}));
}

TEST_F(SchedulerTest, RescheduledKeyReplacesTheTimer) {
    int oldFires = 0;
    int newFires = 0;
    _scheduler->schedule([&](float) { ++oldFires; }, &_targets[0], 0, Scheduler::REPEAT_FOREVER, 0, false,
                         "k");
    runFrames(2);
    _scheduler->schedule([&](float) { ++newFires; }, &_targets[0], 0.1f, Scheduler::REPEAT_FOREVER, 0, false,
                         "k");
    runFrames(6);
    EXPECT_EQ(oldFires, 2);
    // The new timer starts from zero: 6 frames make 0.1 s and one fire. The old one stops at the 2
    // it had.
    EXPECT_EQ(newFires, 1);
    // Same key, other target: a separate timer.
    EXPECT_FALSE(_scheduler->isScheduled("k", &_targets[1]));
}

TEST_F(SchedulerTest, TimeScaleStretchesEveryStep) {
    float seen = 0;
    int fires = 0;
    _scheduler->scheduleUpdate(&_targets[0], 0, false, [&seen](float dt) { seen = dt; });
    _scheduler->schedule([&fires](float) { ++fires; }, &_targets[0], 0.1f, Scheduler::REPEAT_FOREVER, 0,
                         false, "t");
    _scheduler->setTimeScale(2.0f);
    runFrames(6);
    EXPECT_FLOAT_EQ(seen, 2 * kFrame);
    // Each step counts as 2/60 s, so 6 frames make 0.2 s and a timer of 0.1 s fires twice.
    EXPECT_EQ(fires, 2);
}

// The game's physics scene is reached both by its per-frame update and by a 1/60-s timer on the same
// target and callback: both must fire in every single frame.
class DoubleStepper : public engine::Node {
public:
    static DoubleStepper* create() {
        auto* node = new DoubleStepper();
        return engine::autoreleaseOrDestroy(node);
    }
    void update(float dt) override {
        ++calls;
        dtSum += dt;
    }
    int calls = 0;
    // A double, so that adding 1200 small steps does not pile up float rounding.
    double dtSum = 0;
};

using SchedulerThroughDirectorTest = scene_test::DirectorTest;

TEST_F(SchedulerThroughDirectorTest, PerFrameUpdateAndOneSixtiethTimerBothFireEveryFrame) {
    engine::Scene* scene = runEmptyScene();
    DoubleStepper* node = DoubleStepper::create();
    scene->addChild(node);
    node->scheduleUpdate();
    // The timer calls update() itself, so both paths raise the same counter. Its interval equals
    // the frame time, where a slight rounding error would be enough to skip a frame.
    node->schedule([node](float dt) { node->update(dt); }, 1.0f / 60, "step");
    for (int frame = 1; frame <= 600; ++frame) {
        director()->mainLoop();
        ASSERT_EQ(node->calls, 2 * frame) << "frame " << frame;
    }
    EXPECT_EQ(node->calls, 1200);
    // 600 frames are 10 s, and each is handed over twice: 1200 / 60 = 20.
    EXPECT_NEAR(node->dtSum, 20.0, 1e-3);
}

}  // namespace
}  // namespace scheduler_test
