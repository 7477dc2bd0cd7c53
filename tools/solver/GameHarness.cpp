#include "GameHarness.h"

#include <cstdio>
#include <cstdlib>

#include "Game/Layer/GameLayer.h"
#include "Game/Layer/WorldConstructor.h"
#include "Game/World/BallSprite.h"
#include "Game/World/GameWorld.h"
#include "Game/Scene/GameScene.h"
#include "GameApplication.h"
#include "GameDefinitions.h"
#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeBox.h"
#include "engine/platform/UserDefault.h"

using engine::Director;
using engine::GLView;
using engine::Vec2;

namespace solver {

namespace {

GameApplication& application() {
    // Lives to the end of the process, as the application object of the game does.
    static GameApplication* app = new GameApplication();
    return *app;
}

unsigned attemptSeed = 1;

// Whether the world rectangle `r` lies wholly inside the window once the world node has placed it.
bool inWindow(const engine::Node* world, const engine::Rect& r, const engine::Size& window) {
    const Vec2 low = world->convertToWorldSpace(Vec2(r.getMinX(), r.getMinY()));
    const Vec2 high = world->convertToWorldSpace(Vec2(r.getMaxX(), r.getMaxY()));
    return low.x >= 0 && low.y >= 0 && high.x <= window.width && high.y <= window.height;
}

bool decided(const GameScene* scene, const GameLayer* layer) {
    // The clear flag is final once set: the end it schedules reports a clear.
    return scene->getIsGameOver() || layer->getIsGameClear();
}

}  // namespace

bool GameHarness::launch(const std::string& resourcesDir, const std::string& storeFile) {
    engine::FileUtils::getInstance()->setResourceRoot(resourcesDir);
    useStore(storeFile);
    engine::AudioEngine::setSilent(true);
    Director* director = Director::getInstance();
    director->setOpenGLView(engine::NoRenderView::create("wexolo-solve", kFrameWidth, kFrameHeight));
    if (!application().deliverLaunch()) {
        std::fprintf(stderr, "wexolo-solve: the game did not launch from %s\n", resourcesDir.c_str());
        return false;
    }
    runFrames(1);
    return true;
}

void GameHarness::useStore(const std::string& storeFile) {
    engine::UserDefault::setFilePath(storeFile);
}

void GameHarness::setSeed(unsigned seed) {
    attemptSeed = seed;
}

engine::Size GameHarness::windowSize() {
    return Director::getInstance()->getWinSize();
}

void GameHarness::queueTouch(GLView::TouchPhase phase, const Vec2& window) {
    GLView* view = Director::getInstance()->getOpenGLView();
    const Vec2 frame = view->convertWindowPointToFrame(window);
    view->queueTouch(phase, 1, frame.x, frame.y);
}

void GameHarness::runFrames(int n) {
    Director* director = Director::getInstance();
    for (int i = 0; i < n; ++i)
        director->mainLoop();
}

int GameHarness::countOutOfView(GameScene* scene) {
    const GameWorld* world = scene->getGameLayer()->getGameWorld();
    const engine::Size window = windowSize();
    int hidden = 0;
    for (const BallSprite* ball : world->getBalls())
        hidden += inWindow(world, ball->getBoundingBox(), window) ? 0 : 1;
    for (const engine::Node* child : world->getChildren()) {
        if (child->getTag() != WorldConstructor::kTagGoalSensor || !child->getPhysicsBody())
            continue;
        for (const engine::PhysicsShape* shape : child->getPhysicsBody()->getShapes()) {
            if (shape->getType() != engine::PhysicsShape::Type::Box)
                continue;
            const engine::Size size = static_cast<const engine::PhysicsShapeBox*>(shape)->getSize();
            const Vec2 centre = child->getPosition() + shape->getOffset();
            const engine::Rect goal(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
            hidden += inWindow(world, goal, window) ? 0 : 1;
        }
    }
    return hidden;
}

GameScene* GameHarness::startStage(int stage) {
    // The silent player keeps effects playing for ever; the last attempt's must not fill its voices.
    engine::AudioEngine::getInstance()->stopAllEffects();
    // The blast's shake draws from the C library's generator: every attempt starts from the same draw,
    // so that a tap always has the same outcome.
    std::srand(attemptSeed);
    GameScene* scene = GameScene::sceneWithGameMode(GameMode::Normal, stage, true);
    if (!scene)
        return nullptr;
    Director::getInstance()->runWithScene(scene);
    // The scene comes in and shows tap-to-start on its first frame.
    runFrames(1);
    const engine::Size window = windowSize();
    const Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    queueTouch(GLView::TouchPhase::Began, centre);
    queueTouch(GLView::TouchPhase::Ended, centre);
    runFrames(1);
    return scene->getIsGameStart() ? scene : nullptr;
}

AttemptOutcome GameHarness::attempt(int stage, const Vec2& touch, int frameCap) {
    GameScene* scene = startStage(stage);
    if (!scene)
        return AttemptOutcome::Broken;
    GameLayer* layer = scene->getGameLayer();
    queueTouch(GLView::TouchPhase::Began, touch);
    runFrames(kTapFrames);
    queueTouch(GLView::TouchPhase::Ended, touch);
    runFrames(1);
    if (scene->getBomb() == 0)
        return AttemptOutcome::Illegal;
    for (int frame = 1; frame < frameCap && !decided(scene, layer); ++frame)
        runFrames(1);
    if (!decided(scene, layer))
        return AttemptOutcome::Capped;
    return layer->getIsGameClear() ? AttemptOutcome::Won : AttemptOutcome::Lost;
}

}  // namespace solver
