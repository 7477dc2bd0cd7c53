/*
 * Plays actions one after another on a shared time line. initWithActions stores their end times,
 * and update walks forward from _current, starting, finishing and stopping each action whose end
 * has been reached. _current only moves forward during a run and goes back to 0 at a start.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Sequence();
    if (action->initWithActions(actions)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        ENGINE_LOG_ERROR("actions: Sequence: no actions");
        return false;
    }
    double total = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            ENGINE_LOG_ERROR("actions: Sequence: action %zu is null", i);
            return false;
        }
        total += actions[i]->getDuration();
        // Durations 1, 0 and 2 give ends 1, 1 and 3.
        _ends.push_back(total);
    }
    if (!ActionInterval::initWithDuration(static_cast<float>(total), "Sequence"))
        return false;
    // Stored and retained only after all checks, so after a failed init the destructor has nothing
    // to release.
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
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (FiniteTimeAction* action : _actions)
        copies.push_back(action->clone());
    return create(copies);
}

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

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    // The first action is started by update, like the others, so each reads the target's state as
    // its predecessor left it.
    _currentStarted = false;
}

void Sequence::stop() {
    if (_current < _actions.size() && _currentStarted) {
        _currentStarted = false;
        _actions[_current]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!_target)
        return;
    const uint32_t run = _run;
    // Built from the double total, not the float duration, so t = 1 meets the last end exactly.
    const double time = t >= 1 ? _ends.back() : static_cast<double>(t) * _ends.back();
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current];
        if (!_currentStarted) {
            // Set before the call, so that a stop from inside it also stops this action.
            _currentStarted = true;
            action->startWithTarget(_target);
        }
        // With ends 1, 1 and 3, t = 0.5 gives time 1.5: the first two actions finish in this
        // update and the third is at 0.5 s of 2.
        if (time < _ends[_current] - kTimeEpsilon) {
            const double start = _current == 0 ? 0.0 : _ends[_current - 1];
            action->update(progressAt(time - start, action->getDuration()));
            return;
        }
        // Actions that a long frame passes over still reach their final state, in order.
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

}  // namespace engine
