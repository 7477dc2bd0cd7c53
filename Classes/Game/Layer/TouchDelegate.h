#pragma once
// The receiver of the input layer's touches: every operation does nothing unless a receiver overrides it.
// Positions are window units, origin lower-left.

#include "Game/Layer/InputLayer.h"
#include "engine/base/Vec2.h"

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    // On every status update, changed or not.
    virtual void setTouchStatus(InputLayer::TouchStatus status) { (void)status; }
    // When the status differs from the stored one.
    virtual void changeTouchStatus(InputLayer::TouchStatus status) { (void)status; }
    // On every move during play: the movement since the previous move event.
    virtual void changeTouchMoved(const engine::Vec2& delta) { (void)delta; }
    // A touch begins, moves, ends during play.
    virtual void touchBegan(const engine::Vec2& position) { (void)position; }
    virtual void touchMoved(const engine::Vec2& position) { (void)position; }
    virtual void touchEnded(const engine::Vec2& position) { (void)position; }
};
