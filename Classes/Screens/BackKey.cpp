/*
 * Turns a back key press into the activation of one menu item in the director's running scene. The
 * scene's tree is searched for the help, then the pause panel, then the stage itself, then stage
 * select, and the first one found decides the answer. Navigator::back walks the same order with
 * the same tests, so a change to one needs the same change in the other for them to agree.
 */
#include "Screens/BackKey.h"

#include "Game/Scene/GameScene.h"
#include "Screens/HelpLayer.h"
#include "Screens/PauseLayer.h"
#include "Screens/StageSelectLayer.h"
#include "engine/app/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// The first match in depth-first order, starting with the node itself, which must not be null.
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
    Node* child = firstItem ? (menu->getChildren().empty() ? nullptr : menu->getChildren().front())
                            : menu->getChildByTag(itemTag);
    auto* item = dynamic_cast<MenuItem*>(child);
    if (!item || !item->isEnabled())
        return false;
    // The item's callback runs inside this call, so the screen change it asks for has been
    // requested by the time press returns true.
    item->activate();
    return true;
}

}  // namespace

bool BackKey::press() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene || director->isTransitionRunning())
        return false;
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
