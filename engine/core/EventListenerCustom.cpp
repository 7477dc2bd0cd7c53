/*
 * Ties a callback to one event name by turning the name into a prefixed listener ID.
 */
#include "engine/core/EventListenerCustom.h"

#include "engine/core/internal/EventCustom.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback) {
    auto* listener = new EventListenerCustom();
    return autoreleaseOrDestroy(listener, listener->init(eventName, callback));
}

std::string EventListenerCustom::listenerIDFor(const std::string& eventName) {
    return "__custom:" + eventName;
}

bool EventListenerCustom::init(const std::string& eventName, const Callback& callback) {
    _eventName = eventName;
    _callback = callback;
    return EventListener::init(listenerIDFor(eventName), [this](Event* event) {
        // The cast is unchecked and relies on this ID receiving EventCustom objects only.
        if (_callback)
            _callback(static_cast<EventCustom*>(event));
    });
}

bool EventListenerCustom::checkAvailable() {
    return static_cast<bool>(_callback);
}

EventListenerCustom* EventListenerCustom::clone() {
    // Goes through create() so that the copy's lambda captures the copy, not this listener.
    return create(_eventName, _callback);
}

}  // namespace engine
