#pragma once
// Runs an action a number of times in a row, restarting it each time from where the last run left the
// target; each run ends with update(1), so n runs of a move by d end exactly n moves further.

#include "engine/actions/ActionInterval.h"

namespace engine {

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

}  // namespace engine
