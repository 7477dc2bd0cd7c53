/*
 * Plays one inner action several times by mapping overall progress to a time within the current
 * run. startWithTarget starts the first run; update ends each run whose time is up and starts the
 * next, so one long frame can finish several. An inner call may stop or restart this action, which
 * update notices by comparing _run.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new Repeat();
    if (repeat->initWithAction(action, times)) {
        repeat->autorelease();
        return repeat;
    }
    delete repeat;
    return nullptr;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action || times == 0) {
        ENGINE_LOG_ERROR("actions: Repeat: %s", action ? "zero times" : "null action");
        return false;
    }
    const double total = static_cast<double>(action->getDuration()) * times;
    if (!ActionInterval::initWithDuration(static_cast<float>(total), "Repeat"))
        return false;
    // Retained only after the checks, so a failed init holds no reference.
    _inner = action;
    _inner->retain();
    _times = times;
    return true;
}

Repeat::~Repeat() {
    safeRelease(_inner);
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_innerRunning) {
        // Cleared before the call, so a nested stop does not stop the inner action twice.
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_target)
        return;
    const uint32_t run = _run;
    const double innerDuration = _inner->getDuration();
    const double time = t >= 1 ? innerDuration * _times : static_cast<double>(t) * innerDuration * _times;
    while (_completed < _times) {
        const double runStart = innerDuration * _completed;
        // Three runs of 2 s at t = 0.5 give time 3: the first run is finished and the second
        // updated at 1 s of 2. With a zero inner duration this test fails for each run, so all of
        // them happen in one update.
        if (time < runStart + innerDuration - kTimeEpsilon) {
            _inner->update(progressAt(time - runStart, innerDuration));
            return;
        }
        _inner->update(1.0f);
        if (_run != run)
            return;
        ++_completed;
        _innerRunning = false;
        _inner->stop();
        if (_run != run)
            return;
        if (_completed < _times) {
            _innerRunning = true;
            _inner->startWithTarget(_target);
        }
    }
}

}  // namespace engine
