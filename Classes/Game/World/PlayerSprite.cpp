#include "Game/World/PlayerSprite.h"

// Sprite's frame initialisation calls init() itself, so the frame is chosen here, not in an init override.
PlayerSprite* PlayerSprite::create() {
    auto* player = new PlayerSprite();
    if (player->initWithSpriteFrameName("main_ball.png")) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}
