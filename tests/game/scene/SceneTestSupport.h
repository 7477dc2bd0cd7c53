#pragma once
// Shared by the game scene tests: a no-render director on a phone-sized frame (320-unit fixed-width
// window, content scale 2, as the game runs), the game's search folders, the real sprite sheets, a
// fresh settings store, the silent audio player, a clock the test fixes, every attempted host call
// recorded through the JNI trace hook, and stage maps for any stage number, copied from the stage
// fixtures. Touches go through the view's queue and the real dispatcher.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/Layer/GameLayer.h"
#include "Game/Layer/InputLayer.h"
#include "Game/Scene/GameScene.h"
#include "Game/World/BallSprite.h"
#include "Game/World/GameWorld.h"
#include "GameDefinitions.h"
#include "Utils/GameClock.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"
#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "game/support/GameSessionTest.h"
#include "game/support/StageDriver.h"

namespace scene_test {

constexpr float kFrame = 1.0f / 60;

using wexolo_test::kTallScreen;
using wexolo_test::Screen;
inline const Screen kWideScreen{"768x1024", 768, 1024, true};

class SceneTest : public wexolo_test::GameSessionTest, protected wexolo_test::StageDriver {
protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        openScreen(kTallScreen);
    }

    // A fresh no-render view of `screen` with the start-up sheets loaded; whatever ran before ends.
    void openScreen(const Screen& screen) {
        director()->end();
        _view = engine::NoRenderView::create("scene", float(screen.frameWidth), float(screen.frameHeight));
        _view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(_view);
        director()->setContentScaleFactor(2);
        for (const char* sheet : kStartupSpriteSheets)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    static engine::Size winSize() { return director()->getWinSize(); }

    // Stage `stage` is the fixture stage `fixture` (tests/fixtures/stages/data/stage_NN.tmx).
    void provideStage(int stage, int fixture = 93) {
        char from[64];
        char to[64];
        std::snprintf(from, sizeof from, "/stages/data/stage_%02d.tmx", fixture);
        std::snprintf(to, sizeof to, "data/stage_%02d.tmx", stage);
        std::filesystem::create_directories(_stageDir.file("data"));
        std::filesystem::copy_file(std::string(WEXOLO_FIXTURES_DIR) + from, _stageDir.file(to),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Window point at the centre of `node`'s box.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    }
    static engine::Node* pauseButton(const GameScene* scene) {
        return scene->getPauseMenu()->getChildren().at(0);
    }
    static engine::Node* retryButton(const GameScene* scene) {
        return scene->getPauseMenu()->getChildren().at(1);
    }

    // The recorded host calls whose method is `method`, in order.
    std::vector<std::string> hostCallsOf(const std::string& method) const {
        std::vector<std::string> found;
        const std::string prefix = "host: " + method + "(";
        for (const std::string& line : _hostCalls) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                found.push_back(line);
        }
        return found;
    }
    // The effect has been started (it may have ended since).
    static bool effectPlayed(const char* name) {
        return SoundManager::getInstance()->getPlayingEffects().count(name) > 0;
    }
    // The effect's last start is still sounding.
    static bool effectSounding(const char* name) {
        const auto& playing = SoundManager::getInstance()->getPlayingEffects();
        const auto found = playing.find(name);
        return found != playing.end() && engine::AudioEngine::getInstance()->isEffectPlaying(found->second);
    }
};

}  // namespace scene_test
