#pragma once
// Scales the target from its scale at the start to the given x and y scales, landing exactly on them.

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    // Null for a negative duration.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    // Null: the start is known only once running.
    ScaleTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    bool initWithDuration(float duration, float scaleX, float scaleY, const char* kind);

    float _startScaleX = 1, _startScaleY = 1;
    float _endScaleX = 1, _endScaleY = 1;
};

}  // namespace engine
