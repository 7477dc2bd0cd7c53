#include "Game/World/BallExplosionSprite.h"

bool BallExplosionSprite::init() {
    return initWithSpriteFrameName("main_ball_mark.png");
}
