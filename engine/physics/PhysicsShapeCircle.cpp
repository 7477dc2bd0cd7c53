/*
 * Builds a circle whose current radius and offset live in the Chipmunk shape, from which radius,
 * area and moment are read back. Rescaling starts from the stored node-unit values, so scales do
 * not pile up.
 */
#include "engine/physics/PhysicsShapeCircle.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_unsafe.h>

#include "engine/base/Log.h"

namespace engine {

PhysicsShapeCircle* PhysicsShapeCircle::create(float radius, const PhysicsMaterial& material,
                                               const Vec2& offset) {
    // Written as a negation so that NaN is refused too.
    if (!(radius > 0)) {
        ENGINE_LOG_ERROR("physics: circle radius %g is not positive", static_cast<double>(radius));
        return nullptr;
    }
    auto* shape = new PhysicsShapeCircle(radius, material, offset);
    return autoreleaseOrDestroy(shape);
}

PhysicsShapeCircle::PhysicsShapeCircle(float radius, const PhysicsMaterial& material, const Vec2& offset)
    : PhysicsShape(Type::Circle, material, offset), _radius(radius) {
    adoptShape(cpCircleShapeNew(nullptr, radius, cpv(offset.x, offset.y)));
}

float PhysicsShapeCircle::getRadius() const {
    return static_cast<float>(cpCircleShapeGetRadius(getCpShape()));
}

float PhysicsShapeCircle::getArea() const {
    return static_cast<float>(cpAreaForCircle(0, cpCircleShapeGetRadius(getCpShape())));
}

void PhysicsShapeCircle::applyScale() {
    // A circle cannot become an ellipse: radius 5 at scale (2, 3) becomes 10, while the offset
    // follows both scales.
    cpCircleShapeSetRadius(getCpShape(), _radius * getScaleX());
    cpCircleShapeSetOffset(getCpShape(), cpv(getOffset().x * getScaleX(), getOffset().y * getScaleY()));
}

float PhysicsShapeCircle::momentForMass(float mass) const {
    // Inner radius 0 means a solid disc, and the offset adds to the moment: mass 2, radius 3,
    // offset (4, 0) gives 2 * (9 / 2 + 16) = 41.
    return static_cast<float>(cpMomentForCircle(mass, 0, cpCircleShapeGetRadius(getCpShape()),
                                                cpCircleShapeGetOffset(getCpShape())));
}

}  // namespace engine
