#pragma once
// The invisible target the world's camera follows; dragging the view moves it.

#include "engine/scene/Sprite.h"

class PlayerSprite : public engine::Sprite {
public:
    // Shows "main_ball.png" (the world makes it fully transparent).
    ENGINE_CREATE_FUNC(PlayerSprite)
    bool init() override;

protected:
    PlayerSprite() = default;
};
