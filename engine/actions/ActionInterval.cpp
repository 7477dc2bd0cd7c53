/*
 * Turns frame time into progress from 0 to 1 and applies it to the target's position, scale,
 * colour or opacity. startWithTarget resets the clock and captures the target's current value; a
 * step then adds its time and calls update, which computes the new value from that captured start
 * and not from the previous frame. An action must therefore be started before it is stepped, and
 * starting it again captures afresh. The factories pass the outcome of the duration check to
 * autoreleaseOrDestroy along with the new object.
 */
#include "engine/actions/ActionInterval.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

bool ActionInterval::initWithDuration(float duration, const char* kind) {
    // The finite test is needed for NaN, which compares false with 0 and would pass the second
    // test. Zero is accepted.
    if (!std::isfinite(duration) || duration < 0) {
        ENGINE_LOG_ERROR("actions: %s: invalid duration %g", kind, static_cast<double>(duration));
        return false;
    }
    _duration = duration;
    return true;
}

// The end is tested before the start, so a zero duration gives 1 even at time 0 and the division
// never sees a zero. For example, 0.5 s of 2 s gives 0.25.
float ActionInterval::progressAt(double time, double duration) {
    if (time >= duration - kTimeEpsilon)
        return 1.0f;
    if (time <= 0)
        return 0.0f;
    return static_cast<float>(time / duration);
}

bool ActionInterval::isDone() const {
    // Without the first-tick test a zero duration would count as done right after the start,
    // before any update had applied its end value.
    return !_firstTick && _elapsed >= _duration - kTimeEpsilon;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    ++_run;
}

// Leaves _elapsed as it is, so getElapsed still tells how far the action got until the next start
// resets it.
void ActionInterval::stop() {
    ++_run;
    FiniteTimeAction::stop();
}

void ActionInterval::step(float dt) {
    // Cleared before update, so that isDone is already right when asked from within it.
    _firstTick = false;
    // A zero, negative or NaN dt adds nothing, so time never runs backwards, but the update below
    // still happens.
    if (dt > 0)
        _elapsed += dt;
    // Only the progress is clamped: 1.1 s into a 1 s action passes 1 while _elapsed keeps 1.1, so
    // the overshoot can still be read.
    update(progressAt(_elapsed, _duration));
}

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    return autoreleaseOrDestroy(action, action->initWithDuration(duration, "DelayTime"));
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

DelayTime* DelayTime::reverse() const {
    return create(_duration);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->_delta = delta;
    return autoreleaseOrDestroy(action, action->initWithDuration(duration, "MoveBy"));
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const {
    // Moves back from wherever the target stands when the reverse starts, not from this action's
    // own end.
    return create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal to the target's position, so the first update finds no drift unless
    // something moved the target in between.
    _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target)
        return;
    const Vec2& current = _target->getPosition();
    // Whatever moved the target since the last update shifts the whole path. With start 0 and
    // delta 10, half way puts x at 5; if something else then moves it to 8, the start becomes 3
    // and the move ends at 13.
    if (current != _previousPosition)
        _startPosition += current - _previousPosition;
    // From the start each time rather than by increments, so the end is exactly start + delta.
    const Vec2 position = _startPosition + _delta * t;
    _target->setPosition(position);
    // Must be the position just set, or the next update would take this action's own movement for
    // drift.
    _previousPosition = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->_endPosition = position;
    return autoreleaseOrDestroy(action, action->initWithDuration(duration, "MoveTo"));
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _endPosition);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target)
        return;
    // Computed from the fixed start and end, so other moves of the target while this runs are
    // overwritten, unlike in MoveBy.
    _target->setPosition(
        Vec2(lerp(_startPosition.x, _endPosition.x, t), lerp(_startPosition.y, _endPosition.y, t)));
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    return autoreleaseOrDestroy(action, action->initWithDuration(duration, scaleX, scaleY, "ScaleTo"));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY, const char* kind) {
    if (!ActionInterval::initWithDuration(duration, kind))
        return false;
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endScaleX, _endScaleY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target)
        return;
    _target->setScaleX(lerp(_startScaleX, _endScaleX, t));
    _target->setScaleY(lerp(_startScaleY, _endScaleY, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->_factorX = factorX;
    action->_factorY = factorY;
    // The factors serve as end scales only until startWithTarget replaces them with real ones.
    return autoreleaseOrDestroy(action, action->initWithDuration(duration, factorX, factorY, "ScaleBy"));
}

ScaleBy* ScaleBy::clone() const {
    return create(_duration, _factorX, _factorY);
}

ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no inverse. Otherwise a factor of 2 reverses to 0.5, taking a scale of 3
    // to 6 and back to 3.
    if (_factorX == 0 || _factorY == 0)
        return nullptr;
    return create(_duration, 1 / _factorX, 1 / _factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    // Has to come first, as it reads the start scales multiplied below. A start scale of 1.5 with
    // factor 2 ends at 3; running the action again from there ends at 6.
    ScaleTo::startWithTarget(target);
    _endScaleX = _startScaleX * _factorX;
    _endScaleY = _startScaleY * _factorY;
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->_toColor = color;
    return autoreleaseOrDestroy(action, action->initWithDuration(duration, "TintTo"));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::clone() const {
    return create(_duration, _toColor);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromColor = target->getColor();
}

void TintTo::update(float t) {
    if (!_target)
        return;
    // Rounds to the nearest value instead of cutting off: 0 to 255 at t = 0.5 is 127.5 and gives
    // 128. With t from 0 to 1 the result stays between the two ends, so it fits the 8-bit channel.
    auto channel = [t](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(std::lround(lerp(from, to, t)));
    };
    _target->setColor(Color3B(channel(_fromColor.r, _toColor.r), channel(_fromColor.g, _toColor.g),
                              channel(_fromColor.b, _toColor.b)));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    return autoreleaseOrDestroy(action, action->initWithDuration(duration, opacity, "FadeTo"));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity, const char* kind) {
    _toOpacity = opacity;
    return ActionInterval::initWithDuration(duration, kind);
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _toOpacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target)
        return;
    // Interpolated as a float and rounded only when set, so slow fades lose nothing between
    // frames.
    const float value = lerp(_fromOpacity, _toOpacity, t);
    _target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    // Only the end is fixed. The fade begins at the target's opacity at the start, so from 100 it
    // covers 100 to 255 in the full duration.
    return autoreleaseOrDestroy(action, action->initWithDuration(duration, 255, "FadeIn"));
}

FadeIn* FadeIn::clone() const {
    return create(_duration);
}

FadeTo* FadeIn::reverse() const {
    // The reverse ends at 0, whatever opacity the fade-in began from.
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    return autoreleaseOrDestroy(action, action->initWithDuration(duration, 0, "FadeOut"));
}

FadeOut* FadeOut::clone() const {
    return create(_duration);
}

FadeTo* FadeOut::reverse() const {
    // Likewise ends at 255, not at the opacity the fade-out began from.
    return FadeIn::create(_duration);
}

}  // namespace engine
