#pragma once
// Base of every action. The ActionManager drives actions through these virtuals only.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh action with the same parameters, not yet started.
    virtual Action* clone() const = 0;
    // The action running backwards, or null when it has none.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const { return true; }
    // Called once when the action is added to a running target.
    virtual void startWithTarget(Node* target) { _originalTarget = _target = target; }
    // Called when the action is removed, whether done or stopped early.
    virtual void stop() { _target = nullptr; }
    // Advances by the frame time dt, in seconds.
    virtual void step(float dt) { (void)dt; }
    // Sets the action's progress, 0 at the start and 1 at the end.
    virtual void update(float time) { (void)time; }

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _originalTarget = nullptr;  // not retained: the manager keeps the target alive
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

}  // namespace engine
