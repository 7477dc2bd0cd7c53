#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    // Set first: performing the action may remove it or its target.
    _done = true;
    update(1.0f);
}

}  // namespace engine
