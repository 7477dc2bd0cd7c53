#pragma once
// The whole game from its launch, played through touches on the screens as a player does: stage maps
// from the fixtures under the real stage file names, the screens and buttons found by their tags, and
// the host calls taken in the order they were made.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Layer/GameLayer.h"
#include "Game/Scene/GameScene.h"
#include "Game/World/BallSprite.h"
#include "Game/World/GameWorld.h"
#include "Screens/ClearLayer.h"
#include "Screens/PauseLayer.h"
#include "Screens/StageSelectLayer.h"
#include "Screens/TitleLayer.h"
#include "Utils/PrivateUserDefault.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/AppTestSupport.h"

namespace road_test {

using engine::Vec2;

// The fixture stage every road stage is made of: one ball straight below the goal. A bomb just below
// the ball blows it into the goal; one far below leaves it where it is.
constexpr const char* kFixtureStage = "stages/data/stage_91.tmx";
const Vec2 kClearingBomb(160, 120);
const Vec2 kHarmlessBomb(160, 60);

class RoadTest : public wexolo_test::AppTest {
protected:
    // The stages the roads visit, under their real file names.
    void SetUp() override {
        AppTest::SetUp();
        std::ifstream in(std::string(WEXOLO_FIXTURES_DIR) + "/" + kFixtureStage);
        std::stringstream map;
        map << in.rdbuf();
        ASSERT_FALSE(map.str().empty());
        ASSERT_TRUE(engine::FileUtils::createDirectories(_maps.file("data")));
        for (int stage : {1, 2, 10, 11}) {
            char name[32];
            std::snprintf(name, sizeof name, "data/stage_%02d.tmx", stage);
            std::ofstream(_maps.file(name)) << map.str();
        }
    }

    // Launches on a 720 x 1280 phone with `unlocked` stages open; the stage maps resolve from then on.
    void launchGame(int unlocked = 1) {
        if (unlocked > 1)
            PrivateUserDefault::setUnlockedStage(unlocked);
        ASSERT_TRUE(launch(720, 1280));
        std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
        paths.push_back(_maps.path());
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        runFrames(1);
    }

    // The host calls made since the last take, in order.
    std::vector<std::string> takeHostCalls() {
        std::vector<std::string> calls = _host.calls();
        _host.clear();
        return calls;
    }

    // --- screens ---
    template <typename T>
    static T* only() {
        std::vector<T*> found = findAll<T>(runningScene());
        return found.size() == 1 ? found[0] : nullptr;
    }
    // Runs until a screen holding a `T` other than `previous` (one still alive: a new object may take a
    // freed one's address) is shown with no transition over it; null after `limit` frames.
    template <typename T>
    static T* runUntilShown(const T* previous = nullptr, int limit = 240) {
        auto shown = [previous]() -> T* {
            T* found = director()->isTransitionRunning() ? nullptr : only<T>();
            return found != previous ? found : nullptr;
        };
        runUntil([&shown] { return shown() != nullptr; }, limit);
        return shown();
    }
    static engine::MenuItem* item(engine::Node* parent, int menuTag, int itemTag) {
        engine::Node* menu = parent ? parent->getChildByTag(menuTag) : nullptr;
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(itemTag)) : nullptr;
    }
    // The HUD's pause and retry buttons, left to right.
    static engine::MenuItem* hudButton(GameScene* game, size_t index) {
        engine::Menu* menu = game ? game->getPauseMenu() : nullptr;
        if (!menu || menu->getChildren().size() != 2)
            return nullptr;
        std::vector<engine::Node*> buttons = menu->getChildren();
        if (buttons[0]->getPositionX() > buttons[1]->getPositionX())
            std::swap(buttons[0], buttons[1]);
        return dynamic_cast<engine::MenuItem*>(buttons[index]);
    }
    static engine::MenuItem* pauseButton(GameScene* game) { return hudButton(game, 0); }
    static engine::MenuItem* retryButton(GameScene* game) { return hudButton(game, 1); }

    // --- roads ---
    // From the title's start button to stage select.
    StageSelectLayer* toStageSelect() {
        auto* title = only<TitleLayer>();
        engine::MenuItem* start = item(title, TitleLayer::kTagMainMenu, TitleLayer::kTagStart);
        if (!start)
            return nullptr;
        tap(start);
        return runUntilShown<StageSelectLayer>();
    }
    // Touches stage `stage`'s button on the first page of stage select.
    void touchStage(int stage) {
        auto* select = only<StageSelectLayer>();
        engine::Node* button =
            select ? select->getMenuItem(StageSelectLayer::kTagFirstStageButton + stage - 1) : nullptr;
        ASSERT_NE(button, nullptr);
        tap(button);
    }
    // The game scene shown next, after its first frame.
    GameScene* runUntilGame(const GameScene* previous = nullptr) {
        GameScene* game = runUntilShown<GameScene>(previous);
        runFrames(1);
        return game;
    }
    // A lifted touch on the field.
    void startPlay() { tap(Vec2(160, 300)); }
    // Sets a bomb whose body centre lies on `worldPoint` of the stage: the guide bomb stands above the
    // finger, so the touch is below the spot.
    void setBombAt(GameScene* game, const Vec2& worldPoint) {
        GameWorld* world = game->getGameLayer()->getGameWorld();
        const engine::SpriteFrame* bomb =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_bomb_1.png");
        ASSERT_NE(bomb, nullptr);
        const float lift = 2 * bomb->getOriginalSize().width * 0.7419355f;
        tap(world->convertToWorldSpace(worldPoint - Vec2(0, lift)));
    }
    // Plays the attempt out with one bomb and waits for the clear screen.
    ClearLayer* playOut(GameScene* game, const Vec2& bomb) {
        startPlay();
        setBombAt(game, bomb);
        runUntil([game] { return game->getIsGameOver(); }, 1200);
        return runUntilShown<ClearLayer>(nullptr, 300);
    }

    wexolo_test::TempDir _maps;
};

}  // namespace road_test
