/*
 * Keeps the state that circles and boxes share around one Chipmunk shape. The subclass constructor
 * has to call adoptShape first, because setMaterial and applyScale work on that shape unchecked.
 */
#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"

namespace engine {

PhysicsShape::PhysicsShape(Type type, const PhysicsMaterial& material, const Vec2& offset)
    : _type(type), _material(material), _offset(offset) {}

PhysicsShape::~PhysicsShape() {
    if (_shape)
        cpShapeFree(_shape);
}

void PhysicsShape::adoptShape(cpShape* shape) {
    _shape = shape;
    // Contact events find their way back from the cpShape to this object through this pointer.
    cpShapeSetUserData(_shape, this);
    cpShapeSetElasticity(_shape, _material.restitution);
    cpShapeSetFriction(_shape, _material.friction);
}

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    _material = material;
    cpShapeSetElasticity(_shape, _material.restitution);
    cpShapeSetFriction(_shape, _material.friction);
    // Chipmunk gets no density here; it only counts through the body's mass.
    if (_body)
        _body->updateMass();
}

void PhysicsShape::setScale(float scaleX, float scaleY) {
    if (scaleX == _scaleX && scaleY == _scaleY)
        return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    applyScale();
}

}  // namespace engine
