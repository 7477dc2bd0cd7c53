#pragma once
// Puts the target at a position at once.

#include "engine/actions/ActionInstant.h"
#include "engine/base/Vec2.h"

namespace engine {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    // Null: the previous position is known only once running.
    Place* reverse() const override { return nullptr; }
    void update(float t) override;

protected:
    Place() = default;

    Vec2 _position;
};

}  // namespace engine
