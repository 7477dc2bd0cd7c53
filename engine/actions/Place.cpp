/*
 * Writes the stored position to the target in update, whatever the progress passed in; without a
 * target it does nothing.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->_position = position;
    action->autorelease();
    return action;
}

Place* Place::clone() const {
    return create(_position);
}

void Place::update(float t) {
    (void)t;
    if (_target)
        _target->setPosition(_position);
}

}  // namespace engine
