// One-by-one touch delivery: claiming, swallowing, priority order, pausing and removal.

#include <map>

#include "EventsFixture.h"
#include "engine/core/internal/EventTouch.h"

namespace events_test {
namespace {

using engine::Node;
using engine::Vec2;

// Sends made-up touches through the dispatcher with down, move, up and tap, and compares the order
// of the callbacks with an expected journal. A listener's answer to began decides the rest:
// claiming brings it the moves and the end of that touch, declining leaves it with began alone.
// Negative fixed priorities are asked first, then listeners bound to nodes from the topmost drawn
// down, then positive priorities. Journal, scene and dispatcher are shared, so tests that loop
// over cases clear the journal and take their nodes off the scene between rounds.
TEST_F(EventsTest, SwallowingDecidesWhetherLowerListenersSeeTheTouch) {
    struct Case {
        const char* label;
        bool upperClaims;
        bool upperSwallows;
        Journal expected;
    };
    // Upper is asked first in each row. Swallowing takes effect only together with a claim: in the
    // last row upper declines, so lower gets the whole touch although upper is set to swallow.
    const Case cases[] = {
        {"claimed and swallowed", true, true, {"upper began", "upper moved", "upper ended"}},
        {"claimed, not swallowed",
         true,
         false,
         {"upper began", "lower began", "upper moved", "lower moved", "upper ended", "lower ended"}},
        {"declined by a swallowing listener",
         false,
         true,
         {"upper began", "lower began", "lower moved", "lower ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        _journal.clear();
        Node* lower = addNode(_scene, 1);
        Node* upper = addNode(_scene, 2);
        listenOn(lower, "lower");
        listenOn(upper, "upper", c.upperClaims, c.upperSwallows);
        down(Vec2(10, 10));
        move(Vec2(20, 20));
        up(Vec2(20, 20));
        EXPECT_EQ(_journal, c.expected);
        // Once off the scene, this round's nodes are not asked in the next one.
        _scene->removeChild(lower);
        _scene->removeChild(upper);
    }
}

// Nodes listed by name; the one drawn on top of the others must be asked first.
TEST_F(EventsTest, SceneGraphListenersAreAskedInReverseDrawOrder) {
    struct Case {
        const char* label;
        std::function<void(EventsTest&, std::map<std::string, Node*>&)> build;
        Journal expected;
    };
    const Case cases[] = {
        {"higher z sibling first",
         [](EventsTest& t, std::map<std::string, Node*>& n) {
             // The higher node is added first, so the expected order cannot come from arrival.
             n["b"] = t.addNode(t._scene, 5);
             n["a"] = t.addNode(t._scene, 1);
         },
         {"b began", "a began"}},
        {"equal z: the later arrival first",
         [](EventsTest& t, std::map<std::string, Node*>& n) {
             n["a"] = t.addNode(t._scene, 0);
             n["b"] = t.addNode(t._scene, 0);
         },
         {"b began", "a began"}},
        {"child drawn above its parent first",
         [](EventsTest& t, std::map<std::string, Node*>& n) {
             n["parent"] = t.addNode(t._scene);
             n["child"] = t.addNode(n["parent"], 0);
         },
         {"child began", "parent began"}},
        {"child with negative z drawn under its parent",
         [](EventsTest& t, std::map<std::string, Node*>& n) {
             n["parent"] = t.addNode(t._scene);
             // A negative z puts the child behind its parent, which reverses the order of the case
             // before.
             n["child"] = t.addNode(n["parent"], -1);
         },
         {"parent began", "child began"}},
        {"a low sibling's child stays under a higher sibling",
         [](EventsTest& t, std::map<std::string, Node*>& n) {
             n["a"] = t.addNode(t._scene, 1);
             // The 100 counts only among the children of "a". "b" at 2 beats "a" at 1, and with it
             // everything below "a".
             n["a1"] = t.addNode(n["a"], 100);
             n["b"] = t.addNode(t._scene, 2);
         },
         {"b began", "a1 began", "a began"}},
        {"reordered after registration",
         [](EventsTest& t, std::map<std::string, Node*>& n) {
             n["a"] = t.addNode(t._scene, 1);
             n["b"] = t.addNode(t._scene, 2);
             // Lifts "a" from 1 to 3, past "b" at 2, so it becomes the topmost.
             t._scene->reorderChild(n["a"], 3);
         },
         {"a began", "b began"}},
        {"higher global z first, whatever the tree",
         [](EventsTest& t, std::map<std::string, Node*>& n) {
             n["a"] = t.addNode(t._scene, 1);
             n["b"] = t.addNode(t._scene, 2);
             // Global z is weighed before the tree, so "a" wins although its sibling has the
             // higher local z.
             n["a"]->setGlobalZOrder(1);
         },
         {"a began", "b began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        _journal.clear();
        std::map<std::string, Node*> nodes;
        c.build(*this, nodes);
        // The map hands out the nodes by name, so "a" registers before "b" whatever order the case
        // built them in. The listeners decline, which lets the touch go on to the next one and
        // leaves one "began" each.
        for (auto& entry : nodes)
            listenOn(entry.second, entry.first, false);
        tap();
        EXPECT_EQ(_journal, c.expected);
        _scene->removeAllChildren();
    }
}

// Registration is deliberately out of order. The node sits between -1 and 1, as if at 0, and the
// two listeners of equal priority 1 keep the order in which they were added.
TEST_F(EventsTest, FixedPrioritiesSurroundTheSceneGraphInAscendingOrder) {
    listenFixed(3, "fixed 3", false);
    listenOn(addNode(_scene), "node", false);
    listenFixed(-1, "fixed -1", false);
    listenFixed(1, "fixed 1", false);
    listenFixed(-5, "fixed -5", false);
    listenFixed(1, "fixed 1 later", false);
    tap();
    EXPECT_EQ(_journal, (Journal{"fixed -5 began", "fixed -1 began", "node began", "fixed 1 began",
                                 "fixed 1 later began", "fixed 3 began"}));
}

TEST_F(EventsTest, ListenersOfNodesOffTheSceneOrPausedOrDisabledGetNothing) {
    struct Case {
        const char* label;
        // Runs after the listener is registered and before the tap. An empty function marks the
        // case whose node is not put on the scene.
        std::function<void(EventsTest&, Node*, engine::EventListenerTouchOneByOne*)> before;
        bool delivered;
    };
    const Case cases[] = {
        {"running node", [](EventsTest&, Node*, engine::EventListenerTouchOneByOne*) {}, true},
        {"node paused", [](EventsTest&, Node* n, engine::EventListenerTouchOneByOne*) { n->pause(); }, false},
        {"node paused then resumed",
         [](EventsTest&, Node* n, engine::EventListenerTouchOneByOne*) {
             n->pause();
             n->resume();
         },
         true},
        {"listener disabled",
         [](EventsTest&, Node*, engine::EventListenerTouchOneByOne* l) { l->setEnabled(false); }, false},
        {"node taken off without cleanup",
         [](EventsTest& t, Node* n, engine::EventListenerTouchOneByOne*) {
             // removeChild gives up the scene's reference; this one keeps the node alive through
             // it.
             n->retain();
             t._scene->removeChild(n, false);
             // Gives the reference back later rather than at once, since nothing else holds the
             // node during the rest of the case.
             n->autorelease();
         },
         false},
        {"node taken off without cleanup and put back",
         [](EventsTest& t, Node* n, engine::EventListenerTouchOneByOne*) {
             n->retain();
             // Without cleanup the listener stays tied to the node and is heard again once the
             // node is back.
             t._scene->removeChild(n, false);
             t._scene->addChild(n);
             n->release();
         },
         true},
        {"node removed with cleanup and put back",
         [](EventsTest& t, Node* n, engine::EventListenerTouchOneByOne*) {
             n->retain();
             // Cleanup drops the node's listeners, so putting the node back does not bring them
             // back.
             t._scene->removeChild(n, true);
             t._scene->addChild(n);
             n->release();
         },
         false},
        {"listener on a node never added", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        _journal.clear();
        Node* node = c.before ? addNode(_scene) : Node::create();
        engine::EventListenerTouchOneByOne* listener = listenOn(node, "node");
        // Calling an empty std::function would throw.
        if (c.before)
            c.before(*this, node, listener);
        tap();
        EXPECT_EQ(_journal, c.delivered ? (Journal{"node began", "node ended"}) : Journal{});
        _scene->removeAllChildren();
    }
}

TEST_F(EventsTest, ListenerRemovedMidTouchGetsNothingMore) {
    Node* node = addNode(_scene);
    listenOn(node, "node");
    down(Vec2(10, 10));
    // The touch was claimed, yet after this the listener gets no moved, ended or cancelled.
    node->removeFromParent();
    move(Vec2(12, 12));
    up(Vec2(12, 12));
    EXPECT_EQ(_journal, (Journal{"node began"}));
}

TEST_F(EventsTest, ListenerRemovingItselfInItsCallbackIsNotAskedAgainAndOthersStillAre) {
    Node* upper = addNode(_scene, 2);
    Node* lower = addNode(_scene, 1);
    auto* self = engine::EventListenerTouchOneByOne::create();
    self->setSwallowTouches(true);
    self->onTouchBegan = [this, self](engine::Touch*, engine::Event*) {
        _journal.push_back("self began");
        // Unregisters the listener while the dispatcher is calling it; the pass must carry on to
        // lower.
        dispatcher()->removeEventListener(self);
        // Declining lets the touch through to lower, even though this listener swallows.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(self, upper);
    listenOn(lower, "lower");
    tap();
    tap();
    // "self" appears for the first tap alone, "lower" for both.
    EXPECT_EQ(_journal, (Journal{"self began", "lower began", "lower ended", "lower began", "lower ended"}));
}

TEST_F(EventsTest, ListenerRemovedInItsOwnBeganHoldsNoClaimWhenAddedBack) {
    auto* listener = makeListener("back", true, false);
    auto began = listener->onTouchBegan;
    // Wraps the plain callback: the listener first unregisters itself, then still answers with a
    // claim.
    listener->onTouchBegan = [this, listener, began](engine::Touch* t, engine::Event* e) {
        dispatcher()->removeEventListener(listener);
        return began(t, e);
    };
    // The dispatcher's removal must not destroy the listener, as it is added again below.
    listener->retain();
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    down(Vec2(5, 5));
    // Puts the plain callback back, or the tap would remove the listener again.
    listener->onTouchBegan = began;
    // The finger is still down here. The old claim must not revive, so the move and up below write
    // nothing.
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    listener->release();
    move(Vec2(6, 6));
    up(Vec2(6, 6));
    tap();
    // The first entry is from the down, the other two from the tap.
    EXPECT_EQ(_journal, (Journal{"back began", "back began", "back ended"}));
}

TEST_F(EventsTest, ListenerAddedDuringDispatchIsAskedFromTheNextTouchOn) {
    Node* node = addNode(_scene);
    auto* adder = engine::EventListenerTouchOneByOne::create();
    bool added = false;
    adder->onTouchBegan = [this, node, &added](engine::Touch*, engine::Event*) {
        if (!added)
            listenFixed(-1, "late", false);
        added = true;
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(adder, node);
    down(Vec2(1, 1));
    EXPECT_EQ(_journal, Journal{});
    // Ends the first touch, so that the next down starts a new one instead of cancelling one still
    // held.
    up(Vec2(1, 1));
    down(Vec2(1, 1));
    EXPECT_EQ(_journal, (Journal{"late began"}));
}

TEST_F(EventsTest, StoppedTouchEventReachesNoLaterListener) {
    auto* stopper = engine::EventListenerTouchOneByOne::create();
    stopper->onTouchBegan = [this](engine::Touch*, engine::Event* event) {
        _journal.push_back("stopper began");
        // Stopping the event is enough by itself: the callback declines, and still the node's
        // listener is not asked.
        event->stopPropagation();
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(stopper, -1);
    listenOn(addNode(_scene), "node");
    tap();
    EXPECT_EQ(_journal, (Journal{"stopper began"}));
}

TEST_F(EventsTest, TouchLocationsAreWindowUnitsWithStartPreviousAndDelta) {
    std::vector<engine::Vec2> seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    auto record = [&seen](engine::Touch* t, engine::Event*) {
        // Four values per callback, in the order of the columns in the expected table.
        seen.insert(seen.end(),
                    {t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getDelta()});
    };
    listener->onTouchBegan = [record](engine::Touch* t, engine::Event* e) {
        record(t, e);
        // Without the claim there would be no moved and ended to record.
        return true;
    };
    listener->onTouchMoved = record;
    listener->onTouchEnded = record;
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    down(Vec2(100, 400));
    move(Vec2(110, 390));
    // Lifts at a new place without a move before it, so ended carries its own step: 130 - 110 = 20
    // and 380 - 390 = -10.
    up(Vec2(130, 380));
    const std::vector<Vec2> expected = {
        {100, 400}, {100, 400}, {100, 400}, {0, 0},     // began
        {110, 390}, {100, 400}, {100, 400}, {10, -10},  // moved
        {130, 380}, {110, 390}, {100, 400}, {20, -10},  // ended
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(EventsTest, TouchInNodeSpaceFollowsTheNodeTransform) {
    Node* node = addNode(_scene);
    node->setPosition(100, 50);
    node->setScale(2);
    Vec2 local;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&local, node](engine::Touch* t, engine::Event* event) {
        EXPECT_EQ(event->getCurrentTarget(), node);
        // Undoes the position, then the scale: (120 - 100) / 2 = 10 and (70 - 50) / 2 = 10.
        local = node->convertTouchToNodeSpace(t);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    down(Vec2(120, 70));
    EXPECT_EQ(local, Vec2(10, 10));
}

TEST_F(EventsTest, TwoFingersAreTwoIndependentTouches) {
    listenFixed(1, "all");
    down(Vec2(10, 10), 1);
    down(Vec2(200, 10), 2);
    move(Vec2(11, 11), 1);
    // Finger 2 ends first while finger 1 keeps its claim and ends on its own.
    up(Vec2(200, 10), 2);
    up(Vec2(11, 11), 1);
    // Finger 1 is already up, so this move belongs to no touch and adds no entry.
    move(Vec2(11, 11), 1);
    EXPECT_EQ(_journal, (Journal{"all began", "all began", "all moved", "all ended", "all ended"}));
}

TEST_F(EventsTest, BeganForAFingerStillDownCancelsItsOldTouchFirst) {
    listenFixed(1, "all");
    down(Vec2(10, 10));
    // Same finger without an up in between: the listener hears the old touch cancelled before the
    // new one begins.
    down(Vec2(20, 20));
    EXPECT_EQ(_journal, (Journal{"all began", "all cancelled", "all began"}));
}

TEST_F(EventsTest, DisabledDispatcherDeliversNothing) {
    listenFixed(1, "all");
    // The listener stays registered and enabled; the dispatcher's own switch silences it.
    dispatcher()->setEnabled(false);
    tap();
    EXPECT_EQ(_journal, Journal{});
}

}  // namespace
}  // namespace events_test
