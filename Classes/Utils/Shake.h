#pragma once
// Shakes its target: every step places it at a random point within the strengths of the origin (the
// point replaces the position, it is not added to it); when the shake ends or is stopped the target
// goes back to where it stood at the start.

#include "engine/actions/ActionInterval.h"

class Shake : public engine::ActionInterval {
public:
    // Duration in seconds; strengths in window units (largest displacement from the origin per axis).
    static Shake* create(float duration, float strength);
    static Shake* create(float duration, float strengthX, float strengthY);
    // False (logged) for a negative or non-finite duration.
    bool initWithDuration(float duration, float strengthX, float strengthY);
    ~Shake() override;

    Shake* clone() const override;
    // Null: a shake has no reverse.
    Shake* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    Shake() = default;

    float _initialX = 0;  // the target's position at the start
    float _initialY = 0;
    float _strengthX = 0;
    float _strengthY = 0;
};
