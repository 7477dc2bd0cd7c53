#pragma once
// Changes the target's opacity from its value at the start to the given one, landing exactly on it.

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    // opacity 0 (clear) to 255 (opaque). Null for a negative duration.
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    // Null: the start is known only once running. Fade-in and fade-out reverse into each other.
    FadeTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool initWithDuration(float duration, uint8_t opacity, const char* kind);

    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

}  // namespace engine
