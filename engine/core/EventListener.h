#pragma once
// Base of every listener. A listener ID string names the events it takes ("__touch_one_by_one",
// "__custom:<name>", "__physics_contact", ...). The dispatcher retains the listeners it holds.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;

class EventListener : public Ref {
public:
    const std::string& getListenerID() const { return _listenerID; }
    // A disabled listener is skipped; it stays registered. Default enabled.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The node whose draw order places it (scene-graph priority), or null.
    Node* getAssociatedNode() const { return _node; }
    // 0 for scene-graph listeners.
    int getFixedPriority() const { return _fixedPriority; }
    // Paused with its node (the node left the scene or was paused).
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }

    // True when the listener has what it needs to be registered (its callbacks).
    virtual bool checkAvailable() = 0;
    // An unregistered copy with the same callbacks and settings, autoreleased.
    virtual EventListener* clone() = 0;

protected:
    EventListener() = default;
    bool init(const std::string& listenerID, const std::function<void(Event*)>& callback);

    // Called by the dispatcher for every event of the listener's ID (touch listeners use their own hooks).
    std::function<void(Event*)> _onEvent;

private:
    friend class EventDispatcher;

    std::string _listenerID;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;  // not retained: the node removes its listeners when cleaned up
    int _fixedPriority = 0;
    uint64_t _registrationOrder = 0;  // breaks ties between equal priorities
    // Draw-order key of the node, filled by the dispatcher before sorting.
    float _sortGlobalZ = 0;
    int _sortRank = 0;
};

}  // namespace engine
