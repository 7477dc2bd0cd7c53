// The scene graph's physics: Node::setPhysicsBody, the scene made with a world, and the hooks through
// which the tree keeps bodies in that world. They are declared in Node.h and Scene.h and live here, on
// the physics layer, so that the scene layer below does not depend on physics.

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/internal/NodePhysicsHooks.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

PhysicsWorld* worldOf(const Node* node) {
    Scene* scene = node->getScene();
    return scene ? scene->getPhysicsWorld() : nullptr;
}

void onNodeEnter(Node* node) {
    if (PhysicsWorld* world = worldOf(node))
        world->addBody(node->getPhysicsBody());
}

void onNodeExit(Node* node) {
    node->getPhysicsBody()->removeFromWorld();
}

void onNodeDestroy(Node* node) {
    node->setPhysicsBody(nullptr);
}

void stepWorld(PhysicsWorld* world, float dt) {
    world->update(dt);
}

void destroyWorld(PhysicsWorld* world) {
    delete world;
}

void installHooks() {
    NodePhysicsHooks& hooks = nodePhysicsHooks();
    hooks.onEnter = &onNodeEnter;
    hooks.onExit = &onNodeExit;
    hooks.onDestroy = &onNodeDestroy;
    hooks.stepWorld = &stepWorld;
    hooks.destroyWorld = &destroyWorld;
}

}  // namespace

Scene* Scene::createWithPhysics() {
    auto* scene = new Scene();
    return autoreleaseOrDestroy(scene, scene->initWithPhysics());
}

bool Scene::initWithPhysics() {
    if (!initScene())
        return false;
    installHooks();
    _physicsWorld = new PhysicsWorld(this);
    scheduleUpdate();
    return true;
}

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == _physicsBody)
        return;
    installHooks();
    // Keeps the body alive while it leaves another node.
    if (body)
        body->retain();
    if (_physicsBody) {
        // Unlinked first: separate events of the removal must not reach a node being destroyed.
        _physicsBody->_node = nullptr;
        _physicsBody->removeFromWorld();
        _physicsBody->release();
        _physicsBody = nullptr;
    }
    if (!body)
        return;
    if (body->_node)
        body->_node->setPhysicsBody(nullptr);
    _physicsBody = body;
    body->_node = this;
    body->_synced = false;
    if (_running) {
        if (PhysicsWorld* world = worldOf(this))
            world->addBody(body);
    }
}

}  // namespace engine
