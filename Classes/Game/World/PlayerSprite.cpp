/*
 * Takes its picture by sprite-frame name, so the frame must already be loaded.
 */
#include "Game/World/PlayerSprite.h"

bool PlayerSprite::init() {
    return initWithSpriteFrameName("main_ball.png");
}
