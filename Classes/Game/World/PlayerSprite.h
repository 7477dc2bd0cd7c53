#pragma once
// The invisible target the world's camera follows; dragging the view moves it.

#include "engine/scene/Sprite.h"

class PlayerSprite : public engine::Sprite {
public:
    // Shows "main_ball.png" (the world makes it fully transparent).
    static PlayerSprite* create();

protected:
    PlayerSprite() = default;
};
