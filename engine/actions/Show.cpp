/*
 * Makes the target visible through a single update() that ignores its progress value; reverse()
 * pairs it with a Hide, and clone() needs no state.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float t) {
    (void)t;
    if (_target)
        _target->setVisible(true);
}

}  // namespace engine
