/*
 * Checks what happens when an action takes its own target off the scene while the action manager
 * is stepping it. The tests run whole frames and compare the count of live Ref objects before and
 * after, so a leaked node or action shows up as a number that does not return to its start. They
 * cover removal with and without cleanup, removal from inside composite actions, and a node that
 * only the manager keeps alive. The starting count is taken after a frame has run and before the
 * case makes its objects.
 */
#include <functional>

#include "ActionsFixture.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

using namespace engine;
using actions_test::ActionsTest;

TEST_F(ActionsTest, RemoveSelfInASequence) {
    struct Case {
        const char* label;
        bool cleanup;
        bool laterCallFires;  // actions stop with cleanup; without it the sequence goes on
        bool keepsActions;    // without cleanup the node keeps its actions, paused while off the scene
    };
    const Case cases[] = {{"with cleanup", true, false, false}, {"without cleanup", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        runFrames(1);
        const int64_t before = Ref::liveObjectCount();
        Node* node = addNode();
        bool laterCallFired = false;
        // The fade ends on the sixth frame, which is why the parent is checked after five frames
        // and the scene again after one more. The closing delay keeps the sequence unfinished at
        // the moment of removal, so without cleanup it still counts beside the move: 2 running
        // actions.
        node->runAction(Sequence::create(FadeOut::create(0.1f), RemoveSelf::create(c.cleanup),
                                         CallFunc::create([&] { laterCallFired = true; }),
                                         DelayTime::create(0.1f)));
        node->runAction(MoveBy::create(1, Vec2(60, 0)));
        runFrames(5);
        EXPECT_EQ(node->getParent(), _scene);
        runFrames(1);
        EXPECT_EQ(_scene->getChildrenCount(), 0u);
        EXPECT_EQ(laterCallFired, c.laterCallFires);
        runFrames(60);
        if (c.keepsActions) {
            EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
            // Dropping the paused actions also drops the manager's hold on the node, and the count
            // below is checked with no frame in between.
            manager()->removeAllActionsFromTarget(node);
        }
        EXPECT_EQ(Ref::liveObjectCount(), before) << "node and actions released";
    }
}

TEST_F(ActionsTest, ActionsThatRemoveTheirOwnTargetMidStep) {
    // The node is held by the scene only: removing it with cleanup destroys it once the manager lets go.
    using Remove = std::function<FiniteTimeAction*()>;
    const std::pair<const char*, Remove> cases[] = {
        {"call in a sequence",
         [] {
             return Sequence::create(DelayTime::create(0.05f),
                                     CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                     MoveBy::create(1, Vec2(1, 1)));
         }},
        {"call in a spawn",
         [] {
             return Spawn::create(MoveBy::create(1, Vec2(1, 1)),
                                  CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                  MoveBy::create(1, Vec2(1, 1)));
         }},
        {"call in a repeat",
         [] { return Repeat::create(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create()), 5); }},
        {"parent removed by a call on the child",
         [] {
             return Sequence::create(CallFuncN::create([](Node* n) { n->getParent()->removeFromParent(); }),
                                     MoveBy::create(1, Vec2(1, 1)));
         }},
    };
    for (const auto& [label, make] : cases) {
        SCOPED_TRACE(label);
        runFrames(1);
        const int64_t before = Ref::liveObjectCount();
        Node* holder = addNode();
        holder->retain();  // one case removes it from inside the step
        Node* node = Node::create();
        holder->addChild(node);
        node->runAction(make());
        node->runAction(MoveBy::create(1, Vec2(5, 5)));
        holder->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(1, 0))));
        Node* bystander = addNode();
        // Half a second of movement fits the 30 frames run below, so ending exactly at (0, 30)
        // shows that the removal cost another target no step.
        bystander->runAction(MoveBy::create(0.5f, Vec2(0, 30)));
        runFrames(30);
        EXPECT_EQ(bystander->getPosition(), Vec2(0, 30));
        bystander->removeFromParent();
        // In the last case the holder has already left the scene, and this call meets a node with
        // no parent.
        holder->removeFromParent();
        holder->release();
        runFrames(1);
        EXPECT_EQ(Ref::liveObjectCount(), before);
    }
}

TEST_F(ActionsTest, TargetOwnedOnlyByTheManagerOutlivesTheStepThatDropsIt) {
    runFrames(1);
    const int64_t before = Ref::liveObjectCount();
    Node* node = Node::create();
    node->setTag(42);
    // Off the scene and out of the autorelease pool: the manager becomes its only owner.
    node->retain();
    runFrames(1);
    manager()->addAction(MoveBy::create(1, Vec2(1, 0)), node, false);
    node->release();
    // Starts at a value other than the tag, so 42 shows both that the call ran and that the node
    // could still be read after its actions were stopped.
    int tagSeenAfterStop = 0;
    manager()->addAction(CallFuncN::create([&](Node* n) {
                             n->stopAllActions();
                             tagSeenAfterStop = n->getTag();
                         }),
                         node, false);
    runFrames(1);
    EXPECT_EQ(tagSeenAfterStop, 42);
    EXPECT_EQ(Ref::liveObjectCount(), before);
}
