#pragma once
// The root of a displayed tree: window-sized, placed at the origin, optionally with a physics world.

#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    // With a physics world; this and initWithPhysics() are defined on the physics layer, in
    // engine/physics/NodePhysics.cpp.
    static Scene* createWithPhysics();
    ~Scene() override;

    bool init() override;
    // The scene's own set-up plus a physics world of this scene and a per-frame update that steps it.
    virtual bool initWithPhysics();
    // Null unless made with physics; owned by the scene.
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    // Steps the physics world by dt.
    void update(float dt) override;

protected:
    Scene() { _isScene = true; }

    PhysicsWorld* _physicsWorld = nullptr;

private:
    // Non-virtual, so that a subclass's init() may call initWithPhysics().
    bool initScene();
};

}  // namespace engine
