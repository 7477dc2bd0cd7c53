#include "engine/core/Touch.h"

#include "engine/scene/Node.h"

namespace engine {

void Touch::begin(int id, const Vec2& location) {
    _id = id;
    _location = _previousLocation = _startLocation = location;
}

void Touch::moveTo(const Vec2& location) {
    _previousLocation = _location;
    _location = location;
}

Vec2 convertTouchToNodeSpace(const Touch* touch, const Node* node) {
    return node->convertToNodeSpace(touch->getLocation());
}

}  // namespace engine
