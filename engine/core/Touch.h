#pragma once
// One finger: its id, what pointed (a finger on a touch screen, or a mouse standing in for one) and its
// locations in window units (origin lower-left, y up).

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    // A finger hides what it touches, a mouse pointer does not; games may place things differently.
    enum class Pointer { Finger, Mouse };

    Touch() = default;

    int getId() const { return _id; }
    Pointer getPointer() const { return _pointer; }
    const Vec2& getLocation() const { return _location; }
    // Location at the previous event of this touch; the start location for the first one.
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    // Location where the touch began.
    const Vec2& getStartLocation() const { return _startLocation; }
    // Movement since the previous event of this touch.
    Vec2 getDelta() const { return _location - _previousLocation; }

    // Starts a new touch at `location`: start, previous and current all equal it.
    void begin(int id, const Vec2& location, Pointer pointer = Pointer::Finger);
    // Moves the touch on; the old location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    int _id = 0;
    Pointer _pointer = Pointer::Finger;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

}  // namespace engine
