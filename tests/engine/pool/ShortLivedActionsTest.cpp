// Actions made and run for a moment in play take nothing from the heap: call actions come from their
// pools with their small function stored in place, and the action manager's first targets, as well as
// those that come after others ran out of actions, use the entries it made ahead. Heap allocations are
// counted by the global operator new this program replaces (HeapCount.h).

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "HeapCount.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Vec2.h"
#include "engine/scene/internal/ActionManager.h"
#include "engine/scene/Node.h"

namespace {

using engine::Action;
using engine::ActionInstant;
using engine::AutoreleasePool;
using engine::CallFunc;
using engine::CallFuncN;
using engine::Node;
using engine::Vec2;
using pool_test::HeapCount;

// Releases what the autorelease pool holds, as the end of a frame does.
void endFrame() {
    AutoreleasePool::current().clear();
}

TEST(ShortLivedActionsTest, ACallWithASmallFunctionTakesNothingFromTheHeap) {
    constexpr int kCalls = 40;
    struct Case {
        const char* label;
        // A call that adds *step to *sum.
        ActionInstant* (*make)(float* sum, const float* step);
        float step;
    };
    // The shapes the game's calls have: a push (a ball and its impulse), a score (two pointers), a
    // trail mark after a delay (a pointer and a float, called with the target).
    const Case cases[] = {
        {"a pointer and a point",
         [](float* sum, const float* step) -> ActionInstant* {
             const Vec2 impulse(*step, 0);
             return CallFunc::create([sum, impulse] { *sum += impulse.x; });
         },
         5},
        {"two pointers",
         [](float* sum, const float* step) -> ActionInstant* {
             return CallFunc::create([sum, step] { *sum += *step; });
         },
         7},
        {"a pointer and a float, with the target",
         [](float* sum, const float* step) -> ActionInstant* {
             const float delay = *step;
             return CallFuncN::create([sum, delay](Node*) { *sum += delay; });
         },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        float sum = 0;
        std::vector<ActionInstant*> calls;
        calls.reserve(kCalls);
        // Twice, so that both lists of the autorelease pool have room, and the pool has blocks to spare.
        for (int warm = 0; warm < 2; ++warm) {
            for (int i = 0; i < kCalls; ++i)
                c.make(&sum, &c.step);
            endFrame();
        }
        const HeapCount heap;
        for (int i = 0; i < kCalls; ++i)
            calls.push_back(c.make(&sum, &c.step));
        EXPECT_EQ(heap(), 0u);
        for (ActionInstant* call : calls)
            call->update(1);
        EXPECT_FLOAT_EQ(sum, kCalls * c.step);
        endFrame();
    }
}

TEST(ShortLivedActionsTest, TheManagersFirstTargetsAndThoseAfterThemTakeNothingFromTheHeap) {
    // As many targets as the manager makes ready when it is made.
    constexpr size_t kTargets = 64;
    std::vector<Node*> targets;
    for (size_t i = 0; i < kTargets; ++i) {
        targets.push_back(Node::create());
        targets.back()->retain();
    }
    auto* manager = new engine::ActionManager();
    size_t performed = 0;
    std::vector<Action*> actions;
    actions.reserve(kTargets);
    for (const char* round : {"the first targets", "targets after those ran out of actions"}) {
        SCOPED_TRACE(round);
        actions.clear();
        for (size_t i = 0; i < kTargets; ++i)
            actions.push_back(CallFunc::create([&performed] { ++performed; }));
        const size_t before = performed;
        const HeapCount heap;
        for (size_t i = 0; i < kTargets; ++i)
            manager->addAction(actions[i], targets[i], false);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(targets.back()), 1u);
        manager->update(0);
        EXPECT_EQ(heap(), 0u);
        EXPECT_EQ(performed - before, kTargets);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(targets.front()), 0u);
        endFrame();
    }
    manager->release();
    for (Node* target : targets)
        target->release();
    endFrame();
}

}  // namespace
