/*
 * Reads and writes the restitution and friction of one contact directly on its Chipmunk arbiter,
 * keeping no copy, so these calls need that arbiter to be still valid.
 */
#include "engine/physics/internal/PhysicsContactPreSolve.h"

#include <chipmunk/chipmunk.h>

namespace engine {

float PhysicsContactPreSolve::getRestitution() const {
    return static_cast<float>(cpArbiterGetRestitution(_arbiter));
}

void PhysicsContactPreSolve::setRestitution(float restitution) {
    cpArbiterSetRestitution(_arbiter, restitution);
}

float PhysicsContactPreSolve::getFriction() const {
    return static_cast<float>(cpArbiterGetFriction(_arbiter));
}

void PhysicsContactPreSolve::setFriction(float friction) {
    cpArbiterSetFriction(_arbiter, friction);
}

}  // namespace engine
