#include "engine/actions/ActionInterval.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

bool ActionInterval::initWithDuration(float duration, const char* kind) {
    if (!std::isfinite(duration) || duration < 0) {
        ENGINE_LOG_ERROR("actions: %s: invalid duration %g", kind, static_cast<double>(duration));
        return false;
    }
    _duration = duration;
    return true;
}

float ActionInterval::progressAt(double time, double duration) {
    if (time >= duration - kTimeEpsilon)
        return 1.0f;
    if (time <= 0)
        return 0.0f;
    return static_cast<float>(time / duration);
}

bool ActionInterval::isDone() const {
    return !_firstTick && _elapsed >= _duration - kTimeEpsilon;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    ++_run;
}

void ActionInterval::stop() {
    ++_run;
    FiniteTimeAction::stop();
}

void ActionInterval::step(float dt) {
    _firstTick = false;
    if (dt > 0)
        _elapsed += dt;
    update(progressAt(_elapsed, _duration));
}

}  // namespace engine
