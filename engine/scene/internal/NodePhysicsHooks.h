#pragma once
// Lets the tree keep bodies in their scene's physics world without the scene layer depending on
// physics: the physics layer fills these in when a body is first attached to a node or a scene is made
// with a world (engine/physics/NodePhysics.cpp), so they are set whenever there is a body or a world.

namespace engine {

class Node;
class PhysicsWorld;

struct NodePhysicsHooks {
    void (*onEnter)(Node* node) = nullptr;    // the node (with a body) entered a running scene
    void (*onExit)(Node* node) = nullptr;     // the node (with a body) left it
    void (*onDestroy)(Node* node) = nullptr;  // the node is being destroyed: detach and release its body
    void (*stepWorld)(PhysicsWorld* world, float dt) = nullptr;  // a physics scene's frame
    void (*destroyWorld)(PhysicsWorld* world) = nullptr;         // its scene is being destroyed
};

inline NodePhysicsHooks& nodePhysicsHooks() {
    static NodePhysicsHooks hooks;
    return hooks;
}

}  // namespace engine
