#pragma once
// Does nothing for its duration; spaces out the actions of a sequence.

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    // Null for a negative duration.
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    // The same delay.
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

}  // namespace engine
