/*
 * Blocks touches by registering a claiming, swallowing listener each time the layer enters a scene
 * and removing it on exit, so entering again does not stack a second one.
 */
#include "Utils/ModalLayer.h"

#include "engine/app/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"

using namespace engine;

ModalLayer::~ModalLayer() = default;

bool ModalLayer::init() {
    return Layer::init();
}

void ModalLayer::onEnter() {
    Layer::onEnter();
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    if (!listener)
        return;
    listener->setSwallowTouches(true);
    // Swallowing applies only to a touch the listener claims, so returning true is what keeps it
    // from the nodes beneath.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ModalLayer::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Layer::onExit();
}

void ModalLayer::menuCloseCallBack(Ref*) {
    removeFromParentAndCleanup(true);
}
