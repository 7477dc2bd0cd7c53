#include "Screens/TitleLayer.h"

#include "engine/scene/Label.h"

using namespace engine;

TitleLayer* TitleLayer::scene() {
    return create();
}

TitleLayer* TitleLayer::create() {
    auto* title = new TitleLayer();
    if (title->init()) {
        title->autorelease();
        return title;
    }
    delete title;
    return nullptr;
}

TitleLayer::~TitleLayer() = default;

bool TitleLayer::init() {
    return Scene::init();
}

void TitleLayer::onEnter() {
    Scene::onEnter();
}

void TitleLayer::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
}

void TitleLayer::onExit() {
    Scene::onExit();
}

void TitleLayer::initPortraitLayout() {}

Label* TitleLayer::getBestLabel() const {
    return dynamic_cast<Label*>(getChildByTag(kTagBestLabel));
}

void TitleLayer::createBallMark(const Vec2&, float) {}
void TitleLayer::setNewBadge() {}
void TitleLayer::setTitleMenusEnabled(bool) {}
void TitleLayer::gameStart() {}
void TitleLayer::gameStart(GameMode) {}
void TitleLayer::startTouched(Ref*) {}
void TitleLayer::rankingTouched(Ref*) {}
void TitleLayer::moreAppsTouched(Ref*) {}
void TitleLayer::quibraMoreAppsTouched(Ref*) {}
void TitleLayer::soundTouched(Ref*) {}
void TitleLayer::helpTouched(Ref*) {}
void TitleLayer::twitterTouched(Ref*) {}
void TitleLayer::afterCaptured(bool, const std::string&) {}
std::string TitleLayer::shareText() {
    return std::string();
}
void TitleLayer::flyBall() {}
