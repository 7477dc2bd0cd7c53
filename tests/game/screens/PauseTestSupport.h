#pragma once
// Shared by the stage select, pause panel and loading screen tests: a no-render director of 320 x 480
// window units on a 320 x 480 frame, or the game's 320-unit-wide window on another frame (content
// scale 2, as the game runs) with the game's search folders, the real sprite
// sheets, a fresh settings store, the silent audio player, stage maps copied from a fixture for the
// stages a test starts, every attempted host call recorded, and touches queued on the view as a finger
// gives them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameDefinitions.h"
#include "Screens/PauseDelegate.h"
#include "Utils/SoundManager.h"
#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/GLView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "game/support/GameSessionTest.h"

namespace screens_test {

constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 480;
constexpr float kFrameSeconds = 1.0f / 60;

// A delegate that writes down which call-backs reached it.
struct RecordingDelegate : PauseDelegate {
    void restartTouched() override { calls.push_back("restart"); }
    void titleTouched() override { calls.push_back("title"); }
    void moreAppsTouched() override { calls.push_back("moreApps"); }
    void playTouched() override { calls.push_back("play"); }
    std::vector<std::string> calls;
};

class ScreenTest : public wexolo_test::GameSessionTest {
protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        openFrame(kWindowWidth, kWindowHeight);
    }
    // A fresh director on a frame of that many pixels showing the game's 320-unit-wide window (320 x 480
    // on a 2:3 frame), running an empty scene, with the start-up sheets loaded.
    void openFrame(int width, int height) {
        director()->end();
        openNoRender("screens", width, height);
        director()->getOpenGLView()->setDesignResolutionSize(320, 480);
        director()->setContentScaleFactor(2);
        for (const char* sheet : kStartupSpriteSheets)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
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

    // Makes "data/stage_NN.tmx" a file that is no stage map.
    void provideBrokenStageMap(int stage) {
        char name[32];
        std::snprintf(name, sizeof name, "data/stage_%02d.tmx", stage);
        std::filesystem::create_directories(_stageDir.file("data"));
        std::FILE* file = std::fopen(_stageDir.file(name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("<map", file);
        std::fclose(file);
    }

    // Replaces the running scene and lets the change take effect.
    void show(engine::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        director()->replaceScene(scene);
        runFrames(1);
    }
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    // A finger down and up at a point in window units, delivered by the next frame.
    void tap(const engine::Vec2& window) {
        engine::GLView* view = director()->getOpenGLView();
        const float scale = view->getScaleX();
        const float frameX = window.x * scale;
        const float frameY = (director()->getWinSize().height - window.y) * scale;
        view->queueTouch(engine::GLView::TouchPhase::Began, 1, frameX, frameY);
        view->queueTouch(engine::GLView::TouchPhase::Ended, 1, frameX, frameY);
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

    static engine::SpriteFrame* cachedFrame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
};

}  // namespace screens_test
