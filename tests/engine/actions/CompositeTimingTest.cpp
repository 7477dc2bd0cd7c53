/*
 * Checks when composed actions fire calls, move nodes, and start and stop their parts as time
 * passes. Most tests put an action on a new node in the fixture's running scene, step real
 * director frames with runFrames, and read the outcome from the node, from a list the calls write
 * to, or from probe counters. One test gives the action manager a single long step instead. Frame
 * counts are worked out from 60 frames a second, so changing a duration means working out its
 * frame numbers again.
 */
#include <functional>
#include <vector>

#include "ActionsFixture.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

using namespace engine;
using actions_test::ActionsTest;

TEST_F(ActionsTest, CallsFireInTheFrameWhereTheElapsedTimeReachesThem) {
    // Frames are 1/60 s and count from 1: an action ending at time T ends in frame ceil(T * 60).
    using Make = std::function<Action*(const std::function<FiniteTimeAction*()>& call)>;
    // make takes a factory rather than a finished action, so each call() inside a sequence is a
    // separate CallFunc, while they all write to one list. expected lists frames in firing order;
    // a repeated number means several calls in the same frame.
    struct Case {
        const char* label;
        Make make;
        int frames;
        std::vector<int> expected;
    };
    // 0.99 s is 59.4 frames and rounds up to frame 60, while 1.01 s is 60.6 frames and gives 61.
    // With no delay in front the formula gives 0, but the first step is frame 1, so such calls are
    // expected there.
    const Case cases[] = {
        {"after a 1 s delay",
         [](auto call) { return Sequence::create(DelayTime::create(1), call()); },
         90,
         {60}},
        {"after delays adding up to 1 s",
         [](auto call) {
             return Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.25f),
                                     DelayTime::create(0.25f), call());
         },
         90,
         {60}},
        {"after a delay just short of a frame",
         [](auto call) { return Sequence::create(DelayTime::create(0.99f), call()); },
         90,
         {60}},
        {"after a delay just past a frame",
         [](auto call) { return Sequence::create(DelayTime::create(1.01f), call()); },
         90,
         {61}},
        {"at the start, then twice at the end",
         [](auto call) { return Sequence::create(call(), DelayTime::create(0.5f), call(), call()); },
         60,
         {1, 30, 30}},
        {"calls only", [](auto call) { return Sequence::create(call(), call(), call()); }, 5, {1, 1, 1}},
        {"in a nested sequence",
         [](auto call) {
             // The inner delay starts when the outer one ends, so the call is due at 0.5 + 0.5 = 1
             // s.
             return Sequence::create(DelayTime::create(0.5f),
                                     Sequence::create(DelayTime::create(0.5f), call()));
         },
         90,
         {60}},
        {"in a spawn beside a longer delay",
         [](auto call) {
             // The call depends only on the delay in its own branch. The 150 frames also run past
             // the end of the spawn in frame 120, which would show a second call.
             return Spawn::create(DelayTime::create(2), Sequence::create(DelayTime::create(1), call()));
         },
         150,
         {60}},
        {"spawned at the start",
         [](auto call) { return Spawn::create(call(), DelayTime::create(1)); },
         90,
         {1}},
        {"repeated after a delay",
         [](auto call) { return Repeat::create(Sequence::create(DelayTime::create(0.25f), call()), 4); },
         90,
         {15, 30, 45, 60}},
        {"repeated after an uneven delay",
         [](auto call) { return Repeat::create(Sequence::create(DelayTime::create(0.3f), call()), 3); },
         90,
         {18, 36, 54}},
        {"repeated instantly", [](auto call) { return Repeat::create(call(), 3); }, 5, {1, 1, 1}},
        {"repeated forever after a delay",
         [](auto call) { return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), call())); },
         60,
         {15, 30, 45, 60}},
        {"repeated forever instantly",
         [](auto call) { return RepeatForever::create(Sequence::create(call())); },
         3,
         {1, 2, 3}},
        {"at double speed",
         [](auto call) { return Speed::create(Sequence::create(DelayTime::create(1), call()), 2); },
         90,
         {30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<int> fired;
        Node* node = addNode();
        // The fixture's counter runs on through the cases. After the first case's 90 frames, a
        // call in frame 150 has to be recorded as 60.
        const int firstFrame = frame();
        auto call = [&] { return CallFunc::create([&] { fired.push_back(frame() - firstFrame); }); };
        node->runAction(c.make(call));
        // For the finite actions this goes beyond the last expected call, so an extra call would
        // show up in the list too.
        runFrames(c.frames);
        EXPECT_EQ(fired, c.expected);
        // The forever cases are still running here, and their calls refer to fired and firstFrame,
        // which end with this iteration. The node has to go before the next case runs frames.
        node->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionsTest, SequenceOfMovesLandsExactlyAndEndsInItsLastFrame) {
    struct Case {
        const char* label;
        Vec2 start;
        Vec2 deltas[3];
    };
    // The durations add up to 0.5 + 0.25 + 0.1 = 0.85 s, which is 51 frames: still running after
    // 50, done after one more.
    const Case cases[] = {
        {"whole numbers", Vec2(0, 0), {Vec2(10, -4), Vec2(3, 7), Vec2(-1, 2.5f)}},
        {"fractions", Vec2(0.1f, 0.2f), {Vec2(0.3f, 0.7f), Vec2(1.1f, -0.9f), Vec2(0.01f, 0.03f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Node* node = addNode(c.start);
        node->runAction(Sequence::create(MoveBy::create(0.5f, c.deltas[0]),
                                         MoveBy::create(0.25f, c.deltas[1]),
                                         MoveBy::create(0.1f, c.deltas[2])));
        runFrames(50);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        runFrames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // The deltas are added one at a time in the order the moves run, because the rounding of a
        // float sum depends on its order.
        EXPECT_EQ(node->getPosition(), c.start + c.deltas[0] + c.deltas[1] + c.deltas[2]);
    }
}

TEST_F(ActionsTest, RestOfAFrameFlowsIntoTheNextSubAction) {
    Node* node = addNode();
    // Each move lasts 1.5 frames. Frame 1 covers 2/3 of the first move; frame 2 finishes it and
    // has half a frame left, which is 1/3 of the second move. Without that carry-over y would
    // still be 0 after frame 2.
    node->runAction(
        Sequence::create(MoveBy::create(0.025f, Vec2(100, 0)), MoveBy::create(0.025f, Vec2(0, 100))));
    runFrames(1);
    EXPECT_NEAR(node->getPositionX(), 66.667, 1e-3);
    EXPECT_EQ(node->getPositionY(), 0);
    runFrames(1);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_NEAR(node->getPositionY(), 33.333, 1e-3);
    runFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, OneLongStepRunsEverySubActionToItsEnd) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                                     MoveBy::create(0.1f, Vec2(0, 10))));
    Node* repeated = addNode();
    repeated->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 5));
    // One step of 0.35 s, with no director frame involved. It passes the end of the 0.2 s
    // sequence, call included, and covers 3.5 of the five 0.1 s repeats, hence x = 3.5.
    manager()->update(0.35f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(repeated->getPositionX(), 3.5, 1e-4);
}

TEST_F(ActionsTest, RepeatedMovesLandExactlyOnTheSumOfTheirRuns) {
    struct Case {
        const char* label;
        Vec2 delta;
        float duration;
    };
    const Case cases[] = {
        {"whole numbers", Vec2(10, -7), 0.3f},
        {"fractions", Vec2(0.1f, 0.3f), 0.11f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Node* node = addNode();
        node->runAction(Repeat::create(MoveBy::create(c.duration, c.delta), 3));
        // Well past both ends: 3 * 0.3 s is 54 frames, 3 * 0.11 s is 19.8 and so ends in frame 20.
        runFrames(120);
        // Added up three times instead of multiplied by 3, since the two can round differently for
        // fractions such as 0.1f.
        EXPECT_EQ(node->getPosition(), Vec2::ZERO + c.delta + c.delta + c.delta);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, SpawnEndsEachActionOnItsOwnDuration) {
    Node* node = addNode();
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(30, 0)), FadeTo::create(1, 0)));
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 30);
    runFrames(15);
    EXPECT_EQ(node->getPositionX(), 30);
    // After 45 of 60 frames a quarter of the opacity is left: 255 * 0.25 = 63.75.
    EXPECT_NEAR(node->getOpacity(), 64, 1);
    runFrames(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverKeepsItsCyclesInStep) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
    // 600 frames are ten full cycles of 1 s, so x is back at 0; the 30 frames after them end the
    // outward move at 10. A cycle that lost its leftover time would drift away from these values.
    runFrames(600);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, StoppedCompositesStopTheirRunningPartsOnce) {
    using actions_test::ProbeAction;
    struct Case {
        const char* label;
        std::function<Action*(ProbeAction* a, ProbeAction* b)> make;  // a lasts 0.1 s, b 0.3 s
        int startsA, stopsA, startsB, stopsB;                         // after stopping at 0.15 s
    };
    // a lasts 6 frames, b 18, and the stop comes after 9. A part that already ended must not be
    // stopped again, and one never reached must be neither started nor stopped. Under Repeat the
    // same probe is started anew for each run, so its second run, stopped halfway, brings both
    // counts to 2.
    const Case cases[] = {
        {"sequence, second part running", [](auto a, auto b) { return Sequence::create(a, b); }, 1, 1, 1, 1},
        {"sequence, second part not reached", [](auto a, auto b) { return Sequence::create(b, a); }, 0, 0, 1,
         1},
        {"spawn, one part ended", [](auto a, auto b) { return Spawn::create(a, b); }, 1, 1, 1, 1},
        {"repeat in its second run", [](auto a, auto) { return Repeat::create(a, 3); }, 2, 2, 0, 0},
        {"repeat forever in its second run", [](auto a, auto) { return RepeatForever::create(a); }, 2, 2, 0,
         0},
        {"speed", [](auto, auto b) { return Speed::create(b, 1); }, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Node* node = addNode();
        auto* a = ProbeAction::create(0.1f);
        auto* b = ProbeAction::create(0.3f);
        // The counters are read after the composite has been stopped, and some cases leave one
        // probe out of the composite altogether. These references keep both probes alive until the
        // matching releases below.
        a->retain();
        b->retain();
        Action* composite = node->runAction(c.make(a, b));
        runFrames(9);
        node->stopAction(composite);
        // Longer than either probe lasts, so a part that kept running after the stop would change
        // the counts.
        runFrames(30);
        EXPECT_EQ(a->starts, c.startsA);
        EXPECT_EQ(a->stops, c.stopsA);
        EXPECT_EQ(b->starts, c.startsB);
        EXPECT_EQ(b->stops, c.stopsB);
        a->release();
        b->release();
    }
}
