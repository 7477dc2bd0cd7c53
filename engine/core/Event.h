#pragma once
// Base of every event the dispatcher delivers: its kind, propagation stop and the node being asked.

namespace engine {

class Node;

class Event {
public:
    enum class Type { TOUCH, CUSTOM, PHYSICS_CONTACT, OTHER };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Type getType() const { return _type; }
    // Listeners after the current one are not asked.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }

private:
    friend class EventDispatcher;

    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace engine
