/*
 * Passes the action's current target to a stored function when update is called. Clones and
 * reverses hold only the function; each gets its own target when it is started.
 */
#include "engine/actions/CallFuncN.h"

#include "engine/base/Log.h"

namespace engine {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    if (!function) {
        ENGINE_LOG_ERROR("actions: CallFuncN: empty function");
        return nullptr;
    }
    auto* action = new CallFuncN();
    action->_function = function;
    action->autorelease();
    return action;
}

CallFuncN* CallFuncN::clone() const {
    return create(_function);
}

CallFuncN* CallFuncN::reverse() const {
    return create(_function);
}

void CallFuncN::update(float t) {
    (void)t;
    _function(_target);
}

}  // namespace engine
