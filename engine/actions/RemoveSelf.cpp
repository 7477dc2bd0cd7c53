/*
 * Detaches the target during update. With cleanup the target's actions stop inside that call, so a
 * composite running this one must check its state afterwards.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    action->autorelease();
    return action;
}

RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}

void RemoveSelf::update(float t) {
    (void)t;
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace engine
