#pragma once
// An axis-aligned (in the node's space) rectangle shape.

#include "engine/base/Size.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsShapeBox : public PhysicsShape {
public:
    // `size` and `offset` (of the box's centre) in node units; null when a side is not positive.
    static PhysicsShapeBox* create(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                   const Vec2& offset = Vec2::ZERO);

    // Size in scene units at the node's current scale.
    Size getSize() const;
    float getArea() const override;

protected:
    void applyScale() override;
    float momentForMass(float mass) const override;

private:
    PhysicsShapeBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset);

    Size _size;  // node units
};

}  // namespace engine
