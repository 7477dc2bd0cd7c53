#pragma once
// A circle shape.

#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsShapeCircle : public PhysicsShape {
public:
    // `radius` and `offset` in node units; null when the radius is not positive.
    static PhysicsShapeCircle* create(float radius, const PhysicsMaterial& material = PhysicsMaterial(),
                                      const Vec2& offset = Vec2::ZERO);

    // Radius in scene units at the node's current scale (the x scale when x and y differ).
    float getRadius() const;
    float getArea() const override;

protected:
    void applyScale() override;
    float momentForMass(float mass) const override;

private:
    PhysicsShapeCircle(float radius, const PhysicsMaterial& material, const Vec2& offset);

    float _radius;  // node units
};

}  // namespace engine
