#pragma once
// The ball the player blows into the goal. Its frame step (called by the world, not the scheduler)
// drops a trail mark every 10 units of travel and damps its body's velocity, stopping it dead below
// 1 unit per second so that the world can see everything at rest.

#include <cstddef>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"

class BallSprite : public engine::Sprite {
public:
    static constexpr float kMarkSpacing = 10.0f;  // world units between trail marks
    static constexpr float kDamping = 0.425f;     // fraction of the speed lost per second
    static constexpr float kRestSpeed = 1.0f;     // scene units per second
    // Bomb numbers the list of pushes holds without growing: an attempt has one bomb.
    static constexpr size_t kPushesReserved = 4;

    // Shows "main_ball.png"; no body (the world constructor gives it one).
    ENGINE_CREATE_FUNC(BallSprite)
    bool init() override;
    // Trail and damping; nothing for a ball without a body (scored or lost).
    void update(float dt) override;

    // Touched by a bomb, a blast or a moving ball: only such a ball bounces audibly and can score.
    virtual bool getIsStartPhysics() const { return _isStartPhysics; }
    virtual void setIsStartPhysics(bool started) { _isStartPhysics = started; }
    virtual bool getIsGoal() const { return _isGoal; }
    virtual void setIsGoal(bool goal) { _isGoal = goal; }
    // World units travelled since the last trail mark.
    virtual float getRunDistance() const { return _runDistance; }
    virtual void setRunDistance(float distance) { _runDistance = distance; }
    // Position at the previous frame step.
    virtual const engine::Vec2& getposPre() const { return _posPre; }
    virtual void setposPre(const engine::Vec2& position) { _posPre = position; }
    // Where the last trail mark was dropped.
    virtual const engine::Vec2& getposPreMark() const { return _posPreMark; }
    virtual void setposPreMark(const engine::Vec2& position) { _posPreMark = position; }
    // In an ordinary-wall contact that has been counted.
    virtual bool getIsContactBegin() const { return _isContactBegin; }
    virtual void setIsContactBegin(bool begun) { _isContactBegin = begun; }
    // The solver has resolved one step of the current ordinary-wall contact.
    virtual bool getIsContactPre() const { return _isContactPre; }
    virtual void setIsContactPre(bool solved) { _isContactPre = solved; }
    // Numbers of the bombs whose blast has pushed this ball; a copy.
    virtual std::vector<int> getIndexExplosion() const { return _indexExplosion; }
    virtual void setIndexExplosion(const std::vector<int>& indices) { _indexExplosion = indices; }
    // Whether the bomb numbered `index` has pushed this ball; unlike the getter, copies nothing.
    bool isPushedBy(int index) const;
    // Records a push by the bomb numbered `index`; allocates nothing within the reserved room.
    void addIndexExplosion(int index) { _indexExplosion.push_back(index); }

    // The node the trail marks go into, the world that holds the ball; not retained. Without one, or
    // once the ball has left it, the ball drops no marks.
    void setTrailParent(engine::Node* parent) { _trailParent = parent; }
    // Drops a trail mark at `position` (a world point) into the trail's node; with `restart` the trail
    // starts again from the ball's current position.
    void createBallMark(const engine::Vec2& position, bool restart);

protected:
    BallSprite() = default;

private:
    bool _isStartPhysics = false;
    bool _isGoal = false;
    float _runDistance = 0;
    engine::Vec2 _posPre;
    engine::Vec2 _posPreMark;
    bool _isContactBegin = false;
    bool _isContactPre = false;
    std::vector<int> _indexExplosion;
    engine::Node* _trailParent = nullptr;
};
