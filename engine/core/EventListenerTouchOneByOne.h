#pragma once
// Touch listener that takes each touch on its own. onTouchBegan returning true claims the touch: the
// listener then receives its moves and its end. A swallowing listener that claims a touch keeps it
// from every listener asked after it.

#include <functional>
#include <vector>

#include "engine/core/EventListener.h"

namespace engine {

class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static const std::string LISTENER_ID;  // "__touch_one_by_one"

    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();

    BeganCallback onTouchBegan;  // required
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    // Default false.
    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    // True while the listener holds `touch` (claimed at its began, not yet ended or cancelled).
    bool hasClaimed(const Touch* touch) const;

    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

protected:
    EventListenerTouchOneByOne() = default;
    bool init();

private:
    friend class EventDispatcher;

    void claim(Touch* touch);
    void unclaim(const Touch* touch);

    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;  // not retained: the dispatcher owns its touches
};

}  // namespace engine
