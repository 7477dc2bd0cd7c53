/*
 * Creates one-by-one touch listeners and keeps the list of touches each has claimed. Touches are
 * matched by pointer, so an entry must be unclaimed before its Touch goes away.
 */
#include "engine/core/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

const std::string EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    return autoreleaseOrDestroy(listener, listener->init());
}

bool EventListenerTouchOneByOne::init() {
    // Room for a second finger up front, so claiming never allocates on a touch.
    _claimedTouches.reserve(2);
    // The base callback stays empty, as touches are reported through the separate phase callbacks.
    return EventListener::init(LISTENER_ID, nullptr);
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    // One entry per touch at most, since unclaim() removes only the first match.
    if (!hasClaimed(touch))
        _claimedTouches.push_back(touch);
}

void EventListenerTouchOneByOne::unclaim(const Touch* touch) {
    auto it = std::find(_claimedTouches.begin(), _claimedTouches.end(), touch);
    // Unclaiming a touch that is not held does nothing.
    if (it != _claimedTouches.end())
        _claimedTouches.erase(it);
}

bool EventListenerTouchOneByOne::checkAvailable() {
    return static_cast<bool>(onTouchBegan);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    // Claims are not copied: the clone starts out holding no touch.
    EventListenerTouchOneByOne* copy = create();
    if (copy) {
        copy->onTouchBegan = onTouchBegan;
        copy->onTouchMoved = onTouchMoved;
        copy->onTouchEnded = onTouchEnded;
        copy->onTouchCancelled = onTouchCancelled;
        copy->_swallowTouches = _swallowTouches;
    }
    return copy;
}

}  // namespace engine
