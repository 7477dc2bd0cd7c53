/*
 * Adapts the general event listener to physics contacts. The callback given to the base class
 * passes each event to onEvent, which filters by scene and calls the handler for the event code. A
 * false answer clears the contact's _result, and nothing here sets it back to true, so one refusal
 * outlasts the answers of later listeners.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

const std::string EventListenerPhysicsContact::LISTENER_ID = "__physics_contact";

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    auto* listener = new EventListenerPhysicsContact();
    return autoreleaseOrDestroy(listener, listener->init());
}

bool EventListenerPhysicsContact::init() {
    // The cast is unchecked, so an event dispatched under LISTENER_ID has to be a PhysicsContact.
    // The callback captures this object, which is why clone() goes through create() to get its
    // own.
    return EventListener::init(LISTENER_ID,
                               [this](Event* event) { onEvent(*static_cast<PhysicsContact*>(event)); });
}

void EventListenerPhysicsContact::onEvent(PhysicsContact& contact) {
    // While two scenes run (a transition), each listener hears only its own scene's world.
    Node* node = getAssociatedNode();
    // A listener without an associated node is not filtered and hears the contacts of every world.
    if (node && node->getScene() != contact.getWorld()->getScene())
        return;
    switch (contact.getEventCode()) {
        case PhysicsContact::EventCode::Begin:
            if (onContactBegin && !onContactBegin(contact))
                contact._result = false;
            break;
        case PhysicsContact::EventCode::PreSolve:
            if (onContactPreSolve && !onContactPreSolve(contact, *contact._preSolve))
                contact._result = false;
            break;
        case PhysicsContact::EventCode::Separate:
            if (onContactSeparate)
                onContactSeparate(contact);
            break;
    }
}

bool EventListenerPhysicsContact::checkAvailable() {
    return onContactBegin || onContactPreSolve || onContactSeparate;
}

EventListenerPhysicsContact* EventListenerPhysicsContact::clone() {
    EventListenerPhysicsContact* copy = create();
    if (copy) {
        copy->onContactBegin = onContactBegin;
        copy->onContactPreSolve = onContactPreSolve;
        copy->onContactSeparate = onContactSeparate;
    }
    return copy;
}

}  // namespace engine
