#pragma once
// Multiplies the target's scale by the given factors over the duration, landing exactly on
// start scale × factor.

#include "engine/actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    // Null for a negative duration.
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    // The inverse factors; null when a factor is 0.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;

    float _factorX = 1, _factorY = 1;
};

}  // namespace engine
