#pragma once
// A touch event as one-by-one touch listeners see it: the phase and the one touch it is about.

#include "engine/core/Event.h"

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, Touch* touch) : Event(Type::TOUCH), _code(code), _touch(touch) {}

    EventCode getEventCode() const { return _code; }
    Touch* getTouch() const { return _touch; }

private:
    EventCode _code;
    Touch* _touch;  // not owned: the dispatcher keeps the touch for as long as it is down
};

}  // namespace engine
