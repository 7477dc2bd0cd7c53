#pragma once
// Shared by the world tests: a no-render director on a 640 x 960 frame (320 x 480 design, content scale 2,
// as the game runs), the game's search folders plus the stage fixtures, the real sprite sheets, a fresh
// settings store and the silent audio player per test. Two ways in: a bare world in a physics scene at
// the origin (unit tests), or a whole game scene for a fixture stage driven frame by frame with touches
// through the view's queue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Layer/GameLayer.h"
#include "Game/Layer/WorldConstructor.h"
#include "Game/Scene/GameScene.h"
#include "Game/World/BallSprite.h"
#include "Game/World/GameWorld.h"
#include "Game/World/PlayerSprite.h"
#include "GameDefinitions.h"
#include "Utils/SoundManager.h"
#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TMXTiledMap.h"
#include "game/support/StageDriver.h"
#include "support/DirectorTest.h"
#include "support/TempDir.h"

namespace world_test {

constexpr float kFrame = 1.0f / 60;

class WorldTest : public wexolo_test::DirectorTest, protected wexolo_test::StageDriver {
protected:
    void SetUp() override {
        _view = engine::NoRenderView::create("world", 640, 960);
        _view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(_view);
        director()->setContentScaleFactor(2);
        std::vector<std::string> paths(kResourceSearchFolders.begin(), kResourceSearchFolders.end());
        paths.push_back(std::string(WEXOLO_FIXTURES_DIR) + "/stages");
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        engine::UserDefault::setFilePath(_storeDir.file("store.sqlite"));
        engine::AudioEngine::setSilent(true);
        for (const char* sheet : kStartupSpriteSheets)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    void TearDown() override {
        DirectorTest::TearDown();
        SoundManager::destroyInstance();
        engine::AudioEngine::end();
        engine::UserDefault::setFilePath("");
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    // Size of a sheet frame in points.
    static engine::Size frameSize(const std::string& name) {
        const engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        return frame ? frame->getOriginalSize() : engine::Size();
    }

    // --- a bare world: a running physics scene without gravity, the world at its origin, unscaled ---
    // Builds the world from tests/fixtures/stages/maps/<map>.tmx; null when the map cannot be read.
    GameWorld* buildWorld(const std::string& map, int stage = 1, float scale = 1) {
        engine::Scene* scene = engine::Scene::createWithPhysics();
        scene->getPhysicsWorld()->setGravity(engine::Vec2::ZERO);
        director()->runWithScene(scene);
        runFrames(1);
        engine::TMXTiledMap* tmx =
            engine::TMXTiledMap::create(std::string(WEXOLO_FIXTURES_DIR) + "/stages/maps/" + map + ".tmx");
        if (!tmx)
            return nullptr;
        GameWorld* world = GameWorld::create(engine::Size(320, 380));
        world->setScale(scale);
        scene->addChild(world);
        _constructor.constructWorld(world, tmx, stage);
        return world;
    }
    // Steps the bare world's physics once, as a scene frame does.
    static void stepPhysics(GameWorld* world, float dt = kFrame) { world->getScene()->update(dt); }
    // The world's children with `tag`, in child order.
    static std::vector<engine::Node*> childrenWithTag(const engine::Node* parent, int tag) {
        std::vector<engine::Node*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (child->getTag() == tag)
                found.push_back(child);
        }
        return found;
    }

    // --- a whole game scene: runStage(n) plays fixture stage n (tests/fixtures/stages/data/stage_NN.tmx) ---
    static GameWorld* worldOf(GameScene* scene) { return scene->getGameLayer()->getGameWorld(); }
    // Window point of a touch whose guide bomb has its body centre on `worldPoint` (touch + lift).
    engine::Vec2 touchForBombAt(GameWorld* world, const engine::Vec2& worldPoint) const {
        const engine::Size bomb = frameSize("main_bomb_1.png");
        const engine::Vec2 touchInWorld = worldPoint - engine::Vec2(0, 2 * bomb.width * 0.7419355f);
        return world->convertToWorldSpace(touchInWorld);
    }
    // Sets a bomb with its body centre on `worldPoint` by a tap.
    void setBombAt(GameWorld* world, const engine::Vec2& worldPoint) {
        tap(touchForBombAt(world, worldPoint));
    }

    WorldConstructor _constructor;
    wexolo_test::TempDir _storeDir;
};

}  // namespace world_test
