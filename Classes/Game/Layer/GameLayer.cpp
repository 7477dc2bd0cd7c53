/*
 * Builds the field of one stage and turns touches into actions on its world. init() runs in a
 * fixed order: input layer, map, world sized from the map, scale, construction, then the
 * playability check, and a failure at any of these tests makes create() return null. Afterwards
 * the input layer calls the touch methods here, which drive the world's guide and bomb.
 * gameStart() and gameEnd() switch the per-frame update that advances the world.
 */
#include "Game/Layer/GameLayer.h"

#include <cstdio>

#include "Game/Layer/InputLayer.h"
#include "Game/Layer/StagePlayability.h"
#include "Game/Layer/WorldConstructor.h"
#include "Game/World/GameWorld.h"
#include "Utils/GameViewHelper.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/TMXTiledMap.h"

using namespace engine;

GameLayer* GameLayer::create(Attempt* attempt, PlayEvents* events) {
    auto* layer = new GameLayer();
    // Both pointers must be set before init(), which hands them to the input layer and the world
    // it creates.
    layer->_attempt = attempt;
    layer->_events = events;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool GameLayer::init() {
    if (!Node::init())
        return false;
    Director* director = Director::getInstance();
    setContentSize(director->getWinSize());

    InputLayer* input = InputLayer::create(_attempt, _events);
    if (!input)
        return false;
    addChild(input, kTagInputLayer, kTagInputLayer);
    input->setTouchEnabled(true);
    input->setTouchDelegate(this);

    const int stage = PrivateUserDefault::getCurrentStage();
    char mapFile[32];
    // Stage 7 gives "data/stage_07.tmx"; the two-digit padding has to match the file names.
    std::snprintf(mapFile, sizeof mapFile, "data/stage_%02d.tmx", stage);
    TMXTiledMap* map = TMXTiledMap::create(mapFile);
    if (!map)
        return false;

    // Maps are authored in pixels of the double-resolution pictures; the world is in window units.
    const float factor = director->getContentScaleFactor();
    // Tile size times tile count gives pixels, and the factor turns them into points: 20 tiles of
    // 32 pixels at factor 2 make 320.
    const Size worldSize(map->getTileSize().width * map->getMapSize().width / factor,
                         map->getTileSize().height * map->getMapSize().height / factor);
    ENGINE_LOG("scalefactor:%f", static_cast<double>(factor));
    GameWorld* world = GameWorld::create(worldSize, _attempt, _events);
    if (!world)
        return false;
    addChild(world, kTagGameWorld, kTagGameWorld);

    const Rect visible = VisibleRect::getVisibleRect();
    // Banner height comes off twice, for top and bottom. With 480 visible, banners of 50 and a
    // world 400 high, the scale is 380 ÷ 400 = 0.95 before the screen factor. A result of 1 or
    // more leaves the world unscaled, so a small field is never enlarged.
    float scale = (visible.size.height - 2 * GameViewHelper::getAdHeight()) / worldSize.height;
    scale *= GameViewHelper::squarerScreenScale();
    if (scale < 1.0f)
        world->setScale(scale);
    ENGINE_LOG("visiblerect.height:%f", static_cast<double>(visible.size.height));
    ENGINE_LOG("contentsize.height:%f", static_cast<double>(getContentSize().height));

    WorldConstructor constructor;
    constructor.constructWorld(world, map, stage);
    std::string unplayable;
    // Must follow constructWorld, because the check looks for the balls, goal sensor and areas
    // among what the world then holds.
    if (!StagePlayability::check(world, unplayable)) {
        ENGINE_LOG_ERROR("stage: %s cannot be played: %s", mapFile, unplayable.c_str());
        return false;
    }
    // Set last, so it stays null throughout init(). The touch methods and update() use it without
    // a test and rely on init() having succeeded.
    _gameWorld = world;
    return true;
}

InputLayer* GameLayer::getInputLayer() const {
    return dynamic_cast<InputLayer*>(getChildByTag(kTagInputLayer));
}

void GameLayer::changeTouchStatus(InputLayer::TouchStatus status) {
    ENGINE_LOG("%s status:%d", __func__, static_cast<int>(status));
}

void GameLayer::changeTouchMoved(const Vec2& delta) {
    ENGINE_LOG("%s position:%f, %f", __func__, static_cast<double>(delta.x), static_cast<double>(delta.y));
}

void GameLayer::touchBegan(const Vec2& position) {
    ENGINE_LOG("%s %f, %f", __func__, static_cast<double>(position.x), static_cast<double>(position.y));
    // The lift is set before showGuide so that the guide appears with the setting of this touch,
    // not that of the one before.
    if (const InputLayer* input = getInputLayer())
        _gameWorld->setGuideLifted(input->isPointerFinger());
    _gameWorld->showGuide(position);
    _moveDistance = 0;
    _posTouchBegan = position;
    _posTouchPre = position;
}

void GameLayer::touchMoved(const Vec2& position) {
    ENGINE_LOG("%s %f, %f", __func__, static_cast<double>(position.x), static_cast<double>(position.y));
    // The world gets the step since the previous event, so _posTouchPre may change only after both
    // uses. Moving from (100, 100) to (103, 104) passes (3, 4) and adds 5 to the path length.
    _gameWorld->processPlayerMove(position - _posTouchPre);
    _moveDistance += _posTouchPre.distance(position);
    _posTouchPre = position;
}

void GameLayer::touchEnded(const Vec2& position) {
    ENGINE_LOG("%s %f, %f", __func__, static_cast<double>(position.x), static_cast<double>(position.y));
    _gameWorld->placeBomb();
    _moveDistance = 0;
    _posTouchPre = Vec2::ZERO;
}

void GameLayer::gameStart() {
    // From here the engine calls update() each frame, which passes the frame time on to the world.
    scheduleUpdate();
}

void GameLayer::gameEnd() {
    unscheduleUpdate();
}

void GameLayer::update(float dt) {
    _gameWorld->update(dt);
}
