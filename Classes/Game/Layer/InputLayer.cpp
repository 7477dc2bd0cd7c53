/*
 * Claims touches through one listener and sorts them by the state of play. Until the first lift, a
 * touch only serves to start the game; while isInGame() holds, begin, move and end go to the
 * delegate, followed by the derived status and, for moves, the delta. Once the attempt is no
 * longer in play, touches are still claimed but go nowhere. The delegate may be null, so each call
 * to it is guarded.
 */
#include "Game/Layer/InputLayer.h"

#include "Game/Layer/TouchDelegate.h"
#include "Game/World/Attempt.h"
#include "Game/World/PlayEvents.h"
#include "engine/app/Director.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/scene/EventDispatcher.h"

using namespace engine;

InputLayer* InputLayer::create(Attempt* attempt, PlayEvents* events) {
    auto* layer = new InputLayer();
    layer->_attempt = attempt;
    layer->_events = events;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool InputLayer::init() {
    if (!Layer::init())
        return false;
    _touchListener = EventListenerTouchOneByOne::create();
    if (!_touchListener)
        return false;
    // A claimed touch is kept from the listeners behind this layer.
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    // Scene-graph priority ties the listener's turn to this node's place in the drawing order, so
    // nodes drawn above it get the touch first.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener,
                                                                                          this);
    return true;
}

void InputLayer::setTouchEnabled(bool enabled) {
    _touchListener->setEnabled(enabled);
}

bool InputLayer::isTouchEnabled() const {
    return _touchListener->isEnabled();
}

bool InputLayer::isInGame() const {
    return _started && _attempt && _attempt->isInPlay();
}

bool InputLayer::onTouchBegan(Touch* touch, Event*) {
    if (isInGame()) {
        const Vec2& p = touch->getLocation();
        _pointerFinger = touch->getPointer() == Touch::Pointer::Finger;
        if (_touchDelegate)
            _touchDelegate->touchBegan(p);
        setTouchStatus(p, true);
    }
    // Claimed even outside play: a touch refused here would get no end event, and onTouchEnded
    // needs that event to start the game.
    return true;
}

void InputLayer::onTouchMoved(Touch* touch, Event*) {
    if (!isInGame())
        return;
    const Vec2& p = touch->getLocation();
    if (_touchDelegate)
        _touchDelegate->touchMoved(p);
    setTouchStatus(p, true);
    setTouchMoved(p);
}

void InputLayer::onTouchEnded(Touch* touch, Event*) {
    if (!isInGame()) {
        // The flag is set before the call, so startTapped is sent at most once. The return below
        // keeps the starting tap from the delegate, so it sets no bomb.
        if (!_started && _events) {
            _started = true;
            _events->startTapped();
        }
        return;
    }
    const Vec2& p = touch->getLocation();
    if (_touchDelegate)
        _touchDelegate->touchEnded(p);
    setTouchStatus(p, false);
}

void InputLayer::setTouchStatus(const Vec2& position, bool touching) {
    TouchStatus status = TouchStatus::None;
    if (touching) {
        // In a window 480 wide the border is 240: x = 240 is still Left, 241 is Right.
        const float half = Director::getInstance()->getWinSize().width * 0.5f;
        status = position.x <= half ? TouchStatus::Left : TouchStatus::Right;
    }
    if (_touchDelegate)
        _touchDelegate->setTouchStatus(status);
    if (status == _touchStatus)
        return;
    // Stored before the delegate is told, so getTouchStatus() already gives the new value inside
    // changeTouchStatus.
    _touchStatus = status;
    if (_touchDelegate)
        _touchDelegate->changeTouchStatus(status);
}

void InputLayer::setTouchMoved(const Vec2& position) {
    Vec2 delta;
    // A zero position stands for "no move yet". Because the position outlives a touch, the first
    // move of a later touch is measured from the last move of the one before: from (200, 100) to
    // (50, 100) reports (-150, 0).
    if (_lastMovePosition.length() != 0)
        delta = position - _lastMovePosition;
    _lastMovePosition = position;
    if (_touchDelegate)
        _touchDelegate->changeTouchMoved(delta);
}
