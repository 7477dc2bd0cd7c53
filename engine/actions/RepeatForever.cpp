/*
 * Steps an interval action and starts it again whenever it is done. The inner action is driven by
 * elapsed seconds rather than by progress, which lets step pass on the time beyond a run's end.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        ENGINE_LOG_ERROR("actions: RepeatForever: null action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->_inner = action;
    action->retain();
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() {
    safeRelease(_inner);
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++_run;
    _running = true;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    ++_run;
    if (_running) {
        _running = false;
        _inner->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!_target)
        return;
    const uint32_t run = _run;
    _inner->step(dt);
    while (_run == run && _inner->isDone()) {
        // Taken before the restart, so that it measures the finished run.
        const double overflow = static_cast<double>(_inner->getElapsed()) - _inner->getDuration();
        _running = false;
        _inner->stop();
        // The inner stop may have stopped or restarted this action; going on would start the inner
        // action a second time.
        if (_run != run)
            return;
        _running = true;
        _inner->startWithTarget(_target);
        // A zero-length run would be done again at once and could keep this loop going without
        // end.
        if (_inner->getDuration() <= FiniteTimeAction::kTimeEpsilon || overflow <= 0)
            return;
        _inner->step(static_cast<float>(overflow));
    }
}

}  // namespace engine
