#pragma once
// One contact event between two shapes, delivered to physics-contact listeners.

#include "engine/base/Vec2.h"
#include "engine/core/Event.h"

struct cpArbiter;

namespace engine {

class PhysicsContactPreSolve;
class PhysicsShape;
class PhysicsWorld;

// Where two shapes touch, in scene space; empty (count 0) for separations.
struct PhysicsContactData {
    static constexpr int kMaxPoints = 2;
    int count = 0;
    Vec2 points[kMaxPoints];  // on shape A's surface
    Vec2 normal;              // from shape A towards shape B
};

class PhysicsContact : public Event {
public:
    enum class EventCode { Begin, PreSolve, Separate };

    EventCode getEventCode() const { return _eventCode; }
    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    // Read from the arbiter when first asked: most listeners only look at the shapes.
    const PhysicsContactData& getContactData() const;
    // The world whose step produced the contact.
    PhysicsWorld* getWorld() const { return _world; }

private:
    friend class PhysicsWorld;
    friend class EventListenerPhysicsContact;

    PhysicsContact(EventCode code, PhysicsWorld* world, cpArbiter* arbiter);

    EventCode _eventCode;
    PhysicsWorld* _world;
    PhysicsShape* _shapeA = nullptr;
    PhysicsShape* _shapeB = nullptr;
    cpArbiter* _arbiter;  // valid while the event is delivered
    mutable bool _contactDataRead = false;
    mutable PhysicsContactData _contactData;
    PhysicsContactPreSolve* _preSolve = nullptr;  // set for pre-solve events
    bool _result = true;                          // AND of the listeners' answers to begin and pre-solve
};

}  // namespace engine
