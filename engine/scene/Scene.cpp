#include "engine/scene/Scene.h"

#include "engine/scene/internal/NodePhysicsHooks.h"
#include "engine/scene/internal/SceneContext.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    return autoreleaseOrDestroy(scene, scene->init());
}

Scene::~Scene() {
    // Children go first, so that their bodies leave the world while it still exists.
    removeAllChildrenWithCleanup(false);
    if (_physicsWorld)
        nodePhysicsHooks().destroyWorld(_physicsWorld);
}

bool Scene::init() {
    return initScene();
}

bool Scene::initScene() {
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(SceneContext::get().getWinSize());
    return true;
}

void Scene::update(float dt) {
    if (_physicsWorld)
        nodePhysicsHooks().stepWorld(_physicsWorld, dt);
}

}  // namespace engine
