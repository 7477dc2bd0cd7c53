#pragma once
// Receives the contact events of the physics world of its node's scene.

#include <functional>
#include <string>

#include "engine/core/EventListener.h"

namespace engine {

class PhysicsContact;
class PhysicsContactPreSolve;

class EventListenerPhysicsContact : public EventListener {
public:
    static const std::string LISTENER_ID;  // "__physics_contact"

    static EventListenerPhysicsContact* create();

    // Two shapes start touching. false: the pair passes through until it separates. With several
    // listeners the pair collides only if all answer true.
    std::function<bool(PhysicsContact& contact)> onContactBegin;
    // Before each solver step of a colliding pair. false: the pair is not resolved in this step.
    std::function<bool(PhysicsContact& contact, PhysicsContactPreSolve& solve)> onContactPreSolve;
    // The pair stopped touching (or one shape left the world); only after a begin was delivered.
    std::function<void(PhysicsContact& contact)> onContactSeparate;

    bool checkAvailable() override;
    EventListenerPhysicsContact* clone() override;

protected:
    EventListenerPhysicsContact() = default;
    bool init();

private:
    void onEvent(PhysicsContact& contact);
};

}  // namespace engine
