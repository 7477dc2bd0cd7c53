/*
 * Runs two scenes side by side while one replaces the other. onEnter brings the incoming scene to
 * life beside the outgoing one, update turns elapsed time into progress for updateProgress, and
 * finish retires the outgoing scene and hands the incoming one to the director. The _finished flag
 * decides who is responsible for the two scenes: until it is set, onExit and cleanup here pass on
 * to them.
 */
#include "engine/app/TransitionScene.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// The sum of 1/60-s frames must reach a duration that is a whole number of frames.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* transition = new TransitionScene();
    return autoreleaseOrDestroy(transition, transition->initWithDuration(duration, scene));
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!ENGINE_VERIFY(scene != nullptr, "a transition needs an incoming scene") || !Scene::init())
        return false;
    _duration = std::max(0.0f, duration);
    safeAssign(_inScene, scene);
    scheduleUpdate();
    return true;
}

TransitionScene::~TransitionScene() {
    safeRelease(_outScene);
    safeRelease(_inScene);
}

void TransitionScene::setOutScene(Scene* scene) {
    safeAssign(_outScene, scene);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (_outScene)
        _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    updateProgress(0);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (_finished)
        return;
    // Replaced or torn down half way: both scenes leave with it.
    if (_outScene && _outScene->isRunning())
        _outScene->onExit();
    // The outgoing scene had its onExitTransitionDidStart in onEnter; the incoming one has not, so
    // it gets both calls here.
    if (_inScene->isRunning()) {
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_finished)
        return;
    if (_outScene)
        _outScene->cleanup();
    _inScene->cleanup();
}

void TransitionScene::update(float dt) {
    if (_finished)
        return;
    _elapsed += dt;
    // A duration of 0 is done at once, which also keeps the division below from dividing by zero.
    const bool done = _elapsed >= _duration - kTimeTolerance;
    const float progress = done ? 1.0f : static_cast<float>(_elapsed / _duration);
    updateProgress(progress);
    if (done)
        finish();
}

void TransitionScene::updateProgress(float progress) {
    (void)progress;
    setShowIncoming(true);
}

void TransitionScene::finish() {
    // Set before the hand-over, so that this scene's own onExit and cleanup leave the incoming
    // scene alone.
    _finished = true;
    unscheduleUpdate();
    if (_outScene) {
        if (_outScene->isRunning())
            _outScene->onExit();
        _outScene->cleanup();
    }
    _inScene->onEnterTransitionDidFinish();
    Director* director = Director::getInstance();
    // A scene that has meanwhile taken this one's place is not displaced.
    if (director->getRunningScene() == this)
        director->replaceScene(_inScene);
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform,
                            uint32_t parentFlags) {
    // Without an outgoing scene, the time before the swap draws only this scene's children.
    Scene* shown = _showIncoming ? _inScene : _outScene;
    if (shown)
        shown->visit(renderer, parentTransform, parentFlags);
    Scene::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
