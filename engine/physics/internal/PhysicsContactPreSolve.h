#pragma once
// Solver settings of one touching pair for the current step, adjustable from a pre-solve listener.

struct cpArbiter;

namespace engine {

class PhysicsContactPreSolve {
public:
    // Start as the product of the two shapes' materials.
    float getRestitution() const;
    void setRestitution(float restitution);
    float getFriction() const;
    void setFriction(float friction);

private:
    friend class PhysicsWorld;

    explicit PhysicsContactPreSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}

    cpArbiter* _arbiter;
};

}  // namespace engine
