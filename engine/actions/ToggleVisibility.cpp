/*
 * Inverts the target's current visibility on each update() call, so two calls cancel out; that is
 * why reverse() can simply return another toggle.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    auto* action = new ToggleVisibility();
    action->autorelease();
    return action;
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

ActionInstant* ToggleVisibility::reverse() const {
    return create();
}

void ToggleVisibility::update(float t) {
    (void)t;
    if (_target)
        _target->setVisible(!_target->isVisible());
}

}  // namespace engine
