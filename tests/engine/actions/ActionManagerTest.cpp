/*
 * Checks how the action manager steps, pauses, stops and releases actions, mostly through the
 * calls a node offers. Tests add actions to nodes, advance a number of frames and then look at
 * positions, logs or the counters of a ProbeAction. The expected numbers rest on a frame of one
 * sixtieth of a second, so a MoveBy of 60 units in one second moves one unit per frame. Several
 * tests change the action lists while the manager is walking them, which is where order and
 * lifetime matter most.
 */
#include <functional>
#include <string>
#include <vector>

#include "ActionsFixture.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "support/AssertionCapture.h"

using namespace engine;
using actions_test::ActionsTest;
using actions_test::ProbeAction;

namespace {

// Appends a mark when performed.
FiniteTimeAction* mark(std::vector<std::string>& log, const std::string& name) {
    // The log is captured by reference and must outlive the action; the name is copied, because
    // callers pass temporaries.
    return CallFunc::create([&log, name] { log.push_back(name); });
}

}  // namespace

TEST_F(ActionsTest, StepsTargetsInOrderOfTheirFirstActionAndActionsInOrderOfAddition) {
    std::vector<std::string> log;
    Node* first = addNode();
    Node* second = addNode();
    first->runAction(mark(log, "first-a"));
    second->runAction(mark(log, "second-a"));
    // Added last but performed second: the manager finishes all actions of one target before it
    // goes on to the next.
    first->runAction(mark(log, "first-b"));
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first-a", "first-b", "second-a"}));
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, FindsAndStopsActionsByTag) {
    Node* node = addNode();
    Action* taggedFirst = node->runAction(DelayTime::create(5));
    Action* taggedSecond = node->runAction(DelayTime::create(5));
    Action* other = node->runAction(DelayTime::create(5));
    // Tags are set after the actions were started, so a lookup has to go by the tag an action has
    // at that moment.
    taggedFirst->setTag(7);
    taggedSecond->setTag(7);
    other->setTag(8);

    EXPECT_EQ(node->getActionByTag(7), taggedFirst);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    // Stops just the first match. The second action with tag 7 keeps running.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), taggedSecond);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // Brings the actions with tag 7 back to two, so that stopping all of them is tested on more
    // than one.
    node->runAction(DelayTime::create(5))->setTag(7);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(8), other);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, StopCalledOnceWhetherDoneStoppedOrCleanedUp) {
    // One way for an action to end. The probe takes 0.1 s, which is six frames, so finishing by
    // itself gives 6 updates and an end after three frames gives 3.
    struct Case {
        const char* label;
        std::function<void(Node*, Action*)> end;  // null: let the action finish
        int expectedUpdates;
    };
    const Case cases[] = {
        {"finishes", nullptr, 6},
        {"stopped by the node", [](Node* n, Action* a) { n->stopAction(a); }, 3},
        {"stopped by tag",
         [](Node*, Action* a) { manager()->removeActionByTag(a->getTag(), a->getOriginalTarget()); }, 3},
        {"target cleaned up", [](Node* n, Action*) { n->removeFromParentAndCleanup(true); }, 3},
        {"all actions removed", [](Node*, Action*) { manager()->removeAllActions(); }, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Node* node = addNode();
        auto* probe = ProbeAction::create(0.1f);
        // Held here because the manager lets go of the probe when it ends, and its counters are
        // read after that.
        probe->retain();
        probe->setTag(3);
        node->runAction(probe);
        runFrames(3);
        if (c.end)
            c.end(node, probe);
        // Ten more frames let the unstopped probe finish, and show that a stopped one gets no
        // further update or second stop.
        runFrames(10);
        EXPECT_EQ(probe->starts, 1);
        EXPECT_EQ(probe->stops, 1);
        EXPECT_EQ(probe->updates, c.expectedUpdates);
        EXPECT_EQ(probe->getTarget(), nullptr);
        if (!c.end) {
            // The last update must deliver exactly 1, so the action reaches its end state and not
            // a value just short of it.
            EXPECT_EQ(probe->lastT, 1.0f);
        }
        probe->release();
    }
}

TEST_F(ActionsTest, PausedTargetKeepsItsActionsWithoutStepping) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    runFrames(15);
    manager()->pauseTarget(node);
    EXPECT_TRUE(manager()->isTargetPaused(node));
    runFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
    manager()->resumeTarget(node);
    // 15 frames before the pause and 45 after it make the full 60. The 30 paused frames do not
    // count, so the move continues from 15 and does not jump.
    runFrames(45);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsAddedDuringAnUpdateFirstStepInTheNextOne) {
    Node* mover = addNode();
    Node* starter = addNode();
    // The mover gets its first action while the starter is being stepped. It joins the targets
    // behind the starter, so the running pass would still reach it if new actions were not held
    // back until the next frame.
    starter->runAction(CallFunc::create([mover] { mover->runAction(MoveBy::create(1, Vec2(60, 0))); }));
    runFrames(1);
    EXPECT_EQ(mover->getPositionX(), 0);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 1);
}

TEST_F(ActionsTest, RetainsActionsAndTargetsOnlyWhileRunning) {
    // Lets objects left over from setup go, so the count taken next is a steady baseline.
    runFrames(1);
    const int64_t before = Ref::liveObjectCount();
    // In no scene and held by nobody else: it lives on through the pool drains while its action runs.
    Node* node = Node::create();
    manager()->addAction(Sequence::create(MoveTo::create(0.1f, Vec2(5, 5)), DelayTime::create(0.1f)), node,
                         false);
    // Three of the six frames of the move have passed, so the node is halfway to 5.
    runFrames(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2.5f);
    // Twelve frames in total cover both parts of the sequence, 0.2 s. After that the manager has
    // released the node, so the pointer must not be used again.
    runFrames(9);
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

// Targets come and go (pushed balls, fading marks): each new one starts clean, in its own order.
TEST_F(ActionsTest, TargetsThatComeAfterOthersEndedStartClean) {
    std::vector<std::string> log;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        log.clear();
        Node* paused = addNode();
        Node* first = addNode();
        Node* second = addNode();
        manager()->addAction(mark(log, "paused"), paused, true);
        // second starts its action before first does, though it was created later. The log must
        // follow the order of the actions, not that of the nodes.
        second->runAction(mark(log, "second"));
        first->runAction(mark(log, "first"));
        EXPECT_TRUE(manager()->isTargetPaused(paused));
        EXPECT_FALSE(manager()->isTargetPaused(first));
        runFrames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
        EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(paused->getNumberOfRunningActions(), 1u);
        // The paused mark has not run yet. Removing it and stepping once more shows that it never
        // does, and that the finished marks are not repeated.
        manager()->removeAllActionsFromTarget(paused);
        runFrames(1);
        EXPECT_EQ(log.size(), 2u);
    }
}

// More targets at once than the manager makes ready ahead: those past the ready ones get fresh entries,
// and all are kept for the next round.
TEST_F(ActionsTest, MoreTargetsThanTheReadyOnesRunInOrder) {
    constexpr int kTargets = 150;
    std::vector<std::string> log;
    std::vector<std::string> expected;
    // The second round runs on the entries that the first one left behind, so state carried over
    // from a paused target would show here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        log.clear();
        expected.clear();
        std::vector<Node*> paused;
        for (int i = 0; i < kTargets; ++i) {
            Node* node = addNode();
            const std::string name = std::to_string(i);
            // Pauses 3, 10, 17 and so on up to 143. That is 21 of the 150 targets, spread among
            // the running ones, and leaves 129 names to log in order.
            const bool isPaused = i % 7 == 3;
            manager()->addAction(mark(log, name), node, isPaused);
            if (isPaused)
                paused.push_back(node);
            else
                expected.push_back(name);
        }
        runFrames(1);
        EXPECT_EQ(log, expected);
        for (Node* node : paused) {
            EXPECT_TRUE(manager()->isTargetPaused(node));
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
            node->stopAllActions();
        }
        runFrames(1);
        EXPECT_EQ(log.size(), expected.size());
    }
}

TEST_F(ActionsTest, NodeLeavingTheSceneWithoutCleanupPausesItsActions) {
    Node* node = addNode();
    // Removing the node from its parent gives up the parent's reference. This one keeps the node
    // alive until the scene holds it again.
    node->retain();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    runFrames(30);
    node->removeFromParentAndCleanup(false);
    runFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    _scene->addChild(node);
    node->release();
    // 30 frames before leaving and 30 after the return complete the move. The frames spent outside
    // the scene added nothing.
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionsTest, RunningTheSameActionTwiceOnATargetIsRefused) {
    wexolo_test::AssertionCapture assertions;
    Node* node = addNode();
    Action* delay = node->runAction(DelayTime::create(1));
    // The second call is refused with an assertion, which the capture collects so that the test
    // can go on and count it.
    node->runAction(delay);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    ASSERT_EQ(assertions.count(), 1u);
    EXPECT_EQ(assertions.count("the action is already running on this target"), 1u) << assertions.texts()[0];
}

TEST_F(ActionsTest, ChangesMadeByAStepToTheActionListsAreSafe) {
    // Each case runs a probe after the changing call on the same node, and one on a later node.
    struct Case {
        // What the change does, and what both probes must show afterwards. The probe on the same
        // node comes after the change in the same pass, so a removal must keep it from being
        // stepped at all. The probe on the later node shows whether the pass still goes on to the
        // next target.
        const char* label;
        std::function<void(Node* self, Action* probe, Node* other)> change;
        int sameNodeProbeUpdates;  // in the frame of the change
        int laterNodeProbeUpdates;
        bool sameNodeProbeRemoved;
        int sameNodeProbeUpdatesAfterThreeFrames;
    };
    // Leaving the scene without cleanup differs from the other removals: the probe is not stepped
    // but is not stopped either, since its action is only paused. When actions are added, the
    // probes already there keep their one update per frame.
    const Case cases[] = {
        {"removes its own node's later action",
         [](Node*, Action* p, Node*) { p->getOriginalTarget()->stopAction(p); }, 0, 1, true, 0},
        {"removes all actions of its node", [](Node* s, Action*, Node*) { s->stopAllActions(); }, 0, 1, true,
         0},
        {"removes its node with cleanup",
         [](Node* s, Action*, Node*) { s->removeFromParentAndCleanup(true); }, 0, 1, true, 0},
        {"removes its node without cleanup",
         [](Node* s, Action*, Node*) { s->removeFromParentAndCleanup(false); }, 0, 1, false, 0},
        {"removes the later node", [](Node*, Action*, Node* o) { o->removeFromParentAndCleanup(true); }, 1, 0,
         false, 3},
        {"removes every action", [](Node*, Action*, Node*) { manager()->removeAllActions(); }, 0, 0, true, 0},
        {"adds actions to both nodes",
         [](Node* s, Action*, Node* o) {
             s->runAction(DelayTime::create(1));
             o->runAction(DelayTime::create(1));
         },
         1, 1, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Node* self = addNode();
        Node* other = addNode();
        auto* sameProbe = ProbeAction::create(1);
        auto* laterProbe = ProbeAction::create(1);
        // Both probes are read after the change may have removed them, so the test holds its own
        // references.
        sameProbe->retain();
        laterProbe->retain();
        // Added before the probe, so the change happens first. The references it captures stay
        // valid because it runs in the next call to runFrames(), within the same round of the
        // loop.
        self->runAction(CallFuncN::create([&](Node* n) { c.change(n, sameProbe, other); }));
        self->runAction(sameProbe);
        other->runAction(laterProbe);
        runFrames(1);
        EXPECT_EQ(sameProbe->updates, c.sameNodeProbeUpdates);
        EXPECT_EQ(laterProbe->updates, c.laterNodeProbeUpdates);
        runFrames(2);
        // The probes last a second, 60 frames, and cannot finish within these three. A stop
        // counted below can therefore only come from a removal.
        EXPECT_EQ(sameProbe->updates, c.sameNodeProbeUpdatesAfterThreeFrames);
        EXPECT_EQ(sameProbe->stops, c.sameNodeProbeRemoved ? 1 : 0);
        sameProbe->release();
        laterProbe->release();
        // Clears the nodes still in the scene, so that their actions do not run on into the next
        // case.
        _scene->removeAllChildrenWithCleanup(true);
        runFrames(1);
    }
}
