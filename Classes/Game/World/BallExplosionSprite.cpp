#include "Game/World/BallExplosionSprite.h"

BallExplosionSprite* BallExplosionSprite::create() {
    auto* sprite = new BallExplosionSprite();
    if (sprite->initWithSpriteFrameName("main_ball_mark.png")) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}
