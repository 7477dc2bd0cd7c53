#pragma once
// The playing field inside the game scene: loads the current stage's map "data/stage_%02d.tmx", creates
// the game world at the map's size, scales it to fit between the banners and has the world constructor
// fill it. Its input layer's touches become the player's actions (a touch sets a bomb where its guide
// stands, a drag pans the view or moves the guide); once play starts it runs the world's frame step.

#include "Game/Layer/TouchDelegate.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

class Attempt;
class GameWorld;
class InputLayer;
class PlayEvents;

class GameLayer : public engine::Node, public TouchDelegate {
public:
    static constexpr int kTagGameWorld = 3;
    static constexpr int kTagInputLayer = 5;

    // The field of `attempt`, its input layer and world telling `events`; both owned by the caller and
    // outliving the layer. Null when the stage map cannot be read (the reader logs it).
    static GameLayer* create(Attempt* attempt = nullptr, PlayEvents* events = nullptr);
    bool init() override;

    // --- the current touch ---
    virtual const engine::Vec2& getPosTouchBegan() const { return _posTouchBegan; }
    virtual void setPosTouchBegan(const engine::Vec2& position) { _posTouchBegan = position; }
    // (0, 0) between touches.
    virtual const engine::Vec2& getPosTouchPre() const { return _posTouchPre; }
    virtual void setPosTouchPre(const engine::Vec2& position) { _posTouchPre = position; }
    // Length of the finger's path during the current touch.
    virtual float getMoveDistance() const { return _moveDistance; }
    virtual void setMoveDistance(float distance) { _moveDistance = distance; }
    // --- touches from the input layer (window units), during play only ---
    void changeTouchStatus(InputLayer::TouchStatus status) override;
    void changeTouchMoved(const engine::Vec2& delta) override;
    // Shows the guide bomb.
    void touchBegan(const engine::Vec2& position) override;
    // Pans the view or moves the guide.
    void touchMoved(const engine::Vec2& position) override;
    // Sets the bomb from the guide; the end position itself is not used.
    void touchEnded(const engine::Vec2& position) override;

    virtual GameWorld* getGameWorld() const { return _gameWorld; }
    InputLayer* getInputLayer() const;

    // --- play ---
    // The world's frame step runs every frame from now on.
    void gameStart();
    // Stops the world's frame step.
    void gameEnd();
    void update(float dt) override;

protected:
    GameLayer() = default;

private:
    engine::Vec2 _posTouchBegan;
    engine::Vec2 _posTouchPre;
    float _moveDistance = 0;
    GameWorld* _gameWorld = nullptr;  // also a child, which keeps it alive
    Attempt* _attempt = nullptr;
    PlayEvents* _events = nullptr;
};
