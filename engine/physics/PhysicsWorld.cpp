#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

namespace engine {

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene), _space(cpSpaceNew()) {}

PhysicsWorld::~PhysicsWorld() { cpSpaceFree(_space); }

void PhysicsWorld::update(float dt) { cpSpaceStep(_space, dt); }

}  // namespace engine
