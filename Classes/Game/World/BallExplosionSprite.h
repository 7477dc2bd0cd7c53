#pragma once
// The small mark sprite ("main_ball_mark.png"): a dot of a ball's trail, or, invisible and with a body,
// one particle of a blast, carrying the blast's centre and its bomb's number. A rolling ball lays one
// every few frames and a blast makes dozens, so they come from a pool of their own.

#include "engine/base/PoolAllocated.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"

class BallExplosionSprite : public engine::Sprite, public engine::PoolAllocated<BallExplosionSprite> {
public:
    ENGINE_CREATE_FUNC(BallExplosionSprite)
    bool init() override;

    // For a blast particle: the blast centre (world point).
    virtual const engine::Vec2& getGoalStart() const { return _goalStart; }
    virtual void setGoalStart(const engine::Vec2& centre) { _goalStart = centre; }
    // For a blast particle: the number of its bomb.
    virtual int getIndexExplosion() const { return _indexExplosion; }
    virtual void setIndexExplosion(int index) { _indexExplosion = index; }

protected:
    BallExplosionSprite() = default;

private:
    engine::Vec2 _goalStart;
    int _indexExplosion = 0;
};
