/*
 * Turns factors into end scales once the start scale is known and leaves the interpolation to
 * ScaleTo.
 */
#include "engine/actions/ScaleBy.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    if (action->initWithDuration(duration, factorX, factorY, "ScaleBy")) {
        action->_factorX = factorX;
        action->_factorY = factorY;
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

ScaleBy* ScaleBy::clone() const {
    // Copies the factors, not the end scales, which depend on the target.
    return create(_duration, _factorX, _factorY);
}

ScaleBy* ScaleBy::reverse() const {
    if (_factorX == 0 || _factorY == 0)
        return nullptr;
    return create(_duration, 1 / _factorX, 1 / _factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call must come first, as it reads the start scales: 2 with factor 1.5 ends at 3.
    ScaleTo::startWithTarget(target);
    _endScaleX = _startScaleX * _factorX;
    _endScaleY = _startScaleY * _factorY;
}

}  // namespace engine
