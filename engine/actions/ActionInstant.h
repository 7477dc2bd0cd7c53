#pragma once
// Actions that happen at once: the first step (or an update from a composite) performs them.

#include <functional>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/PoolAllocated.h"
#include "engine/base/Vec2.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;

    bool _done = false;
};

// Show, Hide and ToggleVisibility: one change of the target's visibility.
class VisibilityAction : public ActionInstant {
public:
    void update(float t) override;

protected:
    enum class Change { Show, Hide, Toggle };
    explicit VisibilityAction(Change change) : _change(change) {}

    const Change _change;
};

// Makes the target visible.
class Show : public VisibilityAction {
public:
    static Show* create();

    Show* clone() const override;
    // A Hide.
    ActionInstant* reverse() const override;

protected:
    Show() : VisibilityAction(Change::Show) {}
};

// Makes the target invisible.
class Hide : public VisibilityAction {
public:
    static Hide* create();

    Hide* clone() const override;
    // A Show.
    ActionInstant* reverse() const override;

protected:
    Hide() : VisibilityAction(Change::Hide) {}
};

// Flips the target's visibility.
class ToggleVisibility : public VisibilityAction {
public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    // Another toggle.
    ActionInstant* reverse() const override;

protected:
    ToggleVisibility() : VisibilityAction(Change::Toggle) {}
};

// Puts the target at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    // Null: the previous position is known only once running.
    Place* reverse() const override { return nullptr; }
    void update(float t) override;

protected:
    Place() = default;

    Vec2 _position;
};

// Removes the target from its parent, by default with cleanup (its actions and schedules stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    // Null: a removal cannot be undone.
    RemoveSelf* reverse() const override { return nullptr; }
    void update(float t) override;

protected:
    RemoveSelf() = default;

    bool _cleanup = true;
};

// Calls a function once, when the action is performed. Made for a moment, often in play (a push, a
// score), so they come from a pool. libstdc++'s std::function keeps a trivially copyable function object
// of up to two pointers (a lambda capturing a pointer and a point, say) in place, without the heap.
class CallFunc : public ActionInstant, public PoolAllocated<CallFunc> {
public:
    // Null for an empty function.
    static CallFunc* create(const std::function<void()>& function);

    CallFunc* clone() const override;
    // The same call: calling is its own reverse.
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

    std::function<void()> _function;
};

// Calls a function with the target once, when the action is performed. Pooled, like CallFunc.
class CallFuncN : public ActionInstant, public PoolAllocated<CallFuncN> {
public:
    // Null for an empty function.
    static CallFuncN* create(const std::function<void(Node*)>& function);

    CallFuncN* clone() const override;
    // The same call: calling is its own reverse.
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;

    std::function<void(Node*)> _function;
};

}  // namespace engine
