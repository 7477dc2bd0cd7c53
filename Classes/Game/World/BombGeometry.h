#pragma once
// The bomb's measures, fractions of its sprite's unscaled bounding box: the circular body is not
// centred in the picture, the guide is drawn well above the finger, and the legality probes keep their
// own radius.

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

struct BombGeometry {
    static constexpr float kBodyRadius = 0.3382353f;  // of the height (23/68)

    explicit BombGeometry(const engine::Size& box)
        : height(box.height),
          offset(box.width * 0.12903225f, box.height * -0.16176471f),
          bodyRadius(box.height * kBodyRadius - 1),
          lift(2 * box.width * 0.7419355f),
          probe(box.width * 0.37096775f) {}

    float height;
    engine::Vec2 offset;  // body centre relative to the sprite's position
    float bodyRadius;
    float lift;   // of the guide's body centre above the finger
    float probe;  // radius of the NG probe points; half of it for the allowed area
};
