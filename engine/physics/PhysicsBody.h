#pragma once
// A rigid body attached to one node.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class PhysicsBody : public Ref {
public:
    Node* getNode() const { return _node; }

private:
    Node* _node = nullptr;  // not retained: the node retains its body
};

}  // namespace engine
