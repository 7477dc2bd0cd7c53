#include "Game/World/PlayerSprite.h"

PlayerSprite* PlayerSprite::create() {
    auto* player = new PlayerSprite();
    if (player->initWithSpriteFrameName("main_ball.png")) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}
