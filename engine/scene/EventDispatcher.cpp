/*
 * Keeps listeners by event ID and delivers events to them in priority order: negative fixed
 * priorities, then the scene graph from the top down, then positive ones. Each dispatch works on a
 * retained snapshot held in a list for its nesting depth, so callbacks may add or remove listeners
 * and dispatch further events. A scene-graph listener is also filed under its node, which serves
 * pausing, removal and ranking. Raw touches come in by finger ID, are matched to pooled Touch
 * objects, and after the began phase reach just the listeners that claimed them.
 */
#include "engine/scene/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/internal/EventCustom.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/internal/EventTouch.h"
#include "engine/core/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Keeps the order of the remaining entries, which the fixed lists depend on; a listener that is
// not in the list is ignored.
void eraseOne(std::vector<EventListener*>& list, const EventListener* listener) {
    auto it = std::find(list.begin(), list.end(), listener);
    if (it != list.end())
        list.erase(it);
}

}  // namespace

// Each Touch sits in exactly one of the two lists, which hold its single reference from creation.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    for (Touch* touch : _activeTouches)
        touch->release();
    for (Touch* touch : _freeTouches)
        touch->release();
}

// --- registration ---

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!ENGINE_VERIFY(node, "a scene-graph listener needs a node"))
        return;
    if (!listener || listener->_registered || !listener->checkAvailable()) {
        ENGINE_ASSERT(false, "listener is null, already registered or has no callback");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    // The lookup creates an empty list for a node's first listener; detachListener() erases the
    // entry again when the last one goes.
    std::vector<EventListener*>& ofNode = _nodeListeners[node];
    // A node already paused (off the scene or paused by hand) pauses its new listener too.
    listener->_paused = !ofNode.empty() && ofNode.front()->_paused;
    ofNode.push_back(listener);
    addListener(listener);
    _listeners[listener->_listenerID].sceneGraph.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!ENGINE_VERIFY(priority != 0, "fixed priority 0 is the scene graph's"))
        return;
    if (!listener || listener->_registered || !listener->checkAvailable()) {
        ENGINE_ASSERT(false, "listener is null, already registered or has no callback");
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_paused = false;
    addListener(listener);
    std::vector<EventListener*>& fixed = _listeners[listener->_listenerID].fixed;
    // upper_bound places the listener behind those of equal priority, so equals run in the order
    // they were added. Adding 1 to the priorities -1, 1, 5 gives -1, 1, 1, 5 with the new one
    // third.
    auto at = std::upper_bound(fixed.begin(), fixed.end(), priority,
                               [](int p, const EventListener* l) { return p < l->_fixedPriority; });
    fixed.insert(at, listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& name, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(name, callback);
    if (!listener || !listener->checkAvailable()) {
        ENGINE_ASSERT(false, "custom listener needs a callback");
        return nullptr;
    }
    // Priority 1 puts custom listeners after the scene-graph ones of the same event.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Takes the reference that the removal methods release, and numbers the listener so that ties in
// the scene-graph sort have a fixed order.
void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->_registered = true;
    listener->_registrationOrder = _nextRegistrationOrder++;
    ++_listenersRevision;
}

// Takes the listener out of both indexes but does not release it; the caller must do that
// afterwards. A dispatch in progress may still hold it in its snapshot, where the cleared
// _registered flag makes it inactive.
void EventDispatcher::detachListener(EventListener* listener) {
    listener->_registered = false;
    ++_listenersRevision;
    auto lists = _listeners.find(listener->_listenerID);
    if (lists != _listeners.end()) {
        // _node chooses the list and finds the node's entry, so it may be cleared just after both
        // steps.
        eraseOne(listener->_node ? lists->second.sceneGraph : lists->second.fixed, listener);
    }
    if (listener->_node) {
        auto ofNode = _nodeListeners.find(listener->_node);
        if (ofNode != _nodeListeners.end()) {
            eraseOne(ofNode->second, listener);
            if (ofNode->second.empty())
                _nodeListeners.erase(ofNode);
        }
        listener->_node = nullptr;
    }
    if (listener->_listenerID == EventListenerTouchOneByOne::LISTENER_ID) {
        // A listener registered again later must not start with claims on touches from its earlier
        // registration.
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered)
        return;
    detachListener(listener);
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target)
        return;
    // One at a time: releasing a listener may run destructors that touch the dispatcher.
    for (auto it = _nodeListeners.find(target); it != _nodeListeners.end();
         it = _nodeListeners.find(target)) {
        removeEventListener(it->second.back());
    }
    if (recursive) {
        // The size is read on every pass because releasing a listener may change the children.
        const std::vector<Node*>& children = target->getChildren();
        for (size_t i = 0; i < children.size(); ++i)
            removeEventListenersForTarget(children[i], true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    const std::string id = EventListenerCustom::listenerIDFor(name);
    // The ID is looked up afresh on each pass, since a release may run code that changes the map.
    // Once both lists are empty the entry itself is erased, which ends the loop.
    for (auto it = _listeners.find(id); it != _listeners.end(); it = _listeners.find(id)) {
        ListenerLists& lists = it->second;
        if (!lists.sceneGraph.empty()) {
            removeEventListener(lists.sceneGraph.back());
        } else if (!lists.fixed.empty()) {
            removeEventListener(lists.fixed.back());
        } else {
            _listeners.erase(it);
        }
    }
}

// Works in three steps because a release can run destructors that call the dispatcher: collect the
// pointers, detach and clear everything, then release. By the time such code runs, the listeners
// collected here are no longer registered.
void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    for (auto& entry : _listeners) {
        all.insert(all.end(), entry.second.fixed.begin(), entry.second.fixed.end());
        all.insert(all.end(), entry.second.sceneGraph.begin(), entry.second.sceneGraph.end());
    }
    for (EventListener* listener : all)
        detachListener(listener);
    _listeners.clear();
    _nodeListeners.clear();
    for (EventListener* listener : all)
        listener->release();
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, false, recursive);
}

// Sets the flag on the listeners present now; ones added to the node later copy it from the first
// in its list. It is separate from _enabled, so resuming does not switch on a disabled listener.
void EventDispatcher::setPausedForTarget(Node* target, bool paused, bool recursive) {
    if (!target)
        return;
    auto it = _nodeListeners.find(target);
    if (it != _nodeListeners.end()) {
        for (EventListener* listener : it->second)
            listener->_paused = paused;
    }
    if (recursive) {
        for (Node* child : target->getChildren())
            setPausedForTarget(child, paused, true);
    }
}

// --- delivery ---

bool EventDispatcher::isActive(const EventListener* listener) {
    // A listener with a node also needs that node to be running; a fixed-priority one has no such
    // condition.
    return listener->_registered && listener->_enabled && !listener->_paused &&
           (!listener->_node || listener->_node->isRunning());
}

// Fills the snapshot for the current depth and returns that depth, so it must be called before
// _dispatchDepth is raised. A dispatch made from inside a callback then uses the next list and
// leaves the outer one intact.
size_t EventDispatcher::collectListeners(const std::string& listenerID) {
    const size_t depth = _dispatchDepth;
    if (_collected.size() <= depth)
        _collected.emplace_back();
    std::vector<EventListener*>& out = _collected[depth];
    out.clear();
    auto it = _listeners.find(listenerID);
    if (it == _listeners.end())
        return depth;
    const ListenerLists& lists = it->second;
    // The fixed list is walked twice around the scene graph: with priorities -2 and 3 and two
    // nodes, the result is -2, both nodes, 3.
    for (EventListener* listener : lists.fixed) {
        if (listener->_fixedPriority < 0 && isActive(listener))
            out.push_back(listener);
    }
    const size_t sceneGraphBegin = out.size();
    for (EventListener* listener : lists.sceneGraph) {
        if (isActive(listener))
            out.push_back(listener);
    }
    const size_t sceneGraphEnd = out.size();
    for (EventListener* listener : lists.fixed) {
        if (listener->_fixedPriority > 0 && isActive(listener))
            out.push_back(listener);
    }
    if (sceneGraphEnd - sceneGraphBegin > 1)
        sortBySceneGraph(out, sceneGraphBegin, sceneGraphEnd);
    // These references keep a listener's memory valid if a callback removes it before its turn;
    // releaseCollected() gives them back.
    for (EventListener* listener : out)
        listener->retain();
    return depth;
}

void EventDispatcher::releaseCollected(size_t depth) {
    std::vector<EventListener*>& collected = _collected[depth];
    for (size_t i = 0; i < collected.size(); ++i)
        collected[i]->release();
    _collected[depth].clear();
}

// Sorts just the range [begin, end), whose listeners must have a node, since the climb to the root
// starts there. Ranks are worked out anew for each sort, so changes in the tree need no
// bookkeeping.
void EventDispatcher::sortBySceneGraph(std::vector<EventListener*>& listeners, size_t begin, size_t end) {
    _rankRoots.clear();
    for (size_t i = begin; i < end; ++i) {
        Node* root = listeners[i]->_node;
        while (root->getParent())
            root = root->getParent();
        // Each root is ranked once, however many listeners lie under it.
        if (std::find(_rankRoots.begin(), _rankRoots.end(), root) == _rankRoots.end()) {
            _rankRoots.push_back(root);
        }
    }
    // The counter runs on from one root to the next, so ranks do not repeat between separate
    // trees.
    int rank = 0;
    for (Node* root : _rankRoots)
        rankSubtree(root, rank);
    // Drawn later means on top: higher global z first, then later in the tree, then registered first.
    std::sort(listeners.begin() + static_cast<std::ptrdiff_t>(begin),
              listeners.begin() + static_cast<std::ptrdiff_t>(end),
              [](const EventListener* a, const EventListener* b) {
                  // The greater value goes first: at equal global z, rank 5 hears the event before
                  // rank 3.
                  if (a->_sortGlobalZ != b->_sortGlobalZ)
                      return a->_sortGlobalZ > b->_sortGlobalZ;
                  if (a->_sortRank != b->_sortRank)
                      return a->_sortRank > b->_sortRank;
                  return a->_registrationOrder < b->_registrationOrder;
              });
}

// Numbers the nodes that have listeners in drawing order. For a parent with children at z -1 and
// 0, all with listeners, the ranks are 0 for the first child, 1 for the parent and 2 for the
// second, so delivery runs second child, parent, first child.
void EventDispatcher::rankSubtree(Node* node, int& rank) {
    // The draw visit: children with negative z before the node, the others after it.
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankSubtree(children[i], rank);
    auto it = _nodeListeners.find(node);
    if (it != _nodeListeners.end()) {
        const int nodeRank = rank++;
        for (EventListener* listener : it->second) {
            listener->_sortRank = nodeRank;
            listener->_sortGlobalZ = node->getGlobalZOrder();
        }
    }
    for (; i < children.size(); ++i)
        rankSubtree(children[i], rank);
}

bool EventDispatcher::hasListeners(const std::string& listenerID) const {
    auto it = _listeners.find(listenerID);
    // An ID's entry can outlive its listeners with both lists empty, so finding it is not enough.
    // Paused and disabled listeners count here.
    return it != _listeners.end() && !(it->second.fixed.empty() && it->second.sceneGraph.empty());
}

void EventDispatcher::dispatchEvent(Event* event, const std::string& listenerID) {
    if (!_enabled || !event)
        return;
    // Touch events take their own path with claims, and the listenerID passed in is not used for
    // them.
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    const size_t depth = collectListeners(listenerID);
    ++_dispatchDepth;
    // The list is indexed through _collected on each pass, because a nested dispatch may add a
    // list and move the storage.
    for (size_t i = 0; i < _collected[depth].size(); ++i) {
        EventListener* listener = _collected[depth][i];
        // Tested again because an earlier callback may have removed, paused or disabled this
        // listener since the snapshot.
        if (!isActive(listener))
            continue;
        event->_currentTarget = listener->_node;
        if (listener->_onEvent)
            listener->_onEvent(event);
        if (event->isStopped())
            break;
    }
    // Released while the depth still counts this dispatch, so a destructor that sends an event
    // collects into a different list.
    releaseCollected(depth);
    --_dispatchDepth;
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    // The event lives on the stack, so callbacks must not keep a pointer to it or count on it
    // after the dispatch returns.
    EventCustom event(name);
    event.setUserData(userData);
    dispatchEvent(&event, EventListenerCustom::listenerIDFor(name));
}

// A listener that returns true for the began phase claims the touch, and the later phases go to
// claimants alone. One that refuses it hears nothing more of that touch.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    Touch* touch = event->getTouch();
    const EventTouch::EventCode code = event->getEventCode();
    const size_t depth = collectListeners(EventListenerTouchOneByOne::LISTENER_ID);
    ++_dispatchDepth;
    for (size_t i = 0; i < _collected[depth].size(); ++i) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(_collected[depth][i]);
        if (!isActive(listener))
            continue;
        event->_currentTarget = listener->_node;
        bool claimed = false;
        if (code == EventTouch::EventCode::BEGAN) {
            if (listener->onTouchBegan(touch, event)) {
                claimed = true;
                // The callback may have removed its own listener, and a claim made then would
                // outlast the clearing done on removal.
                if (listener->_registered)
                    listener->claim(touch);
            }
        } else if (listener->hasClaimed(touch)) {
            claimed = true;
            if (code == EventTouch::EventCode::MOVED) {
                if (listener->onTouchMoved)
                    listener->onTouchMoved(touch, event);
            } else {
                // The claim ends before the callback runs, so code called from it already sees the
                // touch as given up.
                listener->unclaim(touch);
                const auto& callback = code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                            : listener->onTouchCancelled;
                if (callback)
                    callback(touch, event);
            }
        }
        // A swallowing listener that claims the began phase keeps it from those after it, so they
        // have no claim and get no later phases either.
        if (event->isStopped() || (claimed && listener->_swallowTouches))
            break;
    }
    releaseCollected(depth);
    --_dispatchDepth;
    // Touch objects are pooled, so a claim left behind would match the next finger that is given
    // the same object.
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Claims of listeners that were skipped (paused, disabled) end with the touch as well.
        auto lists = _listeners.find(EventListenerTouchOneByOne::LISTENER_ID);
        if (lists != _listeners.end()) {
            for (EventListener* l : lists->second.fixed)
                static_cast<EventListenerTouchOneByOne*>(l)->unclaim(touch);
            for (EventListener* l : lists->second.sceneGraph) {
                static_cast<EventListenerTouchOneByOne*>(l)->unclaim(touch);
            }
        }
    }
}

// Phases are 0 began, 1 moved, 2 ended and 3 cancelled, which is also the order of kCodes. While
// the dispatcher is disabled input is dropped, so a finger lifted then stays active here until its
// ID begins again and the old touch is cancelled.
void EventDispatcher::dispatchTouch(int phase, int id, const Vec2& location, Touch::Pointer pointer) {
    if (!_enabled)
        return;
    if (phase < 0 || phase > 3) {
        ENGINE_LOG_ERROR("events: unknown touch phase %d", phase);
        return;
    }
    Touch* touch = findTouch(id);
    if (phase == 0) {
        if (touch) {
            // A new began for a finger still down: the old touch never ended, so cancel it first.
            EventTouch cancel(EventTouch::EventCode::CANCELLED, touch);
            dispatchTouchEvent(&cancel);
            releaseTouch(touch);
        }
        touch = acquireTouch();
        touch->begin(id, location, pointer);
        EventTouch began(EventTouch::EventCode::BEGAN, touch);
        dispatchTouchEvent(&began);
        return;
    }
    // A finger whose began was not seen, for example while disabled, has no Touch and is ignored
    // until it goes down again.
    if (!touch)
        return;
    // Moved before the dispatch so that callbacks read the new location, for ended and cancelled
    // too.
    touch->moveTo(location);
    static constexpr EventTouch::EventCode kCodes[] = {
        EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED, EventTouch::EventCode::ENDED,
        EventTouch::EventCode::CANCELLED};
    EventTouch event(kCodes[phase], touch);
    dispatchTouchEvent(&event);
    if (phase >= 2)
        releaseTouch(touch);
}

Touch* EventDispatcher::findTouch(int id) const {
    for (Touch* touch : _activeTouches) {
        if (touch->getId() == id)
            return touch;
    }
    return nullptr;
}

// A pooled Touch still holds the data of its last use, so the caller must call begin() on it
// before dispatching.
Touch* EventDispatcher::acquireTouch() {
    Touch* touch;
    if (_freeTouches.empty()) {
        touch = new Touch();
    } else {
        touch = _freeTouches.back();
        _freeTouches.pop_back();
    }
    _activeTouches.push_back(touch);
    return touch;
}

// Moves the Touch to the free list without changing its reference count. The early return keeps
// one that is not active from being pooled twice, which would give two fingers the same object.
void EventDispatcher::releaseTouch(Touch* touch) {
    auto it = std::find(_activeTouches.begin(), _activeTouches.end(), touch);
    if (it == _activeTouches.end())
        return;
    _activeTouches.erase(it);
    _freeTouches.push_back(touch);
}

}  // namespace engine
