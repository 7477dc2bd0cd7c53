#pragma once
// An action spread over its duration: each step adds the frame time to the elapsed time and sets the
// progress elapsed / duration, clamped to [0, 1]; it is done once the elapsed time reaches the duration.

#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    // Seconds since the start, as accumulated by the steps.
    float getElapsed() const { return static_cast<float>(_elapsed); }
    // True once stepped up to the duration; a zero duration is done after its first step.
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;

    // False, with a logged error naming `kind`, for a negative or non-finite duration.
    bool initWithDuration(float duration, const char* kind = "ActionInterval");
    // Progress in [0, 1] after `time` seconds of `duration`; 1 within kTimeEpsilon of the end.
    static float progressAt(double time, double duration);
    // a at t = 0, exactly b at t = 1.
    static float lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }

    double _elapsed = 0;     // double so that thousands of frame times add up without drift
    bool _firstTick = true;  // until the first step
    // Changes on every start and stop: a composite compares it across a sub-action's update to learn
    // that the update stopped or restarted the composite itself.
    uint32_t _run = 0;
};

}  // namespace engine
