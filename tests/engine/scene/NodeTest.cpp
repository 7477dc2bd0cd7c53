/*
 * Checks scene nodes through their public calls: bounding boxes and space conversions, transform
 * stamps, child order and lookup, hooks, timers and actions, object counts, opacity and colour,
 * and drawing order. Tests that need a running tree start a scene on the director and step it with
 * runFrames or mainLoop; the rest work on nodes outside any scene. Hook and draw order is read
 * from _journal, which the recording nodes share. Frames also drain the autorelease pool, so a
 * node that must outlive both its parent's hold and a frame is retained by the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/internal/Scheduler.h"
#include "engine/scene/Layer.h"

using engine::AffineTransform;
using engine::Color3B;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace scene_test {
namespace {

// An absolute margin in scene units: scaled and turned coordinates go through float arithmetic, so
// exact equality would not hold.
constexpr float kTolerance = 1e-3f;

// EXPECT rather than ASSERT, so a failure in x still lets y be reported. The failure points at
// this helper, which is why the loops below name their case with SCOPED_TRACE.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

// Keeps the order getChildren() gives, so comparing the result with a list of names checks the
// child order itself.
std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (const Node* child : parent->getChildren())
        names.push_back(child->getName());
    return names;
}

// The node comes from create() held by the autorelease pool; a parent has to take it before the
// pool is drained.
Node* namedNode(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

using NodeTest = DirectorTest;

// One row of the bounding box table. The anchor is a fraction of the content size, and the
// rotation is in degrees, positive clockwise.
struct BoxCase {
    const char* label;
    Vec2 anchor;
    float scaleX, scaleY;
    float rotation;
    bool ignoreAnchor;
    Rect expected;
};

// A 100 x 50 node at (200, 300).
TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndClockwiseRotation) {
    // The box is the rectangle around the corners after subtracting the anchor, scaling, turning
    // and adding the position. A clockwise quarter turn maps (x, y) to (y, -x). For the off-centre
    // row the anchor is (25, 0), so x runs -25..75 and y 0..50, scaled to 0..150; turned, x runs
    // 0..150 and y -75..25; at (200, 300) that gives (200, 225, 150, 100). With the anchor ignored
    // the corner sits at (200, 300), but the turn is about the centre (250, 325), hence (225, 275,
    // 50, 100).
    const BoxCase cases[] = {
        {"plain", {0, 0}, 1, 1, 0, false, {200, 300, 100, 50}},
        {"centred anchor", {0.5f, 0.5f}, 1, 1, 0, false, {150, 275, 100, 50}},
        {"stretched about the anchor", {0.5f, 0.5f}, 2, 1, 0, false, {100, 275, 200, 50}},
        {"mirrored", {0, 0}, -1, 1, 0, false, {100, 300, 100, 50}},
        {"quarter turn about the centre", {0.5f, 0.5f}, 1, 1, 90, false, {175, 250, 50, 100}},
        {"quarter turn is clockwise", {0, 0}, 1, 1, 90, false, {200, 200, 50, 100}},
        {"half turn about the top-right corner", {1, 1}, 0.5f, 0.5f, 180, false, {200, 300, 50, 25}},
        {"off-centre anchor, tall scale, turned", {0.25f, 0}, 1, 3, 90, false, {200, 225, 150, 100}},
        {"ignored anchor places the corner", {0.5f, 0.5f}, 1, 1, 0, true, {200, 300, 100, 50}},
        {"ignored anchor still pivots on it", {0.5f, 0.5f}, 1, 1, 90, true, {225, 275, 50, 100}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.label);
        Node* node = Node::create();
        node->setContentSize(Size(100, 50));
        node->setPosition(200, 300);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectNear(node->getBoundingBox(), c.expected);
    }
}

// The box is read after each setter on the same node, so a transform kept from the previous
// reading would show up as the previous box.
TEST_F(NodeTest, TransformIsRecomputedAfterEveryChange) {
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    expectNear(node->getBoundingBox(), Rect(0, 0, 10, 10));
    node->setPosition(5, 5);
    expectNear(node->getBoundingBox(), Rect(5, 5, 10, 10));
    node->setScale(2);
    expectNear(node->getBoundingBox(), Rect(5, 5, 20, 20));
    // The anchor becomes the top-right corner, (20, 20) once scaled, so the box starts at 5 - 20 =
    // -15 on both axes.
    node->setAnchorPoint(Vec2(1, 1));
    expectNear(node->getBoundingBox(), Rect(-15, -15, 20, 20));
    // The anchor is a fraction, so shrinking the content moves it too: 5 * 2 = 10 on each axis,
    // and the box starts at 5 - 10 = -5.
    node->setContentSize(Size(5, 5));
    expectNear(node->getBoundingBox(), Rect(-5, -5, 10, 10));
    // A turn, a move that keeps it, and the turn taken back.
    node->setRotation(90);
    // Around the anchor the box spans -10..0 on both axes. Turned clockwise, x stays -10..0 while
    // y becomes 0..10, and adding (5, 5) gives (-5, 5).
    expectNear(node->getBoundingBox(), Rect(-5, 5, 10, 10));
    node->setPosition(15, 5);
    expectNear(node->getBoundingBox(), Rect(5, 5, 10, 10));
    // Without the turn y spans -10..0 again, so the box drops from y = 5 to y = 5 - 10 = -5.
    node->setRotation(0);
    expectNear(node->getBoundingBox(), Rect(5, -5, 10, 10));
}

// The clock is shared by all nodes, and a change to a node stamps it with a newer clock value.
// Comparing stamps therefore tells which node changed last.
TEST_F(NodeTest, TransformStampsTellWhichPathsChanged) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // Being added counts as a change of the child, since its path to the root is new; the parent
    // keeps an older stamp.
    const uint64_t added = child->getTransformStamp();
    EXPECT_GT(added, parent->getTransformStamp());
    EXPECT_EQ(Node::getTransformClock(), added);

    child->getNodeToParentTransform();
    child->isVisible();
    EXPECT_EQ(child->getTransformStamp(), added) << "reading changes nothing";

    // Each value differs from what the node holds at that point, so every entry is a real change.
    // The last one leaves the parent without cleanup; the child stays alive in the autorelease
    // pool, as no frame runs here.
    const std::vector<std::function<void(Node*)>> changes = {
        [](Node* n) { n->setPosition(1, 2); },
        [](Node* n) { n->setRotation(3); },
        [](Node* n) { n->setScale(2, 1); },
        [](Node* n) { n->setAnchorPoint(Vec2(0.5f, 0.5f)); },
        [](Node* n) { n->setContentSize(Size(4, 4)); },
        [](Node* n) { n->setIgnoreAnchorPointForPosition(true); },
        [](Node* n) { n->removeFromParentAndCleanup(false); },
    };
    // The clock is read just before the change, so the child's stamp must be newer than anything
    // given out earlier, and nothing else may be stamped after it.
    for (const auto& change : changes) {
        const uint64_t before = Node::getTransformClock();
        change(child);
        EXPECT_GT(child->getTransformStamp(), before);
        EXPECT_EQ(Node::getTransformClock(), child->getTransformStamp());
    }
}

TEST_F(NodeTest, NodeAndWorldSpacesConvertThroughANestedHierarchy) {
    // parent at (100, 100), doubled, a quarter turn clockwise; child at (10, 0), another quarter turn.
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setRotation(90);
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);

    // Child space: anchor (5, 5); (1, 0) - (5, 5) = (-4, -5), turned clockwise (-5, 4), + (10, 0) = (5, 4);
    // parent: doubled (10, 8), turned clockwise (8, -10), + (100, 100) = (108, 90).
    expectNear(child->convertToWorldSpace(Vec2(1, 0)), Vec2(108, 90));
    expectNear(child->convertToNodeSpace(Vec2(108, 90)), Vec2(1, 0));
    // The anchor lands on the child's position seen from the world: (10, 0) -> (100, 80).
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(100, 80));
    // The AR calls measure from the anchor instead of the corner, so (0, 0) here is (5, 5) in
    // child space. The child's position (10, 0) is doubled to (20, 0), turned to (0, -20) and
    // moved to (100, 80).
    expectNear(child->convertToNodeSpaceAR(Vec2(100, 80)), Vec2::ZERO);

    // A deeper chain with mixed scales and rotations: every point comes back where it started.
    Node* grandchild = Node::create();
    grandchild->setPosition(-3, 7);
    // Unequal scales combined with turns further up the chain make the order of the steps matter;
    // with a uniform scale, swapping scale and turn would go unnoticed.
    grandchild->setScale(0.5f, 1.5f);
    grandchild->setRotation(-30);
    grandchild->setAnchorPoint(Vec2(0.2f, 0.7f));
    grandchild->setContentSize(Size(8, 4));
    child->addChild(grandchild);
    // The grandchild's two opposite corners, then two points outside its content: conversion is
    // plain geometry and does not clip to the node.
    const Vec2 points[] = {{0, 0}, {8, 4}, {-20, 13.5f}, {1000, -250}};
    for (const Vec2& p : points) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        // Both directions are tried, node to world to node and the reverse, so each call is
        // checked as the inverse of the other.
        expectNear(grandchild->convertToNodeSpace(grandchild->convertToWorldSpace(p)), p);
        expectNear(grandchild->convertToWorldSpace(grandchild->convertToNodeSpace(p)), p);
        expectNear(grandchild->convertToNodeSpaceAR(grandchild->convertToWorldSpaceAR(p)), p);
        // World = parent's world applied to the node-to-parent result.
        expectNear(grandchild->convertToWorldSpace(p),
                   child->convertToWorldSpace(grandchild->getNodeToParentTransform().apply(p)));
    }
}

// Children sort by local z first, and equal z falls back to the order of arrival: a, c and e share
// z 0 and keep the order they were added in.
TEST_F(NodeTest, ChildrenSortByZThenArrivalAndReorderGoesLast) {
    Node* parent = Node::create();
    parent->addChild(namedNode("a"), 0);
    parent->addChild(namedNode("b"), -1);
    parent->addChild(namedNode("c"), 0);
    parent->addChild(namedNode("d"), 1);
    parent->addChild(namedNode("e"), 0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "a", "c", "e", "d"}));

    // The z is unchanged, yet reorderChild counts as a new arrival, so "a" moves behind "c" and
    // "e". Setting the same z with setLocalZOrder, tried further down, does not do this.
    parent->reorderChild(parent->getChildByName("a"), 0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "c", "e", "a", "d"}));

    // "d" joins "b" at z -1 and lands behind it.
    parent->getChildByName("d")->setLocalZOrder(-1);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "d", "c", "e", "a"}));

    // Setting the same z again keeps the place.
    parent->getChildByName("c")->setLocalZOrder(0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "d", "c", "e", "a"}));

    // addChild(child) keeps the child's own z.
    Node* f = namedNode("f");
    f->setLocalZOrder(-5);
    // No z is passed, so the -5 set before adding must survive; a reset to 0 would put "f" at the
    // far end instead of the front.
    parent->addChild(f);
    EXPECT_EQ(childNames(parent).front(), "f");
}

// Adding, removing and reordering in any mix, the children always come in (z, arrival) order.
TEST_F(NodeTest, ChildOrderHoldsThroughAnyMixOfChanges) {
    Node* parent = Node::create();
    // A fixed seed makes the sequence the same on every run, so a failing step number can be
    // reproduced.
    uint32_t state = 7;
    auto next = [&state](uint32_t n) {
        // Unsigned overflow wraps by definition, which this generator relies on. The low bits of
        // such a sequence repeat after short periods, so eight are dropped before the modulo. n
        // must not be 0.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    // ASSERT_TRUE returns from this lambda alone, so a failure ends this check while the calling
    // loop goes on. Both comparisons are strict, so two children with equal z and equal arrival
    // also fail.
    auto expectOrdered = [parent](int step) {
        const std::vector<Node*>& children = parent->getChildren();
        for (size_t i = 1; i < children.size(); ++i) {
            const Node* a = children[i - 1];
            const Node* b = children[i];
            const bool ordered = a->getLocalZOrder() != b->getLocalZOrder()
                                     ? a->getLocalZOrder() < b->getLocalZOrder()
                                     : a->getOrderOfArrival() < b->getOrderOfArrival();
            ASSERT_TRUE(ordered) << "step " << step << ", children " << i - 1 << " and " << i;
        }
    };
    // 300 children over five z values leave large groups with equal z, where arrival alone
    // decides.
    for (int i = 0; i < 300; ++i)
        parent->addChild(Node::create(), static_cast<int>(next(5)));
    for (int step = 0; step < 2000; ++step) {
        const uint32_t op = next(10);
        const size_t count = parent->getChildrenCount();
        // Half of the draws add, three in ten remove and two in ten change z, so the list tends to
        // grow. The count test also keeps next(0), a division by zero, out of the other branch.
        if (op < 5 || count == 0) {
            parent->addChild(Node::create(), static_cast<int>(next(5)));
        } else {
            Node* picked = parent->getChildren()[next(static_cast<uint32_t>(count))];
            if (op < 8) {
                parent->removeChild(picked, true);
            } else {
                picked->setLocalZOrder(static_cast<int>(next(5)));
            }
        }
        // Several changes at a time between readings, as between two frames.
        if (next(3) == 0)
            expectOrdered(step);
    }
    // Changes made since the last reading in the loop have not been checked yet; -1 marks this
    // final pass in the failure message.
    expectOrdered(-1);
}

// A node's name and user data are held apart until given; a node never given them reads as before.
TEST_F(NodeTest, NameAndUserDataReadEmptyUntilGivenAndAsGivenAfter) {
    Node* parent = Node::create();
    Node* plain = Node::create();
    Node* named = Node::create();
    parent->addChild(plain, 0);
    // A string as third argument is the name; an int there, as in the tag test below, is the tag.
    parent->addChild(named, 1, "given");
    EXPECT_EQ(plain->getName(), "");
    EXPECT_EQ(plain->getUserData(), nullptr);
    EXPECT_EQ(named->getName(), "given");
    EXPECT_EQ(named->getUserData(), nullptr);
    // An empty name matches a node that has none, as it always did.
    EXPECT_EQ(parent->getChildByName(""), plain);
    EXPECT_EQ(parent->getChildByName("given"), named);

    int data = 0;
    // Giving the user data first and the name afterwards shows that neither call disturbs the
    // other value.
    plain->setUserData(&data);
    EXPECT_EQ(plain->getUserData(), &data);
    EXPECT_EQ(plain->getName(), "");
    plain->setName("then named");
    EXPECT_EQ(plain->getName(), "then named");
    EXPECT_EQ(plain->getUserData(), &data);
    plain->setUserData(nullptr);
    // The roles are now swapped: "named" has the empty name and "plain" a real one, so the lookups
    // below must follow the present names and not the ones given first.
    named->setName("");
    EXPECT_EQ(plain->getUserData(), nullptr);
    EXPECT_EQ(parent->getChildByName(""), named);
    EXPECT_EQ(parent->getChildByName("then named"), plain);
    EXPECT_EQ(parent->getChildByName("given"), nullptr);
}

// "later" is added first but has the higher z, so a lookup that went by insertion order would
// return the wrong twin.
TEST_F(NodeTest, ChildByTagOrNameIsTheFirstInChildOrder) {
    Node* parent = Node::create();
    Node* later = Node::create();
    Node* earlier = Node::create();
    parent->addChild(later, 1, 7);
    parent->addChild(earlier, 0, 7);
    later->setName("twin");
    earlier->setName("twin");
    EXPECT_EQ(parent->getChildByTag(7), earlier);
    EXPECT_EQ(parent->getChildByName("twin"), earlier);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);

    // Only the first match goes. The other twin keeps its tag and name, which leaves it for the
    // removal by name.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), later);
    parent->removeChildByName("twin");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, HooksRunParentFirstOnEnterAndChildrenFirstOnExit) {
    engine::Scene* scene = engine::Scene::create();
    RecordingNode* parent = RecordingNode::create("P", &_journal);
    RecordingNode* front = RecordingNode::create("front", &_journal);
    RecordingNode* back = RecordingNode::create("back", &_journal);
    // "front" is added before "back" but has the higher z, so the hooks are seen to follow the
    // sorted order and not the order of adding.
    parent->addChild(front, 1);
    parent->addChild(back, -1);
    front->addChild(RecordingNode::create("G", &_journal));
    scene->addChild(parent);

    // The whole subtree gets onEnter before any node gets the second hook, and within each pass a
    // parent comes before its children.
    director()->runWithScene(scene);
    EXPECT_EQ(_journal,
              (std::vector<std::string>{"P enter", "back enter", "front enter", "G enter", "P enterDone",
                                        "back enterDone", "front enterDone", "G enterDone"}));
    EXPECT_TRUE(front->isRunning());

    _journal.clear();
    // Removing with the default cleanup makes three full passes over the subtree, exitStart, exit
    // and cleanup, each reaching children before their parent. "G" therefore comes right before
    // "front".
    scene->removeChild(parent);
    EXPECT_EQ(_journal,
              (std::vector<std::string>{"back exitStart", "G exitStart", "front exitStart", "P exitStart",
                                        "back exit", "G exit", "front exit", "P exit", "back cleanup",
                                        "G cleanup", "front cleanup", "P cleanup"}));
}

// Records whether its parent was running when it entered and when it left.
class ParentProbe : public Node {
public:
    static ParentProbe* create() {
        auto* node = new ParentProbe();
        return engine::autoreleaseOrDestroy(node);
    }
    void onEnter() override {
        Node::onEnter();
        // getParent() is used unchecked, so a probe may enter and leave only as somebody's child.
        // The parent link must also still be in place while onExit runs.
        parentRunningAtEnter = getParent()->isRunning();
    }
    void onExit() override {
        Node::onExit();
        parentRunningAtExit = getParent()->isRunning();
    }
    // Both flags start false, so a hook that was not called fails the test just as a stopped
    // parent does.
    bool parentRunningAtEnter = false;
    bool parentRunningAtExit = false;
};

TEST_F(NodeTest, ParentIsRunningWhileItsChildrenEnterAndExit) {
    engine::Scene* scene = runEmptyScene();
    Node* parent = Node::create();
    ParentProbe* probe = ParentProbe::create();
    parent->addChild(probe);
    // The scene is already running, so the enter hooks run inside addChild and the flag can be
    // read without a frame in between.
    scene->addChild(parent);
    EXPECT_TRUE(probe->parentRunningAtEnter);
    // The parent stops running after its children have left, so the probe sees it running although
    // both are stopped once the call returns.
    parent->removeFromParent();
    EXPECT_TRUE(probe->parentRunningAtExit);
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(probe->isRunning());
}

TEST_F(NodeTest, AddingToARunningParentEntersTheChildAtOnce) {
    engine::Scene* scene = runEmptyScene();
    scene->addChild(RecordingNode::create("late", &_journal));
    EXPECT_EQ(_journal, (std::vector<std::string>{"late enter", "late enterDone"}));

    // A parent that has entered but whose transition has not finished holds the second hook back.
    _journal.clear();
    Node* entering = Node::create();
    // Calling the hooks by hand on a node outside any scene holds it between onEnter and the end
    // of the transition.
    entering->onEnter();
    entering->addChild(RecordingNode::create("held", &_journal));
    EXPECT_EQ(_journal, (std::vector<std::string>{"held enter"}));
    entering->onEnterTransitionDidFinish();
    EXPECT_EQ(_journal, (std::vector<std::string>{"held enter", "held enterDone"}));
    entering->onExitTransitionDidStart();
    entering->onExit();
    EXPECT_EQ(_journal.back(), "held exit");

    // Not running: nothing is called.
    _journal.clear();
    Node::create()->addChild(RecordingNode::create("idle", &_journal));
    EXPECT_TRUE(_journal.empty());
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesAndReAddingResumes) {
    engine::Scene* scene = runEmptyScene();
    Node* node = Node::create();
    // The scene's hold ends with the removal below and the frames drain the pool, so without this
    // the node would be gone before it is added again.
    node->retain();
    scene->addChild(node);
    int fires = 0;
    // An interval of 0 fires once per frame, so the number of fires equals the number of frames
    // run while the node is in the scene.
    node->schedule([&fires](float) { ++fires; }, 0, "tick");
    // 60 units in one second come to one unit per frame at the fixture's step, so the position
    // counts the frames the action has seen.
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    runFrames(10);
    EXPECT_EQ(fires, 10);
    EXPECT_NEAR(node->getPositionX(), 10, kTolerance);

    scene->removeChild(node, false);
    runFrames(10);
    EXPECT_EQ(fires, 10);
    EXPECT_NEAR(node->getPositionX(), 10, kTolerance);
    EXPECT_TRUE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // Timer and action go on from where they stopped: 10 + 5 = 15 for both, with the ten frames
    // outside the scene left out.
    scene->addChild(node);
    runFrames(5);
    EXPECT_EQ(fires, 15);
    EXPECT_NEAR(node->getPositionX(), 15, kTolerance);

    scene->removeChild(node, true);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(NodeTest, ANodeDestroyedWithoutCleanupTakesItsTimersWithIt) {
    engine::Scene* scene = runEmptyScene();
    engine::Scheduler* scheduler = director()->getScheduler();
    Node* node = Node::create();
    scene->addChild(node);
    int fires = 0;
    node->schedule([&fires](float) { ++fires; }, 0, "tick");
    runFrames(2);
    // Without two real firings the final comparison with 2 would prove nothing, so the test stops
    // here.
    ASSERT_EQ(fires, 2);
    // Out of the tree without cleanup: the timer stays, paused, until the node itself goes.
    const void* address = node;
    // Removal would otherwise destroy the node at once, and the paused timer could not be
    // observed.
    node->retain();
    scene->removeChild(node, false);
    ASSERT_TRUE(scheduler->isScheduled("tick", address));
    // The scene and the pool have let go by now, so this is the last hold and the node is
    // destroyed here. Afterwards its address serves as a lookup key and is not dereferenced.
    node->release();
    EXPECT_FALSE(scheduler->isScheduled("tick", address));
    // A timer left behind would fire again once its target's address is resumed.
    scheduler->resumeTarget(const_cast<void*>(address));
    runFrames(2);
    EXPECT_EQ(fires, 2);
}

// Leaves its parent from its own exit hook, as a node with a remove-self effect may.
class SelfRemovingNode : public Node {
public:
    static SelfRemovingNode* create() {
        auto* node = new SelfRemovingNode();
        return engine::autoreleaseOrDestroy(node);
    }
    void onExit() override {
        Node::onExit();
        // This runs while the parent may be in the middle of removing the same node, so the
        // removal is entered a second time from inside the first.
        removeFromParent();
    }
};

TEST_F(NodeTest, ChildRemovingItselfWhileLeavingIsReleasedOnce) {
    engine::Scene* scene = runEmptyScene();
    // A frame drains whatever earlier calls left in the pool, so the count taken next is not
    // lowered by it later.
    runFrames(1);
    const int64_t before = engine::Ref::liveObjectCount();
    // Two nodes, because one leaves through removeChild and the other through removeAllChildren,
    // where the hook changes the list being emptied.
    scene->addChild(SelfRemovingNode::create());
    scene->addChild(SelfRemovingNode::create());
    runFrames(1);
    ASSERT_EQ(engine::Ref::liveObjectCount(), before + 2);
    scene->removeChild(scene->getChildren().front());
    EXPECT_EQ(engine::Ref::liveObjectCount(), before + 1);
    scene->removeAllChildren();
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, CleanupStopsTheWholeSubtree) {
    engine::Scene* scene = runEmptyScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->scheduleUpdate();
    child->scheduleOnce([](float) {}, 5, "later");
    child->runAction(engine::MoveBy::create(1.0f, Vec2(1, 1)));
    // Called on the parent, which has no timers or actions of its own, while the tree stays in the
    // scene: the child's are reached by the descent alone.
    parent->cleanup();
    EXPECT_FALSE(child->isScheduled("later"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, RemovedChildIsReleased) {
    Node* parent = Node::create();
    parent->retain();
    director()->mainLoop();  // drains the pool: parent is held only by this test
    const int64_t before = engine::Ref::liveObjectCount();
    parent->addChild(Node::create());
    parent->addChild(Node::create());
    // The frame drops the pool's holds on both children, leaving the parent as sole owner, so a
    // removal must lower the count immediately.
    director()->mainLoop();
    EXPECT_EQ(engine::Ref::liveObjectCount(), before + 2);
    parent->removeChild(parent->getChildren().front());
    EXPECT_EQ(engine::Ref::liveObjectCount(), before + 1);
    parent->removeAllChildren();
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
    parent->release();
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyThroughCascadingParents) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);        // 128 * 128 / 255
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade

    // Switching the flag updates the subtree at once. The grandchild's own opacity is 255, so it
    // shows the child's displayed 64.
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
    // The parent's own opacity is still 0; it merely stops being passed on, so the child shows its
    // own 128 again.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    // A child added to a cascading parent takes its opacity; removed, it is on its own again.
    parent->setCascadeOpacityEnabled(true);
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 0);
    // Keeps the node alive past its removal, so that its displayed opacity can still be read.
    late->retain();
    parent->removeChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    late->release();

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
    // Colour multiplies per channel: 255 * 128 / 255 = 128, 128 * 255 / 255 = 128 and 0 * 255 /
    // 255 = 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    // The opacity and colour flags are separate: the child already passes on opacity, but not yet
    // colour.
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B::WHITE);
    child->setCascadeColorEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(128, 128, 0));
}

TEST_F(NodeTest, VisitDrawsNegativeZBeforeTheParentAndSkipsHiddenSubtrees) {
    RecordingNode* root = RecordingNode::create("root", &_journal);
    RecordingNode* hidden = RecordingNode::create("hidden", &_journal);
    root->addChild(RecordingNode::create("front", &_journal), 2);
    root->addChild(RecordingNode::create("back", &_journal), -2);
    root->addChild(RecordingNode::create("middle", &_journal), 0);
    root->addChild(hidden, -1);
    hidden->addChild(RecordingNode::create("under hidden", &_journal));
    hidden->setVisible(false);
    // Children with z below 0 are drawn before the node itself and the others after it. "hidden"
    // at -1 would come between "back" and "root", but neither it nor its child is drawn.
    root->visit(nullptr, AffineTransform::IDENTITY, 0);
    EXPECT_EQ(_journal, (std::vector<std::string>{"back draw", "root draw", "middle draw", "front draw"}));
}

TEST_F(NodeTest, ScenesAndLayersFillTheWindowFromTheOrigin) {
    engine::Scene* scene = runEmptyScene();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    // The casts give both pointers one type, which the braced list needs to deduce its element
    // type.
    for (const Node* node : {static_cast<const Node*>(scene), static_cast<const Node*>(layer)}) {
        EXPECT_EQ(node->getContentSize(), Size(320, 480));
        EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());
        expectNear(node->getBoundingBox(), Rect(0, 0, 320, 480));
    }
    Node* deep = Node::create();
    layer->addChild(deep);
    // The search climbs through the layer to the scene; a node with no parent gets null.
    EXPECT_EQ(deep->getScene(), scene);
    EXPECT_EQ(Node::create()->getScene(), nullptr);
}

}  // namespace
}  // namespace scene_test
