#pragma once
// Moves the target from where it is at the start to a position, landing exactly on it.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    // Null for a negative duration.
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    // Null: the start is known only once running.
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    bool initWithDuration(float duration, const Vec2& position);

    Vec2 _endPosition;
    Vec2 _startPosition;
};

}  // namespace engine
