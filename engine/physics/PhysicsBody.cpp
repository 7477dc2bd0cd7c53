/*
 * Wraps one Chipmunk body and the shapes attached to it, deriving mass, moment and filters from
 * the shapes and the values set by callers. Changes to shapes, mass, moment or the rotation lock
 * end in updateMass, which recomputes mass and moment from scratch. In a world, changes of shapes
 * or type also go through its refreshBody, and impulses are queued while it is locked. The body
 * retains its shapes, and has to leave its world before it is destroyed.
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsShapeBox.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsBody* PhysicsBody::create() {
    auto* body = new PhysicsBody();
    return autoreleaseOrDestroy(body, body->init());
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    // The shape comes first, so parameters it rejects return null before any body is made;
    // createBox keeps the same order.
    PhysicsShapeCircle* shape = PhysicsShapeCircle::create(radius, material, offset);
    if (!shape)
        return nullptr;
    PhysicsBody* body = create();
    if (body)
        body->addShape(shape);
    return body;
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsShapeBox* shape = PhysicsShapeBox::create(size, material, offset);
    if (!shape)
        return nullptr;
    PhysicsBody* body = create();
    if (body)
        body->addShape(shape);
    return body;
}

PhysicsBody::PhysicsBody() = default;

bool PhysicsBody::init() {
    // The infinite moment keeps a body without shapes from turning. The user data leads from the
    // Chipmunk body back to this object.
    _body = cpBodyNew(kDefaultMass, INFINITY);
    cpBodySetUserData(_body, this);
    updateMass();
    return true;
}

PhysicsBody::~PhysicsBody() {
    ENGINE_ASSERT(_world == nullptr, "a world retains its bodies, so a body in a world cannot be destroyed");
    for (PhysicsShape* shape : _shapes) {
        // A shape retained elsewhere outlives this body, so its links to both body objects are cut
        // before cpBodyFree.
        cpShapeSetBody(shape->_shape, nullptr);
        shape->_body = nullptr;
        shape->release();
    }
    cpBodyFree(_body);
}

void PhysicsBody::addShape(PhysicsShape* shape) {
    if (!shape)
        return;
    // A shape that already has a body is refused, even when that body is this one.
    if (shape->_body) {
        ENGINE_ASSERT(shape->_body == nullptr, "a shape belongs to one body; create another shape");
        return;
    }
    shape->retain();
    shape->_body = this;
    cpShapeSetBody(shape->_shape, _body);
    _shapes.push_back(shape);
    // The body's scale is applied before updateMass reads the shape's area, and the world is
    // refreshed last, once filters and mass are current.
    shape->setScale(_scaleX, _scaleY);
    updateFilters();
    updateMass();
    if (_world)
        _world->refreshBody(this);
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == _dynamic)
        return;
    _dynamic = dynamic;
    // Chipmunk forbids changing a body's type while its space is stepping, so in a world the
    // change is left to refreshBody.
    if (_world) {
        _world->refreshBody(this);
    } else {
        applyType();
    }
}

void PhysicsBody::applyType() {
    const cpBodyType type = _dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC;
    if (cpBodyGetType(_body) == type)
        return;
    cpBodySetType(_body, type);
    // Chipmunk resets mass and moment when the type changes, so a body turned dynamic needs them
    // set again; for a static one this call returns at once.
    updateMass();
}

void PhysicsBody::setMass(float mass) {
    // Written as !(mass > 0) so that NaN is refused too.
    if (!(mass > 0) || !std::isfinite(mass)) {
        ENGINE_ASSERT(mass > 0 && std::isfinite(mass),
                      "mass must be positive and finite; use setDynamic(false)");
        return;
    }
    _mass = mass;
    _massSet = true;
    updateMass();
}

float PhysicsBody::getMass() const {
    return static_cast<float>(cpBodyGetMass(_body));
}

void PhysicsBody::setMoment(float moment) {
    // NaN fails this test as well, but infinity passes, unlike in setMass.
    if (!(moment > 0)) {
        ENGINE_ASSERT(moment > 0, "moment must be positive; use setRotationEnable(false) to lock rotation");
        return;
    }
    _moment = moment;
    _momentSet = true;
    updateMass();
}

float PhysicsBody::getMoment() const {
    return static_cast<float>(cpBodyGetMoment(_body));
}

void PhysicsBody::setRotationEnable(bool enable) {
    _rotationEnabled = enable;
    // An infinite moment stops new spin but not the existing one, so that is cleared here. A
    // moment set earlier is kept and applies again once rotation is enabled.
    if (!enable)
        cpBodySetAngularVelocity(_body, 0);
    updateMass();
}

void PhysicsBody::updateMass() {
    // A static body keeps Chipmunk's infinite mass and moment. Values stored meanwhile take effect
    // when applyType makes it dynamic.
    if (cpBodyGetType(_body) != CP_BODY_TYPE_DYNAMIC)
        return;
    float totalArea = 0;
    float mass = 0;
    for (const PhysicsShape* shape : _shapes) {
        totalArea += shape->getArea();
        mass += shape->getMaterial().density * shape->getArea();
    }
    // A mass set by the caller replaces the sum of density times area, but is still spread over
    // the shapes by area below.
    if (_massSet)
        mass = _mass;
    // No shapes or zero density give mass 0, which a dynamic body cannot have because the solver
    // needs its inverse.
    if (!(mass > 0) || !std::isfinite(mass))
        mass = kDefaultMass;
    cpBodySetMass(_body, mass);

    cpFloat moment = INFINITY;
    if (_rotationEnabled && _momentSet) {
        moment = _moment;
    } else if (_rotationEnabled) {
        moment = 0;
        const float evenShare = _shapes.empty() ? 0.0f : 1.0f / static_cast<float>(_shapes.size());
        for (const PhysicsShape* shape : _shapes) {
            // Each shape carries mass in proportion to its area: with mass 8 and areas 300 and
            // 100, the shares are 6 and 2. Shapes without area split it evenly, which also avoids
            // dividing by zero.
            const float share = totalArea > 0 ? shape->getArea() / totalArea : evenShare;
            moment += shape->momentForMass(mass * share);
        }
        // A body without extent cannot turn.
        if (!(moment > 0))
            moment = INFINITY;
    }
    cpBodySetMoment(_body, moment);
}

void PhysicsBody::setCategoryBitmask(uint32_t bitmask) {
    _categoryBitmask = bitmask;
    updateFilters();
}

void PhysicsBody::setContactTestBitmask(uint32_t bitmask) {
    _contactTestBitmask = bitmask;
    updateFilters();
}

void PhysicsBody::setCollisionBitmask(uint32_t bitmask) {
    // No updateFilters here: the Chipmunk filter is built from the category and contact-test masks
    // alone.
    _collisionBitmask = bitmask;
}

void PhysicsBody::updateFilters() {
    // Chipmunk drops a pair unless each one's categories meet the other's mask: with the contact-test
    // mask as the Chipmunk mask, exactly the unreported pairs are dropped before any callback.
    const cpShapeFilter filter = cpShapeFilterNew(CP_NO_GROUP, _categoryBitmask, _contactTestBitmask);
    for (PhysicsShape* shape : _shapes)
        cpShapeSetFilter(shape->_shape, filter);
}

Vec2 PhysicsBody::getVelocity() const {
    const cpVect v = cpBodyGetVelocity(_body);
    return Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (cpBodyGetType(_body) != CP_BODY_TYPE_DYNAMIC)
        return;
    cpBodySetVelocity(_body, cpv(velocity.x, velocity.y));
}

void PhysicsBody::applyImpulse(const Vec2& impulse) {
    // Tested before the body type, so during a locked step the impulse is queued whatever the type
    // is.
    if (_world && _world->isLocked()) {
        _world->queueImpulse(this, impulse);
        return;
    }
    if (cpBodyGetType(_body) != CP_BODY_TYPE_DYNAMIC)
        return;
    // Applied at the centre of gravity, the impulse adds no spin. Chipmunk reads it in the body's
    // own axes: on a body turned 90 degrees counterclockwise, (1, 0) pushes along (0, 1).
    cpBodyApplyImpulseAtLocalPoint(_body, cpv(impulse.x, impulse.y), cpBodyGetCenterOfGravity(_body));
}

Vec2 PhysicsBody::getPosition() const {
    const cpVect p = cpBodyGetPosition(_body);
    return Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

void PhysicsBody::removeFromWorld() {
    // Outside a world this does nothing, so callers need not check first.
    if (_world)
        _world->removeBody(this);
}

}  // namespace engine
