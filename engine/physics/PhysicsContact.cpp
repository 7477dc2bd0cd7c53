/*
 * Wraps a Chipmunk arbiter as an event. The shapes are resolved at construction from their user
 * data, while points and normal are copied out on the first request, so that request has to come
 * while the event is being delivered.
 */
#include "engine/physics/PhysicsContact.h"

#include <chipmunk/chipmunk.h>

namespace engine {

PhysicsContact::PhysicsContact(EventCode code, PhysicsWorld* world, cpArbiter* arbiter)
    : Event(Type::PHYSICS_CONTACT), _eventCode(code), _world(world), _arbiter(arbiter) {
    cpShape* a = nullptr;
    cpShape* b = nullptr;
    cpArbiterGetShapes(arbiter, &a, &b);
    _shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
    _shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
    // Counting a separation as already read makes getContactData return the empty data without
    // asking the arbiter.
    _contactDataRead = code == EventCode::Separate;
}

const PhysicsContactData& PhysicsContact::getContactData() const {
    if (_contactDataRead)
        return _contactData;
    _contactDataRead = true;
    const cpContactPointSet set = cpArbiterGetContactPointSet(_arbiter);
    // Points past kMaxPoints are dropped, which keeps the loop inside the fixed array.
    _contactData.count =
        set.count < PhysicsContactData::kMaxPoints ? set.count : PhysicsContactData::kMaxPoints;
    for (int i = 0; i < _contactData.count; ++i) {
        _contactData.points[i] =
            Vec2(static_cast<float>(set.points[i].pointA.x), static_cast<float>(set.points[i].pointA.y));
    }
    _contactData.normal = Vec2(static_cast<float>(set.normal.x), static_cast<float>(set.normal.y));
    return _contactData;
}

}  // namespace engine
