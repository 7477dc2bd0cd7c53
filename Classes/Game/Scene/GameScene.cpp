/*
 * Carries one attempt at a stage from building the scene to leaving it for the result. Building
 * makes the display before the game layer, because it also sets the bomb maximum in the attempt
 * whose address the layer receives. Control then passes from gameTapStart to gameStart, and
 * through attemptEnded and gameEnd to gameClear, which settles the score and navigates away. The
 * attempt's flags are the shared state that gates physics and buttons. Display nodes are looked up
 * by tag at each use, so the code copes with one that could not be created.
 */
#include "Game/Scene/GameScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Game/Layer/GameLayer.h"
#include "Game/Layer/InputLayer.h"
#include "Native/NativeInterface.h"
#include "Navigation/Navigator.h"
#include "Screens/PauseLayer.h"
#include "Utils/BestScores.h"
#include "Utils/GameClock.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// gameStart schedules the timer under this key and gameClear removes it by the same one.
const char* const kPhysicsTimerKey = "GameScene.physics";

// HUD row: the score frame hangs from the top right corner; the labels keep clear of the right edge.
constexpr float kScoreFrameInsetX = 10;
constexpr float kScoreFrameInsetY = 5;
constexpr float kLabelInsetX = 20;
constexpr float kScoreFontSize = 20;
constexpr float kBombIconGap = 5;
// The float literal matters: an integer 9 / 23 would be 0.
constexpr float kBombIconAnchorY = 9.0f / 23;
constexpr float kHudMenuX = 30;
constexpr float kRetryButtonGap = 5;

// Tap-to-start.
constexpr uint8_t kDimAlpha = 128;
constexpr float kBlinkFade = 0.5f;
constexpr float kBlinkHold = 1.0f;

// Cut-in.
constexpr float kCutInOpen = 0.25f;
constexpr float kCutInHold = 1.0f;

constexpr int kRankingLeaderboard = 1;

void playButtonSound() {
    SoundManager::getInstance()->playSound(kButtonSound, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

GameScene* GameScene::sceneWithGameMode(GameMode mode, int stageNo, bool isHelp) {
    return createWithGameMode(mode, stageNo, isHelp);
}

// On success the scene is left to the autorelease pool, so a caller has to run or retain it to
// keep it. A scene that failed to build is deleted here, before any action has been started on it.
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
    // Where there are threads, so that no frame of play (the blast's least of all) waits for a decode.
    std::vector<std::string> sheets(kStageSpriteSheets.begin(), kStageSpriteSheets.end());
    if (isHelp)
        sheets.push_back(kStageHelpSpriteSheet);
    SpriteFrameCache::getInstance()->prefetchSpriteFramesWithFiles(sheets);
    buildHud();
    // A table seen from above: bodies move only by the blasts' impulses.
    getPhysicsWorld()->setGravity(Vec2::ZERO);
    // The layer gets the address of a member and this scene as receiver of the play events. Both
    // stay valid while the layer is a child of the scene.
    GameLayer* layer = GameLayer::create(&_attempt, this);
    if (!layer)
        return false;
    addChild(layer, kTagGameLayer, kTagGameLayer);
    // On the first frame, while the transition that brings the scene in may still be playing.
    runAction(Sequence::create(CallFunc::create([this] { gameTapStart(); })));
    return true;
}

void GameScene::buildHud() {
    const Size win = Director::getInstance()->getWinSize();

    // Without the score frame the row sits at the top edge of the screen. Otherwise it takes the
    // frame's vertical middle, which can be measured although the frame is hidden.
    float rowY = win.height;
    if (Sprite* frame = Sprite::createWithSpriteFrameName("main_frame_score.png")) {
        frame->setAnchorPoint(Vec2(1, 1));
        frame->setPosition(win.width - kScoreFrameInsetX, win.height - kScoreFrameInsetY);
        frame->setVisible(false);
        addChild(frame, kTagScoreFrame, kTagScoreFrame);
        rowY = frame->getBoundingBox().getMidY();
    }

    char text[32];
    std::snprintf(text, sizeof text, "0%s", "");
    if (Label* score = Label::createWithTTF(text, FONT_BASIC, kScoreFontSize)) {
        score->setAnchorPoint(Vec2(1, 0.5f));
        score->setPosition(win.width - kLabelInsetX, rowY);
        score->setVisible(false);
        addChild(score, kTagScoreLabel, kTagScoreLabel);
    }

    // Padded to two digits: stage 7 reads STAGE07.
    std::snprintf(text, sizeof text, "STAGE%02d", _stageNo);
    if (Label* stage = Label::createWithBMFont(FONT_MAIN, text, TextHAlignment::LEFT)) {
        stage->setAnchorPoint(Vec2(0.5f, 0.5f));
        stage->setPosition(win.width * 0.5f, rowY);
        addChild(stage, kTagStageLabel, kTagStageLabel);
    }

    // Has to come before the bomb label, whose text reads the maximum back.
    _attempt.setBombMax(getStageBombCount());
    // If the label cannot be created, the icon is placed from the label's right edge instead of
    // its left one.
    float bombLabelLeft = win.width - kLabelInsetX;
    std::snprintf(text, sizeof text, "%d/%d", _attempt.getBomb(), _attempt.getBombMax());
    if (Label* bombs = Label::createWithBMFont(FONT_MAIN, text)) {
        bombs->setAnchorPoint(Vec2(1, 0.5f));
        bombs->setPosition(win.width - kLabelInsetX, rowY);
        bombs->setVisible(false);
        addChild(bombs, kTagBombLabel, kTagBombLabel);
        bombLabelLeft = bombs->getBoundingBox().getMinX();
    }
    if (Sprite* icon = Sprite::createWithSpriteFrameName("main_icon_bomb.png")) {
        icon->setAnchorPoint(Vec2(1, kBombIconAnchorY));
        icon->setPosition(bombLabelLeft - kBombIconGap, rowY);
        icon->setVisible(false);
        addChild(icon, kTagBombIcon, kTagBombIcon);
    }

    MenuItemSpriteFrame* pause = MenuItemSpriteFrame::create("main_frame_pause.png", "main_frame_pause.png",
                                                             this, &GameScene::pauseTouched);
    MenuItemSpriteFrame* retry = MenuItemSpriteFrame::create(
        "main_frame_restart.png", "main_frame_restart.png", this, &GameScene::retryTouched);
    // The menu needs both buttons. Without it getPauseMenu gives null, which its users test for.
    if (!pause || !retry)
        return;
    pause->setSelectedColor(Color3B::GRAY);
    retry->setSelectedColor(Color3B::GRAY);
    pause->setPosition(Vec2::ZERO);
    // Measured from the pause button at zero: a retry button 40 wide is placed at 45, which leaves
    // a gap of 5 between two centred buttons of equal width.
    retry->setPosition(retry->getContentSize().width + kRetryButtonGap, 0);
    Menu* menu = Menu::create(pause, retry);
    menu->setPosition(kHudMenuX, rowY);
    // Off until gameStart, so neither button reacts while the tap-to-start overlay is up.
    menu->setEnabled(false);
    addChild(menu, kTagPauseMenu, kTagPauseMenu);
}

GameLayer* GameScene::getGameLayer() const {
    // dynamic_cast passes a null on and also gives null for a child of another type, so one test
    // by the caller covers both cases.
    return dynamic_cast<GameLayer*>(getChildByTag(kTagGameLayer));
}

InputLayer* GameScene::getInputLayer() const {
    GameLayer* layer = getGameLayer();
    return layer ? layer->getInputLayer() : nullptr;
}

Label* GameScene::getScoreLabel() const {
    return dynamic_cast<Label*>(getChildByTag(kTagScoreLabel));
}

Label* GameScene::getBombLabel() const {
    return dynamic_cast<Label*>(getChildByTag(kTagBombLabel));
}

Menu* GameScene::getPauseMenu() const {
    return dynamic_cast<Menu*>(getChildByTag(kTagPauseMenu));
}

void GameScene::setTouchesEnabled(bool enabled) {
    if (InputLayer* input = getInputLayer())
        input->setTouchEnabled(enabled);
}

// --- play flow ---

void GameScene::addBomb(int n) {
    // The label is rewritten only if the attempt accepted the bombs.
    if (_attempt.addBomb(n))
        showBombCount();
}

void GameScene::showBombCount() {
    if (Label* label = getBombLabel()) {
        // Two 32-bit numbers of at most 11 characters, the slash and the terminator take 24, so
        // the text fits.
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", _attempt.getBomb(), _attempt.getBombMax());
        label->setString(text);
    }
}

void GameScene::bombCounted() {
    // Refreshes the label without touching the count, unlike addBomb.
    showBombCount();
}

void GameScene::endDecided() {
    if (Menu* menu = getPauseMenu())
        menu->setEnabled(false);
}

void GameScene::attemptEnded() {
    if (GameLayer* layer = getGameLayer())
        layer->gameEnd();
    gameEnd(_attempt.getIsGameClear());
}

void GameScene::gameTapStart() {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    const float scale = GameViewHelper::squarerScreenScale();

    if (LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, kDimAlpha), win.width, win.height))
        addChild(dim, kTagDimLayer, kTagDimLayer);

    Vec2 tapPosition = centre;
    if (Sprite* help = Sprite::createWithSpriteFrameName("help_help.png")) {
        help->setPosition(centre);
        help->setScale(scale);
        help->setVisible(_isHelp);
        addChild(help, kTagHelp, kTagHelp);
        // Read after the scaling, since the bounding box includes it. The tap picture is anchored
        // at its bottom centre and so stands on the help picture's upper edge; without help it
        // starts from the screen's middle.
        if (_isHelp)
            tapPosition = Vec2(centre.x, help->getBoundingBox().getMaxY());
    }

    Sprite* tap = Sprite::createWithSpriteFrameName("main_taptostart.png");
    if (!tap)
        return;
    tap->setAnchorPoint(Vec2(0.5f, 0));
    tap->setPosition(tapPosition);
    tap->setScale(scale);
    addChild(tap, kTagTapToStart, kTagTapToStart);
    // One blink takes 0.5 + 1 + 0.5 + 1 = 3 seconds. It repeats until gameStart removes the node
    // with cleanup.
    tap->runAction(
        RepeatForever::create(Sequence::create(FadeIn::create(kBlinkFade), DelayTime::create(kBlinkHold),
                                               FadeOut::create(kBlinkFade), DelayTime::create(kBlinkHold))));
}

void GameScene::gameStart() {
    for (int tag : {kTagTapToStart, kTagHelp, kTagDimLayer})
        removeChildByTag(tag, true);
    // Goes through the overridden update, so the play test there holds for the timer as well as
    // for the per-frame call.
    schedule([this](float dt) { update(dt); }, kPhysicsTimerInterval, kPhysicsTimerKey);
    if (GameLayer* layer = getGameLayer())
        layer->gameStart();
    if (Menu* menu = getPauseMenu())
        menu->setEnabled(true);
    // Until this flag is set, update returns without advancing the physics.
    _attempt.setIsGameStart(true);
}

void GameScene::gameEnd(bool isClear) {
    if (_attempt.getIsGameOver())
        return;
    // From here update lets nothing move during the delay before the result, and a second gameEnd
    // returns at the top.
    _attempt.setIsGameOver(true);
    _attempt.setIsGameClear(isClear);
    if (Menu* menu = getPauseMenu())
        menu->setEnabled(false);
    SoundManager* sound = SoundManager::getInstance();
    sound->stopBackgroundMusic();
    sound->playSound(isClear ? "SE_Clear.mp3" : "SE_GameOver.mp3", false, 1.0f, 0.0f, 1.0f);
    // gameClear stops all sounds, so calling it directly would cut off the one just started. The
    // action runs on the scene, and titleTouched can cancel it with stopAllActions.
    runAction(Sequence::create(DelayTime::create(kResultDelay), CallFunc::create([this] { gameClear(); })));
}

void GameScene::gameClear() {
    SoundManager::getInstance()->stopAllSound();
    unscheduleUpdate();
    unschedule(kPhysicsTimerKey);
    _attempt.setIsGameOver(true);
    if (Menu* menu = getPauseMenu())
        menu->setEnabled(false);
    setTouchesEnabled(false);

    // Clearing stage 7 with 7 unlocked opens 8; with 9 already unlocked nothing changes. A failed
    // attempt keeps its score, 0 unless setScore was called, and is still reported and offered to
    // the best list.
    if (_attempt.getIsGameClear()) {
        _score = _stageNo;
        // Clearing an older stage never lowers the unlocked one.
        if (PrivateUserDefault::getUnlockedStage() <= _stageNo)
            PrivateUserDefault::setUnlockedStage(_stageNo + 1);
    }
    rankingReportScore(_score, kRankingLeaderboard);
    if (BestScores::insert(_gameMode, _score) > 0)
        UserDefault::getInstance()->flush();
    Navigator::toResult(_gameMode, _score, _attempt.getIsGameClear());
}

void GameScene::pauseGame(bool loading) {
    onSceneEnter(GameSceneCode::Pause);
    // A repeated call adds no second panel but goes through the other steps again.
    if (!getChildByTag(kTagPauseLayer)) {
        if (PauseLayer* panel = PauseLayer::create(this, loading))
            addChild(panel, kTagPauseLayer, kTagPauseLayer);
    }
    if (Menu* menu = getPauseMenu())
        menu->setEnabled(false);
    // This step, the menu, the engine and the music are each undone by restartTouched, so a new
    // step here needs its counterpart there.
    setTouchesEnabled(false);
    Director::getInstance()->pause();
    SoundManager::getInstance()->pauseBackgroundMusic();
}

void GameScene::createNextEffect() {
    Sprite* cutIn = Sprite::createWithSpriteFrameName("main_cutin.png");
    if (!cutIn)
        return;
    const Size win = Director::getInstance()->getWinSize();
    cutIn->setPosition(win.width * 0.5f, win.height * 0.5f);
    cutIn->setOpacity(0);
    // Starts flat and transparent, so the first action opens it vertically while it fades in.
    cutIn->setScaleY(0);
    addChild(cutIn, kTagCutIn, kTagCutIn);
    // The times are 0.25 + 1 + 0.125 + 0.125 = 1.5 seconds. Closing has two halves: first the
    // width shrinks to half, then the height to nothing, after which the sprite removes itself.
    cutIn->runAction(
        Sequence::create(Spawn::create(ScaleTo::create(kCutInOpen, 1.0f), FadeIn::create(kCutInOpen)),
                         DelayTime::create(kCutInHold), ScaleTo::create(kCutInOpen * 0.5f, 0.5f, 1.0f),
                         ScaleTo::create(kCutInOpen * 0.5f, 0.5f, 0.0f), RemoveSelf::create()));
}

// --- buttons ---

void GameScene::pauseTouched(Ref*) {
    playButtonSound();
    pauseGame(false);
}

void GameScene::retryTouched(Ref*) {
    // Both flags are tested because the clear flag can be set before gameEnd sets the over flag.
    if (_attempt.getIsGameOver() || _attempt.getIsGameClear())
        return;
    playButtonSound();
    const int64_t now = GameClock::now();
    // Widened to 64 bits before the addition so the sum cannot overflow an int. The comparison is
    // strict: with the last one at 1000, 1180 shows none and 1181 does.
    if (static_cast<int64_t>(PrivateUserDefault::getShowAdTime()) + kInterstitialInterval < now) {
        showInterstitialAdWithCount(0);
        PrivateUserDefault::setShowAdTime(static_cast<int>(now));
    }
    Navigator::toStage(_gameMode, _stageNo, false);
}

void GameScene::restartTouched() {
    playButtonSound();
    Director::getInstance()->resume();
    SoundManager::getInstance()->resumeBackgroundMusic();
    if (Menu* menu = getPauseMenu())
        menu->setEnabled(true);
    setTouchesEnabled(true);
}

void GameScene::titleTouched() {
    playButtonSound();
    // Also drops a pending gameClear, so no result is recorded after leaving.
    stopAllActions();
    unscheduleUpdate();
    // The keyed physics timer is still scheduled here; with this flag set, its calls to update
    // return at once.
    _attempt.setIsGameOver(true);
    // pauseGame stopped the engine, and it has to run again for the next screen.
    Director::getInstance()->resume();
    Navigator::toTitle();
}

void GameScene::moreAppsTouched() {
    playButtonSound();
    launchWebView("quibra_appinfo");
    reportFlurryWithEvent(AnalyticsEvent::P_QUIBRA_APPS);
}

void GameScene::update(float dt) {
    // Tested for each caller, so bodies stand still before the first tap and after the end.
    if (!_attempt.isInPlay())
        return;
    Scene::update(dt);
}

void GameScene::onEnter() {
    Scene::onEnter();
    onSceneEnter(GameSceneCode::Game);
    // Started on entering rather than while building, so a scene that is built but not shown stays
    // silent.
    SoundManager::getInstance()->playBackgroundMusic("BGM_InGame.mp3", true);
}
