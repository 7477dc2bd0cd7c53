#include "Game/Scene/GameScene.h"

#include "Game/Layer/GameLayer.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The timer that gives the physics its second step per frame.
constexpr float kPhysicsTimerInterval = 0.016666668f;
const char* const kPhysicsTimerKey = "GameScene.physics";

}  // namespace

GameScene* GameScene::sceneWithGameMode(GameMode mode, int stageNo, bool isHelp) {
    return createWithGameMode(mode, stageNo, isHelp);
}

GameScene* GameScene::createWithGameMode(GameMode mode, int stageNo, bool isHelp) {
    auto* scene = new GameScene();
    if (scene->initWithGameMode(mode, stageNo, isHelp)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

int GameScene::getStageBombCount() {
    return 1;
}

bool GameScene::initWithGameMode(GameMode mode, int stageNo, bool isHelp) {
    if (!initWithPhysics())
        return false;
    _gameMode = mode;
    _stageNo = stageNo;
    _isHelp = isHelp;
    PrivateUserDefault::setCurrentStage(stageNo);
    _bombMax = getStageBombCount();
    // A table seen from above: bodies move only by the blasts' impulses.
    getPhysicsWorld()->setGravity(Vec2::ZERO);
    GameLayer* layer = GameLayer::create();
    if (!layer)
        return false;
    addChild(layer, kTagGameLayer, kTagGameLayer);
    return true;
}

GameLayer* GameScene::getGameLayer() const {
    return dynamic_cast<GameLayer*>(getChildByTag(kTagGameLayer));
}

InputLayer* GameScene::getInputLayer() const {
    GameLayer* layer = getGameLayer();
    return layer ? layer->getInputLayer() : nullptr;
}

Menu* GameScene::getPauseMenu() const {
    return dynamic_cast<Menu*>(getChildByTag(kTagPauseMenu));
}

void GameScene::addBomb(int n) {
    if (!_isGameStart)
        return;
    _bomb += n;
}

void GameScene::addBound(int) {}

void GameScene::gameStart() {
    schedule([this](float dt) { update(dt); }, kPhysicsTimerInterval, kPhysicsTimerKey);
    if (GameLayer* layer = getGameLayer())
        layer->gameStart();
    if (Menu* menu = getPauseMenu())
        menu->setEnabled(true);
    _isGameStart = true;
}

void GameScene::gameEnd(bool isClear) {
    if (_isGameOver)
        return;
    _isGameOver = true;
    _isGameClear = isClear;
    if (Menu* menu = getPauseMenu())
        menu->setEnabled(false);
    SoundManager* sound = SoundManager::getInstance();
    sound->stopBackgroundMusic();
    sound->playSound(isClear ? "SE_Clear.mp3" : "SE_GameOver.mp3", false, 1.0f, 0.0f, 1.0f);
}

void GameScene::createNextEffect() {
    Sprite* cutIn = Sprite::createWithSpriteFrameName("main_cutin.png");
    if (!cutIn)
        return;
    const Size win = Director::getInstance()->getWinSize();
    cutIn->setPosition(win.width * 0.5f, win.height * 0.5f);
    cutIn->setOpacity(0);
    cutIn->setScaleY(0);
    addChild(cutIn, kTagCutIn, kTagCutIn);
    const float open = 0.25f;
    cutIn->runAction(Sequence::create(Spawn::create(ScaleTo::create(open, 1.0f), FadeIn::create(open)),
                                      DelayTime::create(1.0f), ScaleTo::create(open * 0.5f, 0.5f, 1.0f),
                                      ScaleTo::create(open * 0.5f, 0.5f, 0.0f), RemoveSelf::create()));
}

void GameScene::update(float dt) {
    if (!_isGameStart || _isGameOver)
        return;
    Scene::update(dt);
}

void GameScene::onEnter() {
    Scene::onEnter();
    SoundManager::getInstance()->playBackgroundMusic("BGM_InGame.mp3", true);
}
