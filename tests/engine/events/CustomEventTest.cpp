// Custom events by name: delivery with user data, propagation stop and removal.

#include "EventsFixture.h"
#include "engine/core/internal/EventCustom.h"
#include "engine/core/EventListenerCustom.h"
#include "support/AssertionCapture.h"

namespace events_test {
namespace {

// Registers callbacks under a name, dispatches events by that name and compares what the callbacks
// recorded with the expected sequence. The dispatcher and the fixture's journal are shared state,
// so a test that runs several rounds clears both in between. Listeners bound to nodes are asked
// from the top of the scene down, and a dispatch made inside a callback completes before that
// callback goes on. The last two tests turn to touch listeners, for the rules of registering and
// cloning.
TEST_F(EventsTest, CustomEventReachesOnlyListenersOfItsNameWithTheUserData) {
    int payload = 7;
    std::vector<std::pair<std::string, void*>> seen;
    dispatcher()->addCustomEventListener("ShareDeHint", [&seen](engine::EventCustom* e) {
        seen.emplace_back("hint " + e->getEventName(), e->getUserData());
    });
    // This name is not dispatched here, so an "other" entry would mean that delivery ignored the
    // name.
    dispatcher()->addCustomEventListener("XXXXX", [&seen](engine::EventCustom* e) {
        seen.emplace_back("other " + e->getEventName(), e->getUserData());
    });
    dispatcher()->dispatchCustomEvent("ShareDeHint", &payload);
    dispatcher()->dispatchCustomEvent("nobody listens");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "hint ShareDeHint");
    // Compares addresses: the listener gets the caller's pointer itself, not a copy of the 7.
    EXPECT_EQ(seen[0].second, &payload);
}

TEST_F(EventsTest, RemovedCustomListenersGetNothing) {
    struct Case {
        const char* label;
        std::function<void(engine::EventListenerCustom* first)> remove;
        Journal expected;
    };
    // Removal by listener, by name and altogether; just the first leaves "second" to be heard.
    const Case cases[] = {
        {"one listener",
         [](engine::EventListenerCustom* first) { dispatcher()->removeEventListener(first); },
         {"second"}},
        {"every listener of the name",
         [](engine::EventListenerCustom*) { dispatcher()->removeCustomEventListeners("ping"); },
         {}},
        {"every listener", [](engine::EventListenerCustom*) { dispatcher()->removeAllEventListeners(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        _journal.clear();
        Journal* journal = &_journal;
        engine::EventListenerCustom* first = dispatcher()->addCustomEventListener(
            "ping", [journal](engine::EventCustom*) { journal->push_back("first"); });
        dispatcher()->addCustomEventListener(
            "ping", [journal](engine::EventCustom*) { journal->push_back("second"); });
        c.remove(first);
        dispatcher()->dispatchCustomEvent("ping");
        EXPECT_EQ(_journal, c.expected);
        // After the first case "second" is still registered; clearing the name lets the next case
        // start with its own two listeners.
        dispatcher()->removeCustomEventListeners("ping");
    }
}

TEST_F(EventsTest, CustomListenerBoundToANodeFollowsTheNodeAndCanStopTheEvent) {
    engine::Node* upper = addNode(_scene, 2);
    engine::Node* lower = addNode(_scene, 1);
    auto add = [this](engine::Node* node, const std::string& name, bool stop) {
        Journal* journal = &_journal;
        auto* listener =
            engine::EventListenerCustom::create("ping", [journal, name, stop](engine::EventCustom* e) {
                journal->push_back(name);
                if (stop)
                    e->stopPropagation();
            });
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    };
    // Registered before upper, so being asked second comes from its lower z and not from arriving
    // later.
    add(lower, "lower", false);
    add(upper, "upper", true);
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(_journal, (Journal{"upper"}));
    _journal.clear();
    // Off the scene, upper is neither asked nor able to stop the event, so the same dispatch now
    // gets through to lower.
    upper->removeFromParent();
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(_journal, (Journal{"lower"}));
}

TEST_F(EventsTest, CustomEventDispatchedFromAListenerIsDeliveredInsideIt) {
    Journal* journal = &_journal;
    dispatcher()->addCustomEventListener("outer", [journal](engine::EventCustom*) {
        journal->push_back("outer in");
        // Runs the "inner" listener before returning, which puts its entry between "outer in" and
        // "outer out".
        dispatcher()->dispatchCustomEvent("inner");
        journal->push_back("outer out");
    });
    dispatcher()->addCustomEventListener("inner", [journal](engine::EventCustom*) {
        journal->push_back("inner");
        // Removes the outer listener while its callback is still running; that callback must still
        // finish and write "outer out".
        dispatcher()->removeCustomEventListeners("outer");
    });
    dispatcher()->dispatchCustomEvent("outer");
    // Finds no listener left, so the journal holds a single round.
    dispatcher()->dispatchCustomEvent("outer");
    EXPECT_EQ(_journal, (Journal{"outer in", "inner", "outer out"}));
}

TEST_F(EventsTest, RegistrationMistakesAreRefusedWithALoggedAssertion) {
    wexolo_test::AssertionCapture assertions;
    auto* noCallback = engine::EventListenerTouchOneByOne::create();
    // Refused because no callback has been set on the listener.
    dispatcher()->addEventListenerWithFixedPriority(noCallback, 1);
    EXPECT_FALSE(noCallback->isRegistered());
    auto* zeroPriority = makeListener("zero", true, false);
    dispatcher()->addEventListenerWithFixedPriority(zeroPriority, 0);
    EXPECT_FALSE(zeroPriority->isRegistered());
    auto* twice = makeListener("twice", true, false);
    dispatcher()->addEventListenerWithFixedPriority(twice, 1);
    // The second registration is refused and the first stays in force, so the tap below reaches
    // this listener once.
    dispatcher()->addEventListenerWithFixedPriority(twice, 2);
    EXPECT_EQ(assertions.count(), 3u);
    // The missing callback and the double registration share this message, which makes two;
    // priority 0 has its own, three in all.
    EXPECT_EQ(assertions.count("listener is null, already registered or has no callback"), 2u);
    EXPECT_EQ(assertions.count("fixed priority 0 is the scene graph's"), 1u);
    tap();
    EXPECT_EQ(_journal, (Journal{"twice began", "twice ended"}));
}

TEST_F(EventsTest, CloneCopiesCallbacksButNotRegistration) {
    auto* original = makeListener("copy", true, true);
    dispatcher()->addEventListenerWithFixedPriority(original, 1);
    auto* copy = static_cast<engine::EventListenerTouchOneByOne*>(original->clone());
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->isSwallowTouches());
    // Both listeners would write "copy", so the original has to go before the tap for the entries
    // to prove that the clone works.
    dispatcher()->removeEventListener(original);
    dispatcher()->addEventListenerWithFixedPriority(copy, 1);
    tap();
    EXPECT_EQ(_journal, (Journal{"copy began", "copy ended"}));
}

}  // namespace
}  // namespace events_test
