#pragma once
// Surface and mass properties of one shape.

namespace engine {

// When two shapes touch, their restitutions are multiplied, and so are their frictions.
struct PhysicsMaterial {
    float density = 0.1f;      // mass per square scene unit; used when the body's mass is not set
    float restitution = 0.5f;  // 0 = no bounce, 1 = elastic
    float friction = 0.5f;     // Coulomb coefficient, 0 = frictionless

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float density_, float restitution_, float friction_)
        : density(density_), restitution(restitution_), friction(friction_) {}
};

}  // namespace engine
