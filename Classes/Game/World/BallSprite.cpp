/*
 * Lays a ball's trail and slows the ball, one frame step at a time. update measures the travel
 * since the step before, has createBallMark drop each mark that is due, then damps the velocity of
 * the ball's body. A restart in createBallMark begins the trail afresh where the ball is now,
 * dropping any distance left over.
 */
#include "Game/World/BallSprite.h"

#include <algorithm>
#include <cmath>

#include "Game/World/BallExplosionSprite.h"
#include "Game/World/GameWorld.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

using namespace engine;

bool BallSprite::init() {
    // Made with the stage, so that a push in play does not grow the list.
    _indexExplosion.reserve(kPushesReserved);
    return initWithSpriteFrameName("main_ball.png");
}

bool BallSprite::isPushedBy(int index) const {
    return std::find(_indexExplosion.begin(), _indexExplosion.end(), index) != _indexExplosion.end();
}

void BallSprite::update(float dt) {
    PhysicsBody* body = getPhysicsBody();
    if (!body)
        return;

    const Vec2& position = getPosition();
    if (position != _posPre) {
        _runDistance += _posPre.distance(position);
        if (_runDistance >= kMarkSpacing) {
            const Vec2 direction = (position - _posPre).getNormalized();
            // With 7 units left over and 18 just travelled, 25 / 10 gives 2 marks and leaves 5
            // units for later steps.
            const int marks = static_cast<int>(_runDistance / kMarkSpacing);
            for (int i = 0; i < marks; ++i) {
                _posPreMark += direction * kMarkSpacing;
                createBallMark(_posPreMark, false);
                _runDistance -= kMarkSpacing;
            }
        }
        _posPre = position;
    }

    float speedFactor = 1.0f;
    const Scene* scene = getScene();
    if (scene && scene->getPhysicsWorld())
        speedFactor = scene->getPhysicsWorld()->getSpeed();
    const Vec2 velocity = body->getVelocity();
    if (velocity.length() >= kRestSpeed) {
        // A step of 0.1 s at speed factor 1 keeps 0.9575 of the velocity.
        body->setVelocity(velocity * (1.0f - dt * kDamping * speedFactor));
    } else {
        // The zero must be exact, since the world tests for rest with isZero.
        body->setVelocity(Vec2::ZERO);
    }
}

void BallSprite::createBallMark(const Vec2& position, bool restart) {
    if (_trailParent && getParent() == _trailParent) {
        if (BallExplosionSprite* mark = BallExplosionSprite::create()) {
            mark->setPosition(position);
            _trailParent->addChild(mark, GameWorld::kTagBallMark, GameWorld::kTagBallMark);
        }
    }
    if (restart) {
        _runDistance = 0;
        _posPre = getPosition();
        _posPreMark = getPosition();
    }
}
