#pragma once
// Shared pieces of the utility tests: a no-render director (640 x 960 frame, 320 x 480 design) torn
// down after each test, a fresh settings store per test, the game's search folders, and a way to run
// code in a forked child (fresh process-wide caches, a second process on the same store).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "GameDefinitions.h"
#include "engine/app/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "support/TempDir.h"

namespace utils_test {

class DirectorTest : public testing::Test {
protected:
    void SetUp() override {
        _view = engine::NoRenderView::create("utils", 640, 960);
        _view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(_view);
        engine::FileUtils::getInstance()->setSearchPaths(
            std::vector<std::string>(kResourceSearchFolders.begin(), kResourceSearchFolders.end()));
        engine::UserDefault::setFilePath(_storeDir.file("store.sqlite"));
    }
    void TearDown() override {
        director()->end();
        engine::UserDefault::setFilePath("");
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    engine::Scene* runEmptyScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i)
            director()->mainLoop();
    }
    // A touch straight into the dispatcher, in window units; phase 0 began, 1 moved, 2 ended.
    static void touch(int phase, float x, float y) {
        director()->getEventDispatcher()->dispatchTouch(phase, 1, engine::Vec2(x, y));
    }
    static void tap(float x, float y) {
        touch(0, x, y);
        touch(2, x, y);
    }
    // Adds the frames of tests/fixtures/utils/utils_sheet.plist (main_effect_1..8.png 8 x 8,
    // button.png and button_pressed.png 16 x 8, gauge_back.png and gauge_bar.png 40 x 8) to the
    // sprite-frame cache, which the director empties when it ends.
    static void loadFixtureSheet() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(WEXOLO_FIXTURES_DIR
                                                                         "/utils/utils_sheet.plist");
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    engine::NoRenderView* _view = nullptr;
    wexolo_test::TempDir _storeDir;
};

// Runs `body` in a forked child that ends with _exit (no destructors, no flushing on the way out);
// true when the child returned true. The parent's settings store must be closed before.
inline bool runInChild(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body() ? 0 : 1);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace utils_test
