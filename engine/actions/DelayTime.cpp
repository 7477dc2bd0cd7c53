/*
 * Leaves all the timing to ActionInterval and adds no update of its own; a reversed delay is
 * simply a fresh copy.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    if (action->initWithDuration(duration, "DelayTime")) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

DelayTime* DelayTime::reverse() const {
    return create(_duration);
}

}  // namespace engine
