#pragma once
// Shared by the title, help and clear screen tests: a no-render (or offscreen) director on a phone-sized
// frame with the game's 320-unit fixed-width window and content scale 2, the game's search folders,
// the real sprite sheets, a fresh settings store, the silent audio player, a clock the test fixes,
// stage maps copied from a fixture for the stages a test starts, and every attempted host call
// recorded through the JNI trace hook.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameDefinitions.h"
#include "Utils/GameClock.h"
#include "Utils/SoundManager.h"
#include "engine/app/Director.h"
#include "engine/app/TransitionScene.h"
#include "engine/core/FileUtils.h"
#include "engine/core/GLView.h"
#include "engine/core/NoRenderView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "game/support/GameSessionTest.h"
#include "support/GraphicsDriver.h"

namespace menu_screen_test {

constexpr float kDesignWidth = 320;
// Long enough for a 0.8-second fade to end.
constexpr float kFadeWait = 1.0f;

using wexolo_test::kTallScreen;
using wexolo_test::Screen;
inline const Screen kScreens[] = {
    kTallScreen,
    {"450x800", 450, 800, false},
    {"768x1024", 768, 1024, true},
};

class MenuScreenTest : public wexolo_test::GameSessionTest {
protected:
    // A no-render view of `screen` running an empty scene, with the start-up sheets loaded; ends
    // whatever the director ran before, so a table may open one screen per row.
    void openScreen(const Screen& screen) {
        director()->end();
        engine::NoRenderView* view =
            engine::NoRenderView::create("menu", float(screen.frameWidth), float(screen.frameHeight));
        view->setDesignResolutionSize(kDesignWidth, 480);
        director()->setOpenGLView(view);
        startEmptyScene();
    }
    // An offscreen GLES2 view of width x height pixels, 320 units wide; false when there is no context.
    bool openOffscreenScreen(int width, int height) {
        const float windowHeight = std::ceil(height * kDesignWidth / width);
        if (!wexolo_test::openOffscreenView("menu", width, height, kDesignWidth, windowHeight))
            return false;
        startEmptyScene();
        return true;
    }
    engine::Size winSize() const { return director()->getWinSize(); }

    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }
    // Replaces the running scene without a transition and lets the change take effect.
    void show(engine::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        director()->replaceScene(scene);
        runFrames(1);
    }
    // The scene running once every transition has ended.
    engine::Scene* settledScene() {
        runSeconds(kFadeWait);
        return director()->getRunningScene();
    }

    // A finger down and up at a point in window units, delivered by the next frame.
    void tap(const engine::Vec2& window) {
        engine::GLView* view = director()->getOpenGLView();
        const float scale = view->getScaleX();
        const float frameY = (winSize().height - window.y) * scale;
        view->queueTouch(engine::GLView::TouchPhase::Began, 1, window.x * scale, frameY);
        view->queueTouch(engine::GLView::TouchPhase::Ended, 1, window.x * scale, frameY);
        runFrames(1);
    }
    // The middle of a node's box, in window units.
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    void tapOn(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(middleOf(node));
    }

    // Makes "data/stage_NN.tmx" a playable copy of a fixture stage.
    void provideStageMap(int stage) {
        namespace fs = std::filesystem;
        char name[32];
        std::snprintf(name, sizeof name, "data/stage_%02d.tmx", stage);
        fs::create_directories(_stageDir.file("data"));
        fs::copy_file(wexolo_test::fixturePath("stages/data/stage_91.tmx"), _stageDir.file(name),
                      fs::copy_options::overwrite_existing);
    }

    // Host calls attempted so far, as "host: method(args)".
    const std::vector<std::string>& hostCalls() const { return _hostCalls; }
    int hostCallCount(const std::string& call) const {
        int n = 0;
        for (const std::string& line : _hostCalls)
            n += line == call ? 1 : 0;
        return n;
    }
    void clearHostCalls() { _hostCalls.clear(); }

    // The id of the latest play of `name`, 0 when it never played.
    static unsigned int latestPlay(const std::string& name) {
        const auto& plays = SoundManager::getInstance()->getPlayingEffects();
        const auto found = plays.find(name);
        return found == plays.end() ? 0 : found->second;
    }
    // A sheet frame's size in points, zero when the frame is missing.
    static engine::Size frameSize(const std::string& name) {
        const engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        return frame ? frame->getOriginalSize() : engine::Size();
    }
    static int childrenTagged(const engine::Node* parent, int tag) {
        int n = 0;
        for (const engine::Node* child : parent->getChildren())
            n += child->getTag() == tag ? 1 : 0;
        return n;
    }

private:
    void startEmptyScene() {
        director()->setContentScaleFactor(2);
        for (const char* sheet : kStartupSpriteSheets)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        director()->runWithScene(engine::Scene::create());
        runFrames(1);
    }
};

}  // namespace menu_screen_test
