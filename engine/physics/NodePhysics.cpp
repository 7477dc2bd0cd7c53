// Node's physics entry point lives with the physics module so the scene module does not depend on it.

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"

namespace engine {

void Node::setPhysicsBody(PhysicsBody* body) { safeAssign(_physicsBody, body); }

}  // namespace engine
