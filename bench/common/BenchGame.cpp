/*
 * Launches the game inside a benchmark process, drives it frame by frame and measures it.
 * launchGame() comes first, since the stage, frame and world functions work on the director and
 * the view it sets up. Frames advance only through runFrames(), so a tap that has been queued
 * needs a frame after it. Recursive walks over the scene tree find the running world and count
 * physics bodies, while the memory figures are read from Linux's /proc.
 */
#include "BenchGame.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "Door/GameDoor.h"
#include "Game/World/GameWorld.h"
#include "GameApplication.h"
#include "Utils/RandomHelper.h"
#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/GLView.h"
#include "engine/core/NoRenderView.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/OffscreenView.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"

using engine::Director;
using engine::GLView;

namespace bench {

namespace {

GameApplication& application() {
    // Lives to the end of the process, as the game's application object does.
    static GameApplication* app = new GameApplication();
    return *app;
}

// Depth first, a node before its children, and the first world met is returned. The node must not
// be null.
GameWorld* findWorld(engine::Node* node) {
    if (auto* world = dynamic_cast<GameWorld*>(node))
        return world;
    for (engine::Node* child : node->getChildren()) {
        if (GameWorld* world = findWorld(child))
            return world;
    }
    return nullptr;
}

// Returns 0 when the field is not found or the file does not open.
size_t statusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        // Words are split at white space, so the colon belongs to the name: callers pass "VmRSS:",
        // not "VmRSS".
        if (key == name) {
            size_t kilobytes = 0;
            status >> kilobytes;
            // The kernel prints these sizes in units of 1024 bytes: 2048 becomes 2097152.
            return kilobytes * 1024;
        }
        // Drops the rest of the line, so that the next word read is a field name and not a value.
        status.ignore(4096, '\n');
    }
    return 0;
}

}  // namespace

std::string repositoryPath(const std::string& relative) {
    return std::string(WEXOLO_SOURCE_DIR) + "/" + relative;
}

bool launchGame(ViewKind kind, const std::string& storeFolder) {
    engine::FileUtils::getInstance()->setResourceRoot(repositoryPath("Resources"));
    std::string folder = storeFolder;
    if (folder.empty()) {
        // mkdtemp() writes the folder's real name over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char made[] = "/tmp/wexolo-bench-XXXXXX";
        if (!mkdtemp(made)) {
            std::perror("bench: no settings folder");
            return false;
        }
        folder = made;
    }
    // The store's path and the silence are set before the launch, so the game's own set-up already
    // runs with them.
    engine::UserDefault::setFilePath(folder + "/settings.db");
    engine::AudioEngine::setSilent(true);
    GLView* view = nullptr;
    if (kind == ViewKind::Offscreen) {
        view = engine::OffscreenView::create("wexolo-bench", kFrameWidth, kFrameHeight);
    } else {
        view = engine::NoRenderView::create("wexolo-bench", kFrameWidth, kFrameHeight);
    }
    if (!view) {
        std::fprintf(stderr, "bench: no view\n");
        return false;
    }
    Director::getInstance()->setOpenGLView(view);
    if (!application().deliverLaunch()) {
        std::fprintf(stderr, "bench: the game did not launch\n");
        return false;
    }
    runFrames(1);
    return true;
}

void endGame() {
    Director::getInstance()->end();
}

void runFrames(int n) {
    Director* director = Director::getInstance();
    for (int i = 0; i < n; ++i)
        director->mainLoop();
}

void queueTap(const engine::Vec2& window) {
    GameDoor::touch(GLView::TouchPhase::Began, window);
    GameDoor::touch(GLView::TouchPhase::Ended, window);
}

bool startStage(int stage) {
    engine::AudioEngine::getInstance()->stopAllEffects();
    // The blast's shake draws from fgRangeRand: the same draw in every run.
    fgRangeSeed(1);
    if (!GameDoor::startStage(stage, false))
        return false;
    // This frame lets the new scene run before the tap; the one after the tap delivers it, and
    // only then does the outcome tell whether play began.
    runFrames(1);
    const engine::Size window = Director::getInstance()->getWinSize();
    queueTap(engine::Vec2(window.width * 0.5f, window.height * 0.5f));
    runFrames(1);
    return GameDoor::outcome() == GameDoor::Outcome::InPlay;
}

GameWorld* runningWorld() {
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? findWorld(scene) : nullptr;
}

BodyCount countBodies(const engine::Node* node) {
    BodyCount count;
    // The starting node's own body counts too, not only those below it.
    if (const engine::PhysicsBody* body = node->getPhysicsBody()) {
        ++count.bodies;
        count.shapes += body->getShapes().size();
    }
    for (const engine::Node* child : node->getChildren()) {
        const BodyCount below = countBodies(child);
        count.bodies += below.bodies;
        count.shapes += below.shapes;
    }
    return count;
}

int heaviestStage(BodyCount* count) {
    int heaviest = 0;
    BodyCount most;
    for (int stage = 1; stage <= kStageCount; ++stage) {
        // Goes to GameDoor directly, without the tap, so bodies are counted before play begins. A
        // stage that does not start is left out.
        if (!GameDoor::startStage(stage, false))
            continue;
        runFrames(1);
        const BodyCount here = countBodies(Director::getInstance()->getRunningScene());
        // The first stage that starts is taken even if it has no bodies. After that the comparison
        // is strict, so a tie keeps the lower stage: 40 bodies with 60 shapes does not replace an
        // equal earlier stage, but 40 with 61 does.
        if (heaviest == 0 || here > most) {
            heaviest = stage;
            most = here;
        }
    }
    if (count)
        *count = most;
    // 0 when no stage started. The heaviest stage is not started again here, so a caller that
    // wants to measure it must start it.
    return heaviest;
}

size_t residentBytes() {
    return statusField("VmRSS:");
}

size_t peakResidentBytes() {
    return statusField("VmHWM:");
}

}  // namespace bench
