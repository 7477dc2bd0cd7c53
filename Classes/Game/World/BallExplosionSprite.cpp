#include "Game/World/BallExplosionSprite.h"

// Sprite's frame initialisation calls init() itself, so the frame is chosen here, not in an init override.
BallExplosionSprite* BallExplosionSprite::create() {
    auto* sprite = new BallExplosionSprite();
    if (sprite->initWithSpriteFrameName("main_ball_mark.png")) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}
