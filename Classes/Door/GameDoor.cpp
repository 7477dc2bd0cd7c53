/*
 * Gives callers outside the game a static view of the running stage and a few ways to act on it.
 * The queries ask Navigator for the running stage's world or attempt afresh and keep nothing
 * between calls, so a change of scene needs no notice here. Without a stage they answer with a
 * neutral value: an empty rectangle or list, zero, false or NoStage. Field geometry goes through
 * the world's own convertToWorldSpace, so the answers follow its current scale and position.
 * Touches go to the director's view, while starting, leaving and ending a stage go to Navigator.
 */
#include "Door/GameDoor.h"

#include "Game/Layer/WorldConstructor.h"
#include "Game/World/Attempt.h"
#include "Game/World/BallSprite.h"
#include "Game/World/GameWorld.h"
#include "Navigation/Navigator.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeBox.h"

using engine::Director;
using engine::Rect;
using engine::Vec2;

namespace {

// Null when no stage runs, which each caller tests before use. Fetch it anew for each query rather
// than storing it, since the scene that owns the world can be replaced.
const GameWorld* runningWorld() {
    return Navigator::runningStage().world;
}

}  // namespace

bool GameDoor::startStage(int stage, bool withHelp, GameMode mode) {
    return Navigator::runStage(mode, stage, withHelp);
}

void GameDoor::touch(engine::GLView::TouchPhase phase, const Vec2& window, int id) {
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    if (!ENGINE_VERIFY(view != nullptr, "a touch without a view"))
        return;
    // The view queues touches in frame coordinates, so the window point is converted first.
    const Vec2 frame = view->convertWindowPointToFrame(window);
    view->queueTouch(phase, id, frame.x, frame.y);
}

bool GameDoor::back() {
    return Navigator::back();
}

GameDoor::Outcome GameDoor::outcome() {
    const Attempt* attempt = Navigator::runningStage().attempt;
    if (!attempt)
        return Outcome::NoStage;
    // Clear is tested before game over, so an attempt with both flags set counts as Cleared. The
    // start flag only matters once neither is set.
    if (attempt->getIsGameClear())
        return Outcome::Cleared;
    if (attempt->getIsGameOver())
        return Outcome::Failed;
    return attempt->getIsGameStart() ? Outcome::InPlay : Outcome::Waiting;
}

int GameDoor::bombsSet() {
    const Attempt* attempt = Navigator::runningStage().attempt;
    return attempt ? attempt->getBomb() : 0;
}

Rect GameDoor::worldBounds() {
    const GameWorld* world = runningWorld();
    if (!world)
        return Rect();
    // Converting both corners lets the difference carry the scale: a field 480 wide at scale 0.5
    // comes out 240 wide.
    const Vec2 a = world->convertToWorldSpace(Vec2::ZERO);
    const Vec2 b =
        world->convertToWorldSpace(Vec2(world->getContentSize().width, world->getContentSize().height));
    return Rect(a, engine::Size(b.x - a.x, b.y - a.y));
}

Vec2 GameDoor::worldToWindow(const Vec2& worldPoint) {
    const GameWorld* world = runningWorld();
    // Without a stage the point comes back unchanged, so the result alone does not tell whether a
    // stage was running.
    return world ? world->convertToWorldSpace(worldPoint) : worldPoint;
}

float GameDoor::worldScale() {
    const GameWorld* world = runningWorld();
    // Reads the world node's own scale only, so it agrees with worldToWindow as long as no
    // ancestor is scaled.
    return world ? world->getScale() : 1.0f;
}

int GameDoor::ballCount() {
    const GameWorld* world = runningWorld();
    return world ? world->getBallCount() : 0;
}

std::vector<Vec2> GameDoor::ballPositions() {
    std::vector<Vec2> positions;
    if (const GameWorld* world = runningWorld()) {
        for (const BallSprite* ball : world->getBalls())
            positions.push_back(world->convertToWorldSpace(ball->getPosition()));
    }
    return positions;
}

namespace {

// A rectangle of the field (world units) in window units.
Rect toWindow(const GameWorld* world, const Rect& r) {
    const Vec2 low = world->convertToWorldSpace(Vec2(r.getMinX(), r.getMinY()));
    const Vec2 high = world->convertToWorldSpace(Vec2(r.getMaxX(), r.getMaxY()));
    return Rect(low, engine::Size(high.x - low.x, high.y - low.y));
}

}  // namespace

std::vector<Rect> GameDoor::ballBounds() {
    std::vector<Rect> bounds;
    if (const GameWorld* world = runningWorld()) {
        // Walks the same list in the same order as ballPositions, so within one frame index i
        // means the same ball in both results.
        for (const BallSprite* ball : world->getBalls())
            bounds.push_back(toWindow(world, ball->getBoundingBox()));
    }
    return bounds;
}

std::vector<Rect> GameDoor::goalAreas() {
    std::vector<Rect> areas;
    const GameWorld* world = runningWorld();
    if (!world)
        return areas;
    // The goal is its sensor's box, centred on the sensor.
    for (const engine::Node* child : world->getChildren()) {
        if (child->getTag() != WorldConstructor::kTagGoalSensor || !child->getPhysicsBody())
            continue;
        for (const engine::PhysicsShape* shape : child->getPhysicsBody()->getShapes()) {
            // The cast below relies on this type test; shapes of other kinds add no area.
            if (shape->getType() != engine::PhysicsShape::Type::Box)
                continue;
            const engine::Size size = static_cast<const engine::PhysicsShapeBox*>(shape)->getSize();
            // Rect takes a lower-left corner, so half the size comes off the centre: centre (100,
            // 50) with size 40 by 20 starts at (80, 40).
            const Vec2 centre = child->getPosition() + shape->getOffset();
            areas.push_back(toWindow(
                world, Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height)));
        }
    }
    return areas;
}

bool GameDoor::isBombSpotLegal(const Vec2& window) {
    const GameWorld* world = runningWorld();
    // The null test must come first, as the last term dereferences the world. The point is passed
    // on in window units, unconverted.
    return world && outcome() == Outcome::InPlay && world->isTouchSpotLegal(window);
}

void GameDoor::finishAttempt(bool cleared) {
    Navigator::finishStage(cleared);
}
