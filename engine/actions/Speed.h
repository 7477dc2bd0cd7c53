#pragma once
// Runs an interval action with its time scaled: speed 2 plays it twice as fast.

#include "engine/scene/Action.h"

namespace engine {

class ActionInterval;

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
