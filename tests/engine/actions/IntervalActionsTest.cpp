/*
 * Checks single actions on a node: their values halfway and at the end, stopping, reversing,
 * cloning, and the refusal of bad input. Most tests are tables whose entries hold small functions;
 * the loop builds the action from its entry, runs it on a new node for a set number of frames and
 * reads the node back. Reading turns position, scale, opacity or colour into a list of floats, so
 * one loop can compare them all. Durations are chosen to fall on whole frames of 1/60 s, which
 * lets the tests name the exact frame in which an action ends.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "ActionsFixture.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Follow.h"
#include "support/LogCapture.h"

using namespace engine;
using actions_test::ActionsTest;

namespace {

// The node's animated properties as numbers.
using Reading = std::vector<float>;

Reading position(Node* n) {
    return {n->getPositionX(), n->getPositionY()};
}
Reading scale(Node* n) {
    return {n->getScaleX(), n->getScaleY()};
}
// Opacity and colour channels are whole numbers, so a midpoint such as 127.5 can't be met exactly;
// the cases reading them use a tolerance of 1.
Reading opacity(Node* n) {
    return {static_cast<float>(n->getOpacity())};
}
Reading color(Node* n) {
    const Color3B& c = n->getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

// prepare sets the start values before make builds the action and before it runs, so the action
// finds them on the node when it starts. The loop relies on the action lasting exactly 60 frames.
struct IntervalCase {
    const char* label;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;  // a 1-second action
    std::function<Reading(Node*)> read;
    Reading halfway;  // after 30 frames, to within `tolerance`
    Reading end;      // after 60 frames, exactly
    float tolerance;
};

}  // namespace

TEST_F(ActionsTest, IntervalActionsPassHalfwayAndLandExactlyOnTheirEnd) {
    // Start values chosen so that start + (end - start) * 1 would miss the end in float arithmetic.
    const Vec2 start(0.1f, 0.7f);
    // halfway is the mean of start and end: fading from 11 to 200 gives 105.5, and scaling 0.7 by
    // 0.1 ends at 0.07 and passes 0.385. Ends of relative actions are written as the same float
    // sum or product, such as 0.1f + 0.2f, because they are compared without tolerance. The Speed
    // case wraps a 2 s move at factor 2, which makes it last 1 s like the others.
    const IntervalCase cases[] = {
        {"move to",
         [&](Node* n) { n->setPosition(start); },
         [] { return MoveTo::create(1, Vec2(0.3f, 123.456f)); },
         position,
         {0.2f, 62.078f},
         {0.3f, 123.456f},
         1e-3f},
        {"move by",
         [&](Node* n) { n->setPosition(start); },
         [] { return MoveBy::create(1, Vec2(0.2f, -0.3f)); },
         position,
         {0.2f, 0.55f},
         {0.1f + 0.2f, 0.7f - 0.3f},
         1e-3f},
        {"scale to",
         [](Node* n) { n->setScale(0.3f, 0.7f); },
         [] { return ScaleTo::create(1, 0.9f, 0.1f); },
         scale,
         {0.6f, 0.4f},
         {0.9f, 0.1f},
         1e-3f},
        {"scale to one factor",
         [](Node* n) { n->setScale(0.3f, 0.7f); },
         [] { return ScaleTo::create(1, 2); },
         scale,
         {1.15f, 1.35f},
         {2, 2},
         1e-3f},
        {"scale by",
         [](Node* n) { n->setScale(0.3f, 0.7f); },
         [] { return ScaleBy::create(1, 3, 0.1f); },
         scale,
         {0.6f, 0.385f},
         {0.3f * 3, 0.7f * 0.1f},
         1e-3f},
        {"fade to",
         [](Node* n) { n->setOpacity(11); },
         [] { return FadeTo::create(1, 200); },
         opacity,
         {105.5f},
         {200},
         1},
        {"fade in",
         [](Node* n) { n->setOpacity(0); },
         [] { return FadeIn::create(1); },
         opacity,
         {127.5f},
         {255},
         1},
        {"fade out",
         [](Node* n) { n->setOpacity(255); },
         [] { return FadeOut::create(1); },
         opacity,
         {127.5f},
         {0},
         1},
        {"tint to",
         [](Node* n) { n->setColor(Color3B(255, 0, 10)); },
         [] { return TintTo::create(1, 1, 254, 200); },
         color,
         {128, 127, 105},
         {1, 254, 200},
         1},
        {"speed doubles a move",
         [](Node* n) { n->setPosition(Vec2::ZERO); },
         [] { return Speed::create(MoveBy::create(2, Vec2(-30, 60)), 2); },
         position,
         {-15, 30},
         {-30, 60},
         1e-3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Node* node = addNode();
        c.prepare(node);
        node->runAction(c.make());
        runFrames(30);
        const Reading half = c.read(node);
        // Stops the test on a size mismatch, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(half.size(), c.halfway.size());
        for (size_t i = 0; i < half.size(); ++i)
            EXPECT_NEAR(half[i], c.halfway[i], c.tolerance) << "value " << i;
        // Now 59 frames have run and the action must still be there; the 60th ends it.
        runFrames(29);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "done a frame early";
        runFrames(1);
        EXPECT_EQ(c.read(node), c.end);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // A finished action must not write to the node any more.
        runFrames(5);
        EXPECT_EQ(c.read(node), c.end);
    }
}

TEST_F(ActionsTest, ZeroDurationIntervalFinishesInOneStepAtItsEnd) {
    Node* node = addNode(Vec2(1, 2));
    // Zero is a valid duration, unlike a negative one. The whole change is applied in the first
    // frame: (1, 2) + (5, 5) = (6, 7).
    node->runAction(MoveBy::create(0, Vec2(5, 5)));
    node->runAction(FadeTo::create(0, 9));
    runFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(6, 7));
    EXPECT_EQ(node->getOpacity(), 9);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, StoppingMidwayLeavesTheNodeWhereItWas) {
    Node* node = addNode();
    node->runAction(MoveTo::create(1, Vec2(60, 120)))->setTag(4);
    // runAction returns the action it was given, so the tag can be set in the same statement.
    node->runAction(Sequence::create(DelayTime::create(0.1f), FadeOut::create(0.4f)))->setTag(5);
    // 18 frames are 0.3 s. The move has covered 60 * 0.3 = 18, and the fade, which began after 0.1
    // s, is 0.2 s into its 0.4 s and so half done.
    runFrames(18);
    node->stopActionByTag(4);
    node->stopActionByTag(5);
    const Vec2 stoppedAt = node->getPosition();
    const uint8_t stoppedOpacity = node->getOpacity();
    EXPECT_NEAR(stoppedAt.x, 18, 1e-3);
    EXPECT_NEAR(stoppedOpacity, 255 - 255 * 0.2 / 0.4, 1);
    // Enough for both actions to have finished, had either of them gone on: the move had 42 frames
    // left, the fade 12.
    runFrames(60);
    EXPECT_EQ(node->getPosition(), stoppedAt);
    EXPECT_EQ(node->getOpacity(), stoppedOpacity);
}

TEST_F(ActionsTest, MoveByKeepsMovesMadeByOthersWhileRunning) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    node->runAction(MoveBy::create(1, Vec2(0, 30)));
    runFrames(30);
    // A jump from outside while both moves are halfway. Each move has to add its share to the
    // current position, giving 60 + 100 and 30 + 100; one that wrote its own start plus progress
    // would wipe out the jump and the other move.
    node->setPosition(node->getPosition() + Vec2(100, 100));
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 160, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 130, 1e-4);
}

TEST_F(ActionsTest, InstantActionsChangeTheNodeOnce) {
    struct Case {
        const char* label;
        std::function<Action*()> make;
        std::function<bool(Node*)> check;
    };
    // Show is preceded by Hide so that it has something to undo, as a plain visible node would
    // pass the check without it. The sequences of two must finish both actions in the single frame
    // that is run.
    const Case cases[] = {
        {"hide", [] { return Hide::create(); }, [](Node* n) { return !n->isVisible(); }},
        {"show", [] { return Sequence::create(Hide::create(), Show::create()); },
         [](Node* n) { return n->isVisible(); }},
        {"toggle twice",
         [] { return Sequence::create(ToggleVisibility::create(), ToggleVisibility::create()); },
         [](Node* n) { return n->isVisible(); }},
        {"toggle once", [] { return ToggleVisibility::create(); }, [](Node* n) { return !n->isVisible(); }},
        {"place", [] { return Place::create(Vec2(-4, 9)); },
         [](Node* n) { return n->getPosition() == Vec2(-4, 9); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Node* node = addNode(Vec2(1, 1));
        node->runAction(c.make());
        runFrames(1);
        EXPECT_TRUE(c.check(node));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, ReversesRunBackwards) {
    struct Case {
        const char* label;
        std::function<FiniteTimeAction*()> make;
        std::function<Reading(Node*)> read;
        Reading
            afterReverse;  // the forward action then its reverse, from position (0, 0), scale 1, opacity 255
    };
    // Relative actions return to where they began. The fades don't: each ends at the end value of
    // its reverse, so fade in followed by its reverse gives 0 although the node began at 255.
    const Case cases[] = {
        {"move by", [] { return MoveBy::create(0.5f, Vec2(30, -12)); }, position, {0, 0}},
        {"scale by", [] { return ScaleBy::create(0.5f, 4, 0.5f); }, scale, {1, 1}},
        {"fade out then in", [] { return FadeOut::create(0.5f); }, opacity, {255}},
        {"fade in then out", [] { return FadeIn::create(0.5f); }, opacity, {0}},
        {"delay", [] { return DelayTime::create(0.5f); }, position, {0, 0}},
        {"sequence",
         [] {
             // Only if both moves are undone does the node get back to (0, 0); reversing the order
             // alone would leave it at (16, 16).
             return Sequence::create(MoveBy::create(0.25f, Vec2(8, 0)), MoveBy::create(0.25f, Vec2(0, 8)));
         },
         position,
         {0, 0}},
        {"repeat", [] { return Repeat::create(MoveBy::create(0.25f, Vec2(2, 4)), 3); }, position, {0, 0}},
        {"spawn",
         [] { return Spawn::create(MoveBy::create(0.5f, Vec2(6, 0)), ScaleBy::create(0.25f, 2)); },
         scale,
         {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Node* node = addNode();
        FiniteTimeAction* forward = c.make();
        // Taken before the forward action has run, so the reverse can't depend on values picked up
        // from a node.
        FiniteTimeAction* backward = forward->reverse();
        ASSERT_NE(backward, nullptr);
        // Compared with a small float tolerance, as a composite's total may be added up in another
        // order for the reverse.
        EXPECT_FLOAT_EQ(backward->getDuration(), forward->getDuration());
        // In one sequence the reverse starts exactly where the forward action ended. The longest
        // pair, the repeat, takes 2 * 0.75 s = 90 frames, within the 120 below.
        node->runAction(Sequence::create(forward, backward));
        runFrames(120);
        const Reading got = c.read(node);
        ASSERT_EQ(got.size(), c.afterReverse.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.afterReverse[i], 1e-4) << "value " << i;
    }
}

TEST_F(ActionsTest, ReversedSpawnRunsItsShorterActionsLast) {
    Node* node = addNode();
    auto* forward = Spawn::create(MoveBy::create(1, Vec2(60, 0)), MoveBy::create(0.5f, Vec2(0, 30)));
    // Played backwards, the 0.5 s move that ended early has to start late: y waits for 0.5 s and
    // then moves until 1 s. After 15 frames only x has moved, and after 45 y is halfway at -15.
    node->runAction(forward->reverse());
    runFrames(15);
    EXPECT_NEAR(node->getPositionX(), -15, 1e-3);
    EXPECT_EQ(node->getPositionY(), 0);
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), -45, 1e-3);
    EXPECT_NEAR(node->getPositionY(), -15, 1e-3);
    runFrames(15);
    EXPECT_NEAR(node->getPositionX(), -60, 1e-4);
    EXPECT_NEAR(node->getPositionY(), -30, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsWithoutAReverseGiveNull) {
    Node* followed = addNode();
    // Actions towards a fixed end don't know where they will start, so there is nothing to go back
    // to, and a scale by zero can't be undone by any factor. A composite gives null as soon as one
    // of its parts does.
    const std::vector<std::pair<const char*, Action*>> cases = {
        {"move to", MoveTo::create(1, Vec2(1, 1))},
        {"scale to", ScaleTo::create(1, 2)},
        {"scale by zero", ScaleBy::create(1, 0)},
        {"fade to", FadeTo::create(1, 9)},
        {"tint to", TintTo::create(1, Color3B::RED)},
        {"place", Place::create(Vec2(1, 1))},
        {"remove self", RemoveSelf::create()},
        {"follow", Follow::create(followed)},
        {"sequence holding a move to", Sequence::create(DelayTime::create(1), MoveTo::create(1, Vec2(1, 1)))},
        {"spawn holding a fade to", Spawn::create(DelayTime::create(1), FadeTo::create(1, 9))},
        {"repeat of a move to", Repeat::create(MoveTo::create(1, Vec2(1, 1)), 2)},
        {"forever of a move to", RepeatForever::create(MoveTo::create(1, Vec2(1, 1)))},
    };
    for (const auto& [label, action] : cases) {
        SCOPED_TRACE(label);
        // Tells a failed create apart from a missing reverse, and keeps the next line from calling
        // through null.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->reverse(), nullptr);
    }
}

TEST_F(ActionsTest, ClonesRunFromTheirOwnStart) {
    Node* first = addNode();
    Node* second = addNode(Vec2(100, 0));
    int calls = 0;
    auto* original = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }));
    first->runAction(original);
    // The clone is taken while the original is halfway through its move, and must carry over none
    // of that progress.
    runFrames(15);
    second->runAction(original->clone());
    // The original ends in frame 30 and the clone, started after 15, in frame 45. It moves from
    // 100 to 110, and both calls raise the same counter, giving 2.
    runFrames(30);
    EXPECT_EQ(first->getPosition(), Vec2(10, 0));
    EXPECT_EQ(second->getPosition(), Vec2(110, 0));
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionsTest, BadInputGivesNullAndOneErrorLine) {
    struct Case {
        const char* label;
        std::function<Action*()> make;
        // One line unless the case says otherwise. The sequence with a failed entry expects 2: one
        // for the negative MoveTo and one for the sequence that is handed its null.
        size_t errorLines = 1;
    };
    // NaN needs its own case, because any comparison such as duration < 0 is false for it.
    const Case cases[] = {
        {"negative duration", [] { return MoveBy::create(-1, Vec2(1, 1)); }},
        {"not a number", [] { return DelayTime::create(NAN); }},
        {"infinite", [] { return FadeIn::create(INFINITY); }},
        {"empty sequence", [] { return Sequence::create(std::vector<FiniteTimeAction*>{}); }},
        {"sequence with a failed entry",
         [] { return Sequence::create(DelayTime::create(1), MoveTo::create(-1, Vec2())); }, 2},
        {"empty spawn", [] { return Spawn::create(std::vector<FiniteTimeAction*>{}); }},
        {"repeat of nothing", [] { return Repeat::create(nullptr, 2); }},
        {"repeat zero times", [] { return Repeat::create(DelayTime::create(1), 0); }},
        {"repeat forever of nothing", [] { return RepeatForever::create(nullptr); }},
        {"empty call", [] { return CallFunc::create(nullptr); }},
        {"empty call with node", [] { return CallFuncN::create(nullptr); }},
        {"follow nothing", [] { return Follow::create(nullptr); }},
        {"negative speed", [] { return Speed::create(DelayTime::create(1), -1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each case, set up before make runs, so the count covers this case
        // alone.
        wexolo_test::LogCapture log;
        EXPECT_EQ(c.make(), nullptr);
        EXPECT_EQ(log.errors().size(), c.errorLines);
        // rfind with position 0 can only match at the very start, so this checks that each line
        // begins with the prefix.
        for (const std::string& line : log.errors())
            EXPECT_EQ(line.rfind("actions: ", 0), 0u) << line;
    }
}
