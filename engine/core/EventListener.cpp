/*
 * Stores a listener's ID and callback, which may be empty, and returns true.
 */
#include "engine/core/EventListener.h"

namespace engine {

bool EventListener::init(const std::string& listenerID, const std::function<void(Event*)>& callback) {
    _listenerID = listenerID;
    _onEvent = callback;
    return true;
}

}  // namespace engine
