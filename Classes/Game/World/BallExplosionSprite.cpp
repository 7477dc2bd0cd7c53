#include "Game/World/BallExplosionSprite.h"

#include <string>

bool BallExplosionSprite::init() {
    // Named once: a rolling ball lays a mark every few frames.
    static const std::string kFrame = "main_ball_mark.png";
    return initWithSpriteFrameName(kFrame);
}
