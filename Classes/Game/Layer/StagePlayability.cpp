/*
 * Inspects a constructed world and stops at the first thing that rules out a win. The checks run
 * from balls to goal, then each ball's position against the allowed areas, then the sprite frames
 * in the shared cache. It changes nothing in the world, and the text it gives describes only the
 * first failure.
 */
#include "Game/Layer/StagePlayability.h"

#include "Game/Layer/WorldConstructor.h"
#include "Game/World/BallSprite.h"
#include "Game/World/GameWorld.h"
#include "Game/World/PolygonNode.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

namespace {

// One containing area is enough. A tagged child without a PolygonNode named "polygon" is passed
// over, so it cannot make a point count as inside.
bool insideAnAllowedArea(const GameWorld* world, const Vec2& point) {
    for (const Node* child : world->getChildren()) {
        if (child->getTag() != GameWorld::kTagAllowedArea)
            continue;
        const auto* polygon = dynamic_cast<const PolygonNode*>(child->getChildByName("polygon"));
        // The carrier lies at the world's origin: world points are its points.
        if (polygon && polygon->containsPoint(point - child->getPosition()))
            return true;
    }
    return false;
}

}  // namespace

const std::vector<std::string>& StagePlayability::playFrames() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> frames = {
        "main_bomb_1.png",         "main_bomb_2.png",         "main_effect_blast_1.png",
        "main_effect_blast_2.png", "main_effect_blast_3.png", "main_effect_blast_4.png",
        "main_ball_mark.png",      "main_effect_ball_1.png",  "main_effect_ball_2.png",
        "main_effect_ball_3.png",  "main_effect_ball_4.png"};
    return frames;
}

// `reason` is written only when the result is false; on success it keeps whatever the caller had
// in it.
bool StagePlayability::check(const GameWorld* world, std::string& reason) {
    const std::vector<BallSprite*>& balls = world->getBalls();
    if (balls.empty()) {
        reason = "it has no ball";
        return false;
    }
    if (!world->getChildByTag(WorldConstructor::kTagGoalSensor)) {
        reason = "it has no goal area";
        return false;
    }
    for (size_t i = 0; i < balls.size(); ++i) {
        const Vec2 position = balls[i]->getPosition();
        if (!insideAnAllowedArea(world, position)) {
            // Balls are numbered from 1 and coordinates lose their fraction: index 0 at (12.9,
            // 40.2) reads "ball 1 at (12, 40)".
            reason = "ball " + std::to_string(i + 1) + " at (" +
                     std::to_string(static_cast<int>(position.x)) + ", " +
                     std::to_string(static_cast<int>(position.y)) + ") lies outside every area";
            return false;
        }
    }
    // The frames must already be in the cache when this runs; it looks them up and loads nothing.
    for (const std::string& frame : playFrames()) {
        if (!SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) {
            reason = "the frame " + frame + " is not loaded";
            return false;
        }
    }
    return true;
}
