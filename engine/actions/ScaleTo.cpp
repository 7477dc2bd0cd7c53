/*
 * Interpolates a node's x and y scales separately, from the values read at the start to the stored
 * ends. ScaleBy replaces those ends after the base start, so update has to read them from the
 * members.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    if (action->initWithDuration(duration, scaleX, scaleY, "ScaleTo")) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY, const char* kind) {
    // The caller passes kind so that a derived class goes by its own name.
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
    // Read on each start, so a repeated run begins at the scale the target then has.
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target)
        return;
    _target->setScaleX(lerp(_startScaleX, _endScaleX, t));
    _target->setScaleY(lerp(_startScaleY, _endScaleY, t));
}

}  // namespace engine
