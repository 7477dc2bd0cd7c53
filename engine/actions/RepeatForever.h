#pragma once
// Runs an interval action over and over until stopped; the time left over when a run ends flows into
// the next. A run of zero duration happens once per step.

#include <cstdint>

#include "engine/scene/Action.h"

namespace engine {

class ActionInterval;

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

}  // namespace engine
