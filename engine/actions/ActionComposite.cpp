/*
 * Builds larger actions out of inner ones, which are retained at creation and released in the
 * destructor. Sequence, Spawn and Repeat receive a progress from 0 to 1, turn it into seconds and
 * pass each inner action its own share; RepeatForever and Speed forward time steps instead. An
 * inner action may stop or restart its composite from within a call, so the update and step loops
 * compare _run with the value they began with and leave at once when it differs. clone() and
 * reverse() build new composites from new inner actions, as a running action holds state of its
 * own.
 */
#include "engine/actions/ActionComposite.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The copies are not retained here; the composite built from them does that. A null copy is caught
// by allPresent.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (FiniteTimeAction* action : actions)
        copies.push_back(action->clone());
    return copies;
}

// Null entries are logged with their index; `kind` names the composite.
bool allPresent(const std::vector<FiniteTimeAction*>& actions, const char* kind) {
    // Refusing an empty list is what lets Sequence::update read _ends.back() unchecked.
    if (actions.empty()) {
        ENGINE_LOG_ERROR("actions: %s: no actions", kind);
        return false;
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            ENGINE_LOG_ERROR("actions: %s: action %zu is null", kind, i);
            return false;
        }
    }
    return true;
}

// Zero is valid and holds the inner action still; NaN and infinity are not.
bool validSpeed(float speed) {
    return std::isfinite(speed) && speed >= 0;
}

}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Sequence();
    return autoreleaseOrDestroy(action, action->initWithActions(actions));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!allPresent(actions, "Sequence"))
        return false;
    // _ends holds the running total after each action: durations 1, 2 and 0.5 give 1, 3 and 3.5.
    // The sum is kept in double to limit rounding over long lists.
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        total += action->getDuration();
        _ends.push_back(total);
    }
    if (!ActionInterval::initWithDuration(static_cast<float>(total), "Sequence"))
        return false;
    // Assigned only after every check has passed, together with the retains, so the destructor
    // releases exactly what was retained.
    _actions = actions;
    for (FiniteTimeAction* action : _actions)
        action->retain();
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : _actions)
        action->release();
}

Sequence* Sequence::clone() const {
    return create(cloneAll(_actions));
}

// Plays the reversed actions from last to first. One action without a reverse makes the whole
// result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        if (!action)
            return nullptr;
        reversed.push_back(action);
    }
    return create(reversed);
}

// No inner action starts here. update() starts each one when its turn comes, so it begins from the
// state its predecessor left on the target.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    if (_current < _actions.size() && _currentStarted) {
        // Cleared before the call, so that a nested stop() does not stop the same action twice.
        _currentStarted = false;
        _actions[_current]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!_target)
        return;
    const uint32_t run = _run;
    const double time = t >= 1 ? _ends.back() : static_cast<double>(t) * _ends.back();
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current];
        if (!_currentStarted) {
            _currentStarted = true;
            action->startWithTarget(_target);
        }
        if (time < _ends[_current] - kTimeEpsilon) {
            const double start = _current == 0 ? 0.0 : _ends[_current - 1];
            action->update(progressAt(time - start, action->getDuration()));
            return;
        }
        // An action whose end has passed still gets its final update, even if it has no duration
        // or one long frame skipped it entirely.
        action->update(1.0f);
        // The sub-action stopped or restarted this sequence (e.g. a call that removes the target).
        if (_run != run)
            return;
        _currentStarted = false;
        action->stop();
        if (_run != run)
            return;
        ++_current;
    }
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Spawn();
    return autoreleaseOrDestroy(action, action->initWithActions(actions));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!allPresent(actions, "Spawn"))
        return false;
    // The longest action sets the length; shorter ones end early and are marked in _ended.
    float longest = 0;
    for (FiniteTimeAction* action : actions)
        longest = std::max(longest, action->getDuration());
    if (!ActionInterval::initWithDuration(longest, "Spawn"))
        return false;
    _actions = actions;
    _ended.assign(actions.size(), 0);
    for (FiniteTimeAction* action : _actions)
        action->retain();
    return true;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : _actions)
        action->release();
}

Spawn* Spawn::clone() const {
    return create(cloneAll(_actions));
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (FiniteTimeAction* action : _actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back)
            return nullptr;
        // Forward, all actions start together, so backward they must end together. With durations
        // 3 and 1, the shorter one waits 2 seconds before its reverse plays.
        const double wait = static_cast<double>(_duration) - action->getDuration();
        if (wait > kTimeEpsilon)
            back = Sequence::create(DelayTime::create(static_cast<float>(wait)), back);
        reversed.push_back(back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clears the marks of an earlier run, without which update() would skip those actions.
    std::fill(_ended.begin(), _ended.end(), 0);
    for (FiniteTimeAction* action : _actions)
        action->startWithTarget(target);
}

void Spawn::stop() {
    // Actions that already ended were stopped by update() and must not be stopped again.
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_ended[i]) {
            _ended[i] = 1;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!_target)
        return;
    const uint32_t run = _run;
    // All actions share one clock. With durations 2 and 0.5, t = 0.5 is 1 second: the first is
    // halfway, the second is past its end and gets stopped.
    const double time = t >= 1 ? static_cast<double>(_duration) : static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_ended[i])
            continue;
        FiniteTimeAction* action = _actions[i];
        const float progress = progressAt(time, action->getDuration());
        action->update(progress);
        if (_run != run)
            return;
        if (progress >= 1) {
            _ended[i] = 1;
            action->stop();
            if (_run != run)
                return;
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new Repeat();
    return autoreleaseOrDestroy(repeat, repeat->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action || times == 0) {
        ENGINE_LOG_ERROR("actions: Repeat: %s", action ? "zero times" : "null action");
        return false;
    }
    // The product is formed in double and narrowed once.
    const double total = static_cast<double>(action->getDuration()) * times;
    if (!ActionInterval::initWithDuration(static_cast<float>(total), "Repeat"))
        return false;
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
    // The first run starts right away, so the inner action is live before any update; Sequence
    // waits for its update instead.
    _innerRunning = true;
    _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

// With an inner duration of 0.5 and 4 times, t = 0.625 is 1.25 seconds: two runs are completed,
// and the third is given 0.25 of its 0.5 seconds.
void Repeat::update(float t) {
    if (!_target)
        return;
    const uint32_t run = _run;
    const double innerDuration = _inner->getDuration();
    const double time = t >= 1 ? innerDuration * _times : static_cast<double>(t) * innerDuration * _times;
    while (_completed < _times) {
        // Multiplied from the count instead of summed run by run, so rounding does not build up.
        const double runStart = innerDuration * _completed;
        if (time < runStart + innerDuration - kTimeEpsilon) {
            _inner->update(progressAt(time - runStart, innerDuration));
            return;
        }
        _inner->update(1.0f);
        if (_run != run)
            return;
        // The count and the flag are settled before stop(), which may call back into this action.
        ++_completed;
        _innerRunning = false;
        _inner->stop();
        if (_run != run)
            return;
        // After the last run the inner action is not started again, since a new start could
        // disturb the final state.
        if (_completed < _times) {
            _innerRunning = true;
            _inner->startWithTarget(_target);
        }
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        ENGINE_LOG_ERROR("actions: RepeatForever: null action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->_inner = action;
    action->retain();
    return autoreleaseOrDestroy(repeat);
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
    // Both start and stop change _run, so step() notices either one when it happens inside an
    // inner call.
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
        // Read before the restart, while the elapsed time still belongs to the finished run. An
        // elapsed 2.5 over a duration of 1 carries 1.5 into the next run, and the loop then checks
        // whether that filled another one.
        const double overflow = static_cast<double>(_inner->getElapsed()) - _inner->getDuration();
        _running = false;
        _inner->stop();
        if (_run != run)
            return;
        _running = true;
        _inner->startWithTarget(_target);
        // An inner action of almost no duration would be done again after every restart and keep
        // the loop going forever, so it restarts once per step.
        if (_inner->getDuration() <= FiniteTimeAction::kTimeEpsilon || overflow <= 0)
            return;
        _inner->step(static_cast<float>(overflow));
    }
}

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action || !validSpeed(speed)) {
        ENGINE_LOG_ERROR("actions: Speed: %s", action ? "invalid speed" : "null action");
        return nullptr;
    }
    auto* result = new Speed();
    result->_inner = action;
    action->retain();
    result->_speed = speed;
    return autoreleaseOrDestroy(result);
}

Speed::~Speed() {
    safeRelease(_inner);
}

Speed* Speed::clone() const {
    // The copy takes the current speed, including a change made through setSpeed().
    return create(_inner->clone(), _speed);
}

Speed* Speed::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? create(back, _speed) : nullptr;
}

bool Speed::isDone() const {
    return _inner->isDone();
}

void Speed::setSpeed(float speed) {
    // An invalid speed is ignored and the old one stays.
    if (validSpeed(speed))
        _speed = speed;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    // Needs _target as it was during the run, so it comes before the base class's stop().
    if (_target)
        _inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // Only the step is scaled: at speed 2 a dt of 0.25 advances the inner action by 0.5, so it
    // finishes in half the time.
    if (_target)
        _inner->step(dt * _speed);
}

}  // namespace engine
