#pragma once
// The physics world of one scene: a Chipmunk space stepped once per scene update.

struct cpSpace;

namespace engine {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Syncs bodies from their nodes, steps by dt * speed, writes dynamic bodies back.
    void update(float dt);

private:
    Scene* _scene = nullptr;  // not retained: the scene owns the world
    cpSpace* _space = nullptr;
};

}  // namespace engine
