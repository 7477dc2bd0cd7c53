#pragma once
// Fills an empty game world with one stage map's content: the start and first camera framing, the
// balls, the play areas (textured fill, walls with static bodies, hit-test polygons), the NG areas and
// the goal's pictures and sensor. A plain object that lives for one constructWorld call; every node it
// makes is a child of the world, added with its z-order equal to its tag:
//   1 area fill, 2 allowed-area carrier, 3 NG-area carrier, 4 goal sensor, "zorder" + 5 goal picture,
//   106 NG-area fill, 110/111 wall under-layer (stage colour / red), 112/113 wall top layer with body,
//   120 ball.

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {
class TMXTiledMap;
}

class GameWorld;

class WorldConstructor {
public:
    static constexpr int kTagFill = 1;
    static constexpr int kTagGoalSensor = 4;
    static constexpr int kGoalPictureTagBase = 5;  // plus the object's "zorder"
    static constexpr int kTagFillNG = 106;
    static constexpr int kTagWallUnder = 110;
    static constexpr int kTagWallUnderNG = 111;
    static constexpr int kTagWallTop = 112;
    static constexpr int kTagWallTopNG = 113;
    static constexpr float kLineWidth = 7.0f;  // wall thickness, world units
    // The floor of an NG area is tinted by this, so that where no bomb may go shows before a touch
    // finds out; the help picture's NG drawing multiplies its floor by the same colour.
    static constexpr engine::Color3B kFillTintNG{255, 178, 178};

    // Builds the whole stage; `stage` (1 upwards) chooses the wall colour. `world` is the one the
    // game layer created, already scaled.
    void constructWorld(GameWorld* world, engine::TMXTiledMap* map, int stage);

    // One textured fill of the outline (world points, not closed).
    void constructMoveRangeWithPointList(const std::vector<engine::Vec2>& points, bool ng);
    // Two wall sprites and one static body per segment of the closed outline (last point = first).
    void constructBorderWithPointList(const std::vector<engine::Vec2>& points, bool ng);
    // Pictures for "goal_area" and "goal_image" objects (unless "no_image"), a sensor for "goal_area".
    void constructGoal(const engine::ValueVector& objects);
    void constructBall(const engine::Vec2& position);

private:
    enum class ShapeKind { Main, Sub, NG };

    void constructStart(const engine::ValueMap& object);
    void constructShape(const engine::ValueMap& object, ShapeKind kind);

    GameWorld* _world = nullptr;  // not owned
    int _stage = 0;
};
