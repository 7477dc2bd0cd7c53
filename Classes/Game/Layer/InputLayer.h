#pragma once
// The full-window layer through which the finger reaches the game. Before play the first lifted touch
// starts it (PlayEvents::startTapped); during play each touch's begin, move and end goes to the touch
// delegate with a coarse status (which half of the window) and the movement between move events.
// Touches after the end of play are claimed and ignored.

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class Attempt;
class PlayEvents;
class TouchDelegate;

class InputLayer : public engine::Layer {
public:
    enum class TouchStatus : int {
        None = 1,   // no finger down
        Left = 2,   // x <= half the window width
        Right = 4,  // x > half the window width
    };

    // A layer for `attempt`, telling `events` when play is to start; both owned by the caller and
    // outliving the layer. Without them no touch starts or reaches play.
    static InputLayer* create(Attempt* attempt = nullptr, PlayEvents* events = nullptr);
    // One touch at a time, handling enabled; no delegate yet.
    bool init() override;

    // Not owned: the game layer owns this layer.
    virtual TouchDelegate* getTouchDelegate() const { return _touchDelegate; }
    virtual void setTouchDelegate(TouchDelegate* delegate) { _touchDelegate = delegate; }
    TouchStatus getTouchStatus() const { return _touchStatus; }

    // Switched off, the layer receives no touches at all (pause panel, result); on by default.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;

    // Started by the first tap, the attempt in play and not over.
    bool isInGame() const;
    // Status from the position (None when not touching), reported to the delegate.
    void setTouchStatus(const engine::Vec2& position, bool touching);
    // Reports the movement since the last move event; (0, 0) for the very first one.
    void setTouchMoved(const engine::Vec2& position);
    // Whether the touch in play hides what it touches: a finger does, and the guide bomb stands above
    // it to be seen; a mouse pointer does not, and the bomb goes where it points. Set before the
    // delegate hears of a touch's begin.
    bool isPointerFinger() const { return _pointerFinger; }

protected:
    InputLayer() = default;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

private:
    bool _started = false;  // set by the first touch lifted before play; never cleared
    bool _pointerFinger = true;
    TouchStatus _touchStatus = TouchStatus::None;
    engine::Vec2 _lastMovePosition;  // kept from one touch to the next
    TouchDelegate* _touchDelegate = nullptr;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;  // held by the dispatcher
    Attempt* _attempt = nullptr;
    PlayEvents* _events = nullptr;
};
