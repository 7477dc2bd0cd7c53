#pragma once
// Actions made of other actions: in a row (Sequence), together (Spawn), a number of times (Repeat),
// until stopped (RepeatForever) and with scaled time (Speed). Each retains its sub-actions, and learns
// from its run counter that a sub-action's update stopped or restarted the composite itself.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs actions one after the other. Each sub-action starts when the one before it ends, ends exactly
// when the sequence's elapsed time reaches the sum of the durations so far (the rest of that frame
// flows into the next one), and receives a final update(1); instant sub-actions are performed once.
class Sequence : public ActionInterval {
public:
    // Null (with a logged error) for an empty list or a null entry, e.g. a sub-action whose create()
    // failed.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Sequence::create(a, b, c): no terminating null.
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        static_assert((kIsFiniteTimeActionPointer<Rest> && ...),
                      "sequences hold finite-time actions, with no terminating nullptr");
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Sequence() override;

    Sequence* clone() const override;
    // The reversed sub-actions in reverse order; null when one of them has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<double> _ends;                // end of each sub-action, seconds from the start
    size_t _current = 0;                      // sub-actions before this one have ended
    bool _currentStarted = false;
};

// Runs actions together, all starting at once; lasts as long as the longest. Each sub-action ends on
// its own duration with a final update(1) and then rests; instant sub-actions are performed once.
class Spawn : public ActionInterval {
public:
    // Null (with a logged error) for an empty list or a null entry.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    // Spawn::create(a, b, c): no terminating null.
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        static_assert((kIsFiniteTimeActionPointer<Rest> && ...),
                      "spawns hold finite-time actions, with no terminating nullptr");
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Spawn() override;

    Spawn* clone() const override;
    // Time runs backwards: shorter reversed sub-actions wait so that they all end together; null when
    // a sub-action has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<char> _ended;                 // per sub-action, since the last start
};

// Runs an action a number of times in a row, restarting it each time from where the last run left the
// target; each run ends with update(1), so n runs of a move by d end exactly n moves further.
class Repeat : public ActionInterval {
public:
    // Null (with a logged error) for a null action or zero times.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    // The reversed action as often; null when it has no reverse.
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned int getTimes() const { return _times; }

protected:
    Repeat() = default;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* _inner = nullptr;  // retained
    unsigned int _times = 1;
    unsigned int _completed = 0;  // runs ended since the start
    bool _innerRunning = false;   // started and not yet stopped
};

// Runs an interval action over and over until stopped; the time left over when a run ends flows into
// the next. A run of zero duration happens once per step.
class RepeatForever : public Action {
public:
    // Null (with a logged error) for a null action.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    // Repeats the reversed action; null when it has no reverse.
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    RepeatForever() = default;

    ActionInterval* _inner = nullptr;  // retained
    bool _running = false;             // started and not stopped
    uint32_t _run = 0;                 // changes on every start and stop
};

// Runs an interval action with its time scaled: speed 2 plays it twice as fast.
class Speed : public Action {
public:
    // Null (with a logged error) for a null action or a negative or non-finite speed.
    static Speed* create(ActionInterval* action, float speed);
    ~Speed() override;

    Speed* clone() const override;
    // The reversed action at the same speed; null when it has no reverse.
    Speed* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    float getSpeed() const { return _speed; }
    // Takes effect from the next step; negative or non-finite values are ignored.
    void setSpeed(float speed);
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    Speed() = default;

    ActionInterval* _inner = nullptr;  // retained
    float _speed = 1;
};

}  // namespace engine
