/*
 * Runs a stored function when update is called, whatever the progress passed in; clone and reverse
 * build new actions through create.
 */
#include "engine/actions/CallFunc.h"

#include "engine/base/Log.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& function) {
    // Calling an empty std::function throws std::bad_function_call, so it is refused here.
    if (!function) {
        ENGINE_LOG_ERROR("actions: CallFunc: empty function");
        return nullptr;
    }
    auto* action = new CallFunc();
    action->_function = function;
    action->autorelease();
    return action;
}

CallFunc* CallFunc::clone() const {
    return create(_function);
}

CallFunc* CallFunc::reverse() const {
    return create(_function);
}

void CallFunc::update(float t) {
    (void)t;
    _function();
}

}  // namespace engine
