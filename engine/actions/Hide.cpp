/*
 * Hides the target in update. The earlier visibility is not recorded, so the reverse shows the
 * target even if it was hidden before.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float t) {
    (void)t;
    if (_target)
        _target->setVisible(false);
}

}  // namespace engine
