/*
 * Performs one effect on the target at a single moment: a visibility change, a placement, a
 * removal or a function call. A step marks the action done and calls update, where the effect
 * itself lives, so a composite can trigger it by calling update directly; _done is then left
 * alone. The progress value is ignored, so a second update performs the effect a second time.
 * Clones and reverses are new actions built from the stored parameters, without any running state.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Lets a finished action run again: isDone stays false until the next step.
    _done = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    // Set first: performing the action may remove it or its target.
    _done = true;
    update(1.0f);
}

void VisibilityAction::update(float t) {
    (void)t;
    if (!_target)
        return;
    switch (_change) {
        case Change::Show:
            _target->setVisible(true);
            break;
        case Change::Hide:
            _target->setVisible(false);
            break;
        case Change::Toggle:
            // Reads the visibility at the time of performing, so two toggles in a row cancel out.
            _target->setVisible(!_target->isVisible());
            break;
    }
}

Show* Show::create() {
    return autoreleaseOrDestroy(new Show());
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return autoreleaseOrDestroy(new Hide());
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleaseOrDestroy(new ToggleVisibility());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

ActionInstant* ToggleVisibility::reverse() const {
    return create();
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->_position = position;
    return autoreleaseOrDestroy(action);
}

Place* Place::clone() const {
    return create(_position);
}

void Place::update(float t) {
    (void)t;
    if (_target)
        _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    return autoreleaseOrDestroy(action);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}

void RemoveSelf::update(float t) {
    (void)t;
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    // Refused here so that update can call the function unchecked; calling an empty std::function
    // throws.
    if (!function) {
        ENGINE_LOG_ERROR("actions: CallFunc: empty function");
        return nullptr;
    }
    auto* action = new CallFunc();
    action->_function = function;
    return autoreleaseOrDestroy(action);
}

CallFunc* CallFunc::clone() const {
    // Copies the function object; pointers it captured still point to the same objects.
    return create(_function);
}

CallFunc* CallFunc::reverse() const {
    return create(_function);
}

void CallFunc::update(float t) {
    (void)t;
    // Does not look at _target, so the call happens without one too.
    _function();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    if (!function) {
        ENGINE_LOG_ERROR("actions: CallFuncN: empty function");
        return nullptr;
    }
    auto* action = new CallFuncN();
    action->_function = function;
    return autoreleaseOrDestroy(action);
}

CallFuncN* CallFuncN::clone() const {
    return create(_function);
}

CallFuncN* CallFuncN::reverse() const {
    return create(_function);
}

void CallFuncN::update(float t) {
    (void)t;
    // Hands over _target as it stands, with no null check here.
    _function(_target);
}

}  // namespace engine
