#pragma once
// Lets the tree keep bodies in their scene's physics world without the scene module depending on physics:
// the physics module fills these in when a body is first attached to a node.

namespace engine {

class Node;

struct NodePhysicsHooks {
    void (*onEnter)(Node* node) = nullptr;    // the node (with a body) entered a running scene
    void (*onExit)(Node* node) = nullptr;     // the node (with a body) left it
    void (*onDestroy)(Node* node) = nullptr;  // the node is being destroyed: detach and release its body
};

inline NodePhysicsHooks& nodePhysicsHooks() {
    static NodePhysicsHooks hooks;
    return hooks;
}

}  // namespace engine
