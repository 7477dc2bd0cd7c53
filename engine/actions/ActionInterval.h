#pragma once
// Actions spread over their duration: each step adds the frame time to the elapsed time and sets the
// progress elapsed / duration, clamped to [0, 1]; an action is done once the elapsed time reaches the
// duration. The "To" actions read the target's value at the start and land exactly on their end.

#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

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

// Does nothing for its duration; spaces out the actions of a sequence.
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

// Moves the target by a displacement over the duration. Other moves of the target while it runs are
// kept (added to the path), so concurrent moves stack.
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

    Vec2 _delta;
    Vec2 _startPosition;     // shifted by the target's own drift while running
    Vec2 _previousPosition;  // where this action last put the target
};

// Moves the target to a position.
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

    Vec2 _endPosition;
    Vec2 _startPosition;
};

// Scales the target to the given x and y scales.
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

// Multiplies the target's scale by the given factors, landing exactly on start scale × factor.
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

// Changes the target's colour to the given one.
class TintTo : public ActionInterval {
public:
    // Null for a negative duration.
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    TintTo* clone() const override;
    // Null: the start is known only once running.
    TintTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;

    Color3B _toColor;
    Color3B _fromColor;
};

// Changes the target's opacity to the given one; FadeIn and FadeOut are fades to 255 and to 0.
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

// Fades the target to opaque (255).
class FadeIn : public FadeTo {
public:
    // Null for a negative duration.
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

// Fades the target to clear (0).
class FadeOut : public FadeTo {
public:
    // Null for a negative duration.
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

}  // namespace engine
