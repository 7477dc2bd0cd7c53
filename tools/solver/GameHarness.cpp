#include "GameHarness.h"

#include <cstdio>
#include <utility>

#include "Door/GameDoor.h"
#include "GameApplication.h"
#include "Utils/RandomHelper.h"
#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/platform/AudioEngine.h"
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
std::function<void()> frameObserver;

// Whether the window rectangle `r` lies wholly inside the window.
bool inWindow(const engine::Rect& r, const engine::Size& window) {
    return r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= window.width &&
           r.getMaxY() <= window.height;
}

bool decided(GameDoor::Outcome outcome) {
    // A clear is final once reached: the end it schedules reports a clear.
    return outcome == GameDoor::Outcome::Cleared || outcome == GameDoor::Outcome::Failed;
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
    GameDoor::touch(phase, window);
}

void GameHarness::runFrames(int n) {
    Director* director = Director::getInstance();
    for (int i = 0; i < n; ++i) {
        director->mainLoop();
        if (frameObserver)
            frameObserver();
    }
}

void GameHarness::setFrameObserver(std::function<void()> observer) {
    frameObserver = std::move(observer);
}

int GameHarness::countOutOfView() {
    const engine::Size window = windowSize();
    int hidden = 0;
    for (const engine::Rect& ball : GameDoor::ballBounds())
        hidden += inWindow(ball, window) ? 0 : 1;
    for (const engine::Rect& goal : GameDoor::goalAreas())
        hidden += inWindow(goal, window) ? 0 : 1;
    return hidden;
}

bool GameHarness::startStage(int stage) {
    // The silent player keeps effects playing for ever; the last attempt's must not fill its voices.
    engine::AudioEngine::getInstance()->stopAllEffects();
    // The blast's shake draws from fgRangeRand: every attempt starts from the same draw, so that a tap
    // always has the same outcome.
    fgRangeSeed(attemptSeed);
    if (!GameDoor::startStage(stage, true))
        return false;
    // The scene comes in and shows tap-to-start on its first frame.
    runFrames(1);
    const engine::Size window = windowSize();
    const Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    queueTouch(GLView::TouchPhase::Began, centre);
    queueTouch(GLView::TouchPhase::Ended, centre);
    runFrames(1);
    const GameDoor::Outcome outcome = GameDoor::outcome();
    return outcome != GameDoor::Outcome::NoStage && outcome != GameDoor::Outcome::Waiting;
}

AttemptOutcome GameHarness::attempt(int stage, const Vec2& touch, int frameCap) {
    if (!startStage(stage))
        return AttemptOutcome::Broken;
    queueTouch(GLView::TouchPhase::Began, touch);
    runFrames(kTapFrames);
    queueTouch(GLView::TouchPhase::Ended, touch);
    runFrames(1);
    if (GameDoor::bombsSet() == 0)
        return AttemptOutcome::Illegal;
    for (int frame = 1; frame < frameCap && !decided(GameDoor::outcome()); ++frame)
        runFrames(1);
    const GameDoor::Outcome outcome = GameDoor::outcome();
    if (!decided(outcome))
        return AttemptOutcome::Capped;
    return outcome == GameDoor::Outcome::Cleared ? AttemptOutcome::Won : AttemptOutcome::Lost;
}

}  // namespace solver
