/*
 * Keeps a touch's three locations in step: moves shift current into previous, and the start
 * changes only in begin.
 */
#include "engine/core/Touch.h"

namespace engine {

void Touch::begin(int id, const Vec2& location, Pointer pointer) {
    _id = id;
    _pointer = pointer;
    _location = _previousLocation = _startLocation = location;
}

void Touch::moveTo(const Vec2& location) {
    _previousLocation = _location;
    _location = location;
}

}  // namespace engine
