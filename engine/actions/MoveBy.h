#pragma once
// Moves the target by a displacement over the duration. Other moves of the target while it runs are
// kept (added to the path), so concurrent moves stack.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    // Null for a negative duration.
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    // The opposite displacement.
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    bool initWithDuration(float duration, const Vec2& delta);

    Vec2 _delta;
    Vec2 _startPosition;     // shifted by the target's own drift while running
    Vec2 _previousPosition;  // where this action last put the target
};

}  // namespace engine
