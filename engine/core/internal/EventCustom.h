#pragma once
// An event sent by name to EventListenerCustom listeners, carrying an untyped user pointer.

#include <string>

#include "engine/core/Event.h"

namespace engine {

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName);

    const std::string& getEventName() const { return _eventName; }
    // Not owned; whatever the sender and its listeners agree on.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData = nullptr;
};

}  // namespace engine
