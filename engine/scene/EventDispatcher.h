#pragma once
// Delivers events to listeners in priority order: fixed priorities below 0 (ascending), then the
// listeners bound to nodes, the node drawn on top first, then fixed priorities above 0. Listeners of
// nodes that are not running, paused listeners and disabled ones are skipped. Listeners may be added
// or removed from inside a callback: an added one is asked from the next event on, a removed one is
// not asked again.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/core/Touch.h"

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class EventTouch;
class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    // --- registration (the dispatcher retains the listener; each listener is registered once) ---
    // Ordered by `node`'s draw order; removed with the node's cleanup, paused while it is off the scene.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0; lower values are asked first.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom-event listener at fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // A disabled dispatcher delivers nothing. Default enabled.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // --- delivery ---
    // Asks each active listener with `listenerID` in priority order until the event is stopped.
    // A touch event goes through the one-by-one touch rules instead.
    void dispatchEvent(Event* event, const std::string& listenerID);
    // Whether any listener with `listenerID` is registered, active or not.
    bool hasListeners(const std::string& listenerID) const;
    // Raised whenever a listener is added or removed, so that a caller may keep hasListeners' answer.
    uint64_t getListenersRevision() const { return _listenersRevision; }
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    // Called by the director with a location in window units (origin lower-left).
    // phase: 0 began, 1 moved, 2 ended, 3 cancelled. Moves and ends of ids not down are ignored; the
    // pointer of a touch is the one of its began.
    void dispatchTouch(int phase, int id, const Vec2& location,
                       Touch::Pointer pointer = Touch::Pointer::Finger);

private:
    struct ListenerLists {
        std::vector<EventListener*> fixed;       // sorted by priority, then registration
        std::vector<EventListener*> sceneGraph;  // in registration order; sorted per dispatch
    };

    void addListener(EventListener* listener);
    void detachListener(EventListener* listener);
    void setPausedForTarget(Node* target, bool paused, bool recursive);
    static bool isActive(const EventListener* listener);

    // Fills the buffer of the current nesting depth with the active listeners of `listenerID` in
    // delivery order (each retained) and returns its index.
    size_t collectListeners(const std::string& listenerID);
    void releaseCollected(size_t depth);
    void sortBySceneGraph(std::vector<EventListener*>& listeners, size_t begin, size_t end);
    void rankSubtree(Node* node, int& rank);

    void dispatchTouchEvent(EventTouch* event);
    Touch* findTouch(int id) const;
    Touch* acquireTouch();
    void releaseTouch(Touch* touch);

    std::unordered_map<std::string, ListenerLists> _listeners;
    std::unordered_map<Node*, std::vector<EventListener*>> _nodeListeners;
    // One buffer per nesting level of dispatch, kept between dispatches so delivery does not allocate.
    std::vector<std::vector<EventListener*>> _collected;
    size_t _dispatchDepth = 0;
    std::vector<Node*> _rankRoots;
    std::vector<Touch*> _activeTouches;  // fingers down, owned
    std::vector<Touch*> _freeTouches;    // finished touches kept for reuse, owned
    uint64_t _nextRegistrationOrder = 1;
    uint64_t _listenersRevision = 0;
    bool _enabled = true;
};

}  // namespace engine
