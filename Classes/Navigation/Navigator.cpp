/*
 * Builds the requested screen first and only then hands it to the engine's director, through a
 * fade or directly, so a failed build never disturbs the running screen. The calls about a stage
 * keep nothing between them: each takes the director's running scene afresh and tries it as a
 * GameScene, and another kind of scene counts as no stage. The back key searches the running
 * scene's tree in a fixed order and activates the menu item it finds, so that item's own callback
 * does the work.
 */
#include "Navigation/Navigator.h"

#include "Game/Layer/GameLayer.h"
#include "Game/Scene/GameScene.h"
#include "Screens/ClearLayer.h"
#include "Screens/HelpLayer.h"
#include "Screens/PauseLayer.h"
#include "Screens/StageSelectLayer.h"
#include "Screens/TitleLayer.h"
#include "engine/app/Director.h"
#include "engine/app/TransitionFade.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

using engine::Director;
using engine::Menu;
using engine::MenuItem;
using engine::Node;
using engine::Scene;

namespace {

// Takes the result of a screen's factory as it is, null included, so the callers need no check of
// their own; `what` serves only the log line.
bool fadeTo(Scene* next, float fade, const char* what) {
    if (!next) {
        ENGINE_LOG_ERROR("navigator: %s could not be built; the running screen stays", what);
        return false;
    }
    Director::getInstance()->replaceScene(engine::TransitionFade::create(fade, next));
    return true;
}

// Depth first: the node itself, then each child's whole subtree in child order, and the first
// match wins. The node must not be null, since its children are read without a check.
template <class T>
T* findNode(Node* node) {
    if (auto* found = dynamic_cast<T*>(node))
        return found;
    for (Node* child : node->getChildren()) {
        if (T* found = findNode<T>(child))
            return found;
    }
    return nullptr;
}

// A visible, enabled menu's item, pressed; a menu already fading out (a help closing) is left alone.
bool activate(Node* owner, int menuTag, int itemTag, bool firstItem = false) {
    auto* menu = owner ? dynamic_cast<Menu*>(owner->getChildByTag(menuTag)) : nullptr;
    if (!menu || !menu->isEnabled() || !menu->isVisible() || menu->getNumberOfRunningActions() > 0)
        return false;
    // With firstItem the tag is ignored. The empty test matters because front() on an empty list
    // is undefined; a null child simply fails the cast below.
    Node* child = firstItem ? (menu->getChildren().empty() ? nullptr : menu->getChildren().front())
                            : menu->getChildByTag(itemTag);
    auto* item = dynamic_cast<MenuItem*>(child);
    if (!item || !item->isEnabled())
        return false;
    item->activate();
    return true;
}

GameScene* runningGameScene() {
    return dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene());
}

}  // namespace

bool Navigator::toTitle(float fade) {
    return fadeTo(TitleLayer::scene(), fade, "the title");
}

bool Navigator::toStageSelect(float fade) {
    return fadeTo(StageSelectLayer::scene(), fade, "stage select");
}

bool Navigator::toStage(GameMode mode, int stage, bool withHelp, float fade) {
    return fadeTo(GameScene::sceneWithGameMode(mode, stage, withHelp), fade, "the stage");
}

bool Navigator::toResult(GameMode mode, int64_t score, bool cleared, float fade) {
    return fadeTo(ClearLayer::sceneWithResult(mode, score, cleared), fade, "the result");
}

// TitleLayer is itself a scene, so it goes to the director without a wrapper.
bool Navigator::runTitle() {
    TitleLayer* title = TitleLayer::scene();
    if (!title)
        return false;
    Director::getInstance()->runWithScene(title);
    return true;
}

bool Navigator::runStage(GameMode mode, int stage, bool withHelp) {
    // A stage that cannot be built has said why (its map's reader logs it).
    GameScene* scene = GameScene::sceneWithGameMode(mode, stage, withHelp);
    if (!scene)
        return false;
    Director::getInstance()->runWithScene(scene);
    return true;
}

// Both pointers are borrowed from the running scene and must not be kept past it. The world can be
// null while the attempt is set, when the scene has no game layer.
Navigator::RunningStage Navigator::runningStage() {
    RunningStage running;
    GameScene* scene = runningGameScene();
    if (!scene)
        return running;
    running.attempt = &scene->getAttempt();
    if (const GameLayer* layer = scene->getGameLayer())
        running.world = layer->getGameWorld();
    return running;
}

// Whether the attempt is already over is not tested here; that is left to gameEnd.
void Navigator::finishStage(bool cleared) {
    if (GameScene* scene = runningGameScene())
        scene->gameEnd(cleared);
}

bool Navigator::isStageInPlay() {
    const GameScene* scene = runningGameScene();
    return scene && scene->getAttempt().isInPlay();
}

bool Navigator::pauseStageInPlay() {
    GameScene* scene = runningGameScene();
    if (!scene || !scene->getAttempt().isInPlay())
        return false;
    scene->pauseGame(false);
    return true;
}

bool Navigator::back() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene || director->isTransitionRunning())
        return false;
    // The order follows what lies on top: help before the pause panel, and the panel before the
    // stage. Each match returns at once, so a help that is still closing gives false instead of
    // letting the key reach the panel or stage beneath it.
    if (HelpLayer* help = findNode<HelpLayer>(scene))
        return activate(help, HelpLayer::kTagCloseMenu, 0, true);
    if (PauseLayer* panel = findNode<PauseLayer>(scene))
        return activate(panel, PauseLayer::kTagButtonMenu, PauseLayer::kTagBackToGameButton);
    if (auto* game = dynamic_cast<GameScene*>(scene))
        return activate(game, GameScene::kTagPauseMenu, 0, true);
    if (StageSelectLayer* select = findNode<StageSelectLayer>(scene))
        return activate(select, StageSelectLayer::kTagMenu, StageSelectLayer::kTagTitleButton);
    return false;
}
