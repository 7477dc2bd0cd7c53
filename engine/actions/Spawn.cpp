/*
 * Plays several actions in parallel by turning the spawn's own progress into elapsed seconds, then
 * into a separate progress for each sub-action. The _ended flags, cleared at each start, record
 * which sub-actions are finished, so that update() and stop() leave those alone. Sub-actions are
 * retained from initialisation until destruction.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Spawn();
    if (action->initWithActions(actions)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        ENGINE_LOG_ERROR("actions: Spawn: no actions");
        return false;
    }
    float longest = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            ENGINE_LOG_ERROR("actions: Spawn: action %zu is null", i);
            return false;
        }
        longest = std::max(longest, actions[i]->getDuration());
    }
    // Nothing is retained before this check, so after a failure the destructor run by create()
    // finds an empty _actions and releases nothing.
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
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (FiniteTimeAction* action : _actions)
        copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (FiniteTimeAction* action : _actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back)
            return nullptr;
        // A sub-action of 1 s in a spawn of 3 s rests from 1 to 3, so played backwards it must
        // first wait 3 - 1 = 2 s. Differences within kTimeEpsilon get no delay.
        const double wait = static_cast<double>(_duration) - action->getDuration();
        if (wait > kTimeEpsilon)
            back = Sequence::create(DelayTime::create(static_cast<float>(wait)), back);
        reversed.push_back(back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(_ended.begin(), _ended.end(), 0);
    for (FiniteTimeAction* action : _actions)
        action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_ended[i]) {
            // Marked before the call, so a nested stop() does not stop the same sub-action twice.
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
    // Progress of 1 or more is held at the full duration. With a duration of 3 s, t = 0.5 gives
    // 1.5 s, which is past the end of a 1 s sub-action.
    const double time = t >= 1 ? static_cast<double>(_duration) : static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_ended[i])
            continue;
        FiniteTimeAction* action = _actions[i];
        const float progress = progressAt(time, action->getDuration());
        action->update(progress);
        // The sub-action's code can reach back into this spawn. Once _run differs, the local time
        // and the remaining loop belong to an earlier run and must not touch _ended.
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

}  // namespace engine
