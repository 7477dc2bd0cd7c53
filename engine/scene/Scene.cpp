#include "engine/scene/Scene.h"

#include "engine/app/Director.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    return autoreleaseOrDestroy(scene, scene->init());
}

Scene* Scene::createWithPhysics() {
    auto* scene = new Scene();
    return autoreleaseOrDestroy(scene, scene->initWithPhysics());
}

Scene::~Scene() {
    // Children go first, so that their bodies leave the world while it still exists.
    removeAllChildrenWithCleanup(false);
    delete _physicsWorld;
}

bool Scene::init() {
    return initScene();
}

bool Scene::initScene() {
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics() {
    if (!initScene())
        return false;
    _physicsWorld = new PhysicsWorld(this);
    scheduleUpdate();
    return true;
}

void Scene::update(float dt) {
    if (_physicsWorld)
        _physicsWorld->update(dt);
}

}  // namespace engine
