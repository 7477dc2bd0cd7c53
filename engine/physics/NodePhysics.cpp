// Node's physics entry point and the tree hooks live with the physics module, so that the scene
// module does not depend on it.

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodePhysicsHooks.h"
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

void installHooks() {
    NodePhysicsHooks& hooks = nodePhysicsHooks();
    hooks.onEnter = &onNodeEnter;
    hooks.onExit = &onNodeExit;
    hooks.onDestroy = &onNodeDestroy;
}

}  // namespace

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
