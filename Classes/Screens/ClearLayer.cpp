#include "Screens/ClearLayer.h"

#include "engine/scene/Scene.h"

using namespace engine;

Scene* ClearLayer::sceneWithResult(GameMode mode, int64_t score, bool isClear) {
    ClearLayer* layer = createWithResult(mode, score, isClear);
    if (!layer) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(layer, kTagInScene, kTagInScene);
    return scene;
}

ClearLayer* ClearLayer::createWithResult(GameMode mode, int64_t score, bool isClear) {
    auto* layer = new ClearLayer();
    if (layer->initWithResult(mode, score, isClear)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ClearLayer::initWithResult(GameMode mode, int64_t score, bool isClear) {
    if (!Node::init()) return false;
    _gameMode = mode;
    _scorePoint = score;
    _isClear = isClear;
    return true;
}

ClearLayer::~ClearLayer() = default;

void ClearLayer::initPortraitLayout() {}
std::string ClearLayer::shareText(int64_t, bool) {
    return std::string();
}
void ClearLayer::onEnter() {
    Node::onEnter();
}
void ClearLayer::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
}
void ClearLayer::onExit() {
    Node::onExit();
}
void ClearLayer::titleTouched(Ref*) {}
void ClearLayer::retryTouched(Ref*) {}
void ClearLayer::nextTouched(Ref*) {}
void ClearLayer::selectTouched(Ref*) {}
void ClearLayer::twitterTouched(Ref*) {}
void ClearLayer::playTouched() {}
void ClearLayer::particleEnding() {}
void ClearLayer::callReviewPopup(float) {}
void ClearLayer::showInterstitialAd() {}
std::string ClearLayer::resultFrameName() const {
    return std::string();
}
