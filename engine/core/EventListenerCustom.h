#pragma once
// Listens to custom events of one name.

#include <functional>
#include <string>

#include "engine/core/EventListener.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);
    // The listener ID of custom events named `eventName`.
    static std::string listenerIDFor(const std::string& eventName);

    const std::string& getEventName() const { return _eventName; }
    bool checkAvailable() override;
    EventListenerCustom* clone() override;

protected:
    EventListenerCustom() = default;
    bool init(const std::string& eventName, const Callback& callback);

private:
    std::string _eventName;
    Callback _callback;
};

}  // namespace engine
