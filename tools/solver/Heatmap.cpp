/*
 * Paints the result of one stage's sweep onto a canvas and saves it as a PNG. The stage is started
 * in the game first, because the bounds, the scale and the world-to-window mapping come from
 * GameDoor, while the shapes are read from a copy of the map loaded here. Painting goes from back
 * to front: window frame, touch cells, map groups, solution cross. Whatever is drawn later covers
 * or tints what lies beneath it, so the order of the steps matters.
 */
#include "Heatmap.h"

#include <cstdio>

#include "Canvas.h"
#include "Door/GameDoor.h"
#include "Game/Layer/StageMapAccess.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/TMXTiledMap.h"

using engine::Rect;
using engine::Vec2;

namespace solver {

namespace {

// The three fills have a low alpha (50 to 90 of 255), so the outcome cells painted before them
// still show through. The other colours are opaque.
constexpr Rgba kBackground{24, 24, 28, 255};
constexpr Rgba kWindowFrame{90, 90, 100, 255};
// Used for lost attempts only; wins and capped attempts also set a bomb but have colours of their
// own.
constexpr Rgba kLegal{40, 80, 150, 255};
constexpr Rgba kWon{60, 220, 90, 255};
constexpr Rgba kCapped{230, 150, 40, 255};
constexpr Rgba kMainWall{235, 235, 235, 255};
constexpr Rgba kSubWall{120, 220, 240, 255};
constexpr Rgba kSubFill{120, 220, 240, 50};
constexpr Rgba kNgWall{240, 50, 50, 255};
constexpr Rgba kNgFill{240, 50, 50, 80};
constexpr Rgba kGoal{250, 210, 40, 255};
constexpr Rgba kGoalFill{250, 210, 40, 90};
constexpr Rgba kBall{255, 255, 255, 255};
constexpr Rgba kSolution{250, 60, 250, 255};
// The ball's picture is 20 units across.
constexpr float kBallRadius = 10;
// The guide bomb stands this many bomb widths above the finger.
constexpr float kBombLift = 2 * 0.7419355f;

// How far above a touch the bomb's centre lands, in window units.
float bombLift() {
    // Without the frame the lift is 0 and cells are drawn at the touch itself. For a frame 40
    // units wide and a world scale of 0.5, the lift is 40 * 1.483871 * 0.5, about 29.7 units.
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_bomb_1.png");
    return frame ? frame->getOriginalSize().width * kBombLift * GameDoor::worldScale() : 0.0f;
}

std::vector<Vec2> toWindow(const std::vector<Vec2>& points) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec2& p : points)
        out.push_back(GameDoor::worldToWindow(p));
    return out;
}

// Maps two opposite corners and takes their difference as the size, which is right only while the
// mapping scales and shifts without turning or mirroring.
Rect rectToWindow(const Rect& r) {
    const Vec2 a = GameDoor::worldToWindow(Vec2(r.getMinX(), r.getMinY()));
    const Vec2 b = GameDoor::worldToWindow(Vec2(r.getMaxX(), r.getMaxY()));
    return Rect(a, engine::Size(b.x - a.x, b.y - a.y));
}

// Draws each object of the group that has polyline points and skips the rest. A null `fill` means
// outline only. The fill goes down before the stroke, so that the wall line stays at full strength
// on top of it.
void drawShapes(Canvas& canvas, const engine::TMXObjectGroup& group, Rgba wall, const Rgba* fill) {
    for (const engine::Value& object : group.getObjects()) {
        const engine::ValueMap& properties = object.asValueMap();
        const auto points = properties.find("polylinePoints");
        if (points == properties.end())
            continue;
        const Vec2 origin(getObjectsFloatValue(properties, "x", 0), getObjectsFloatValue(properties, "y", 0));
        const std::vector<Vec2> outline =
            toWindow(getObjectsPolyLinePoints(points->second.asValueVector(), origin));
        if (fill)
            canvas.fillPolygon(outline, *fill);
        canvas.strokePolyline(outline, true, wall);
    }
}

}  // namespace

// `outcomes` must hold one entry for each grid cell, row by row with the bottom row first.
// Starting the stage replaces the running scene and runs frames, so a frame observer that is set
// gets called from here too.
bool writeHeatmap(const std::string& path, const StageSummary& summary, const TouchGrid& grid,
                  const std::vector<AttemptOutcome>& outcomes) {
    const bool started = GameHarness::startStage(summary.stage);
    char mapFile[32];
    // Stage 7 gives data/stage_07.tmx. Any int fits the buffer: 11 characters before the number,
    // at most 11 for it and 4 after it, plus the terminator, make 27.
    std::snprintf(mapFile, sizeof mapFile, "data/stage_%02d.tmx", summary.stage);
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(mapFile);
    if (!started || !map) {
        std::fprintf(stderr, "wexolo-solve: stage %d cannot be drawn\n", summary.stage);
        return false;
    }
    const engine::Size window = GameHarness::windowSize();
    const Rect windowRect(Vec2::ZERO, window);
    const Rect worldRect = GameDoor::worldBounds();
    // The union keeps parts of the world that lie outside the window in the picture; the frame
    // drawn next shows where the player's view ends.
    Canvas canvas(windowRect.unionWithRect(worldRect), kBackground);
    canvas.strokeRect(windowRect, kWindowFrame);

    // Each touch point is drawn where its bomb lands, so that the colours lie on the field they stand for.
    const float lift = bombLift();
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const AttemptOutcome outcome = outcomes[static_cast<size_t>(row) * grid.columns + column];
            // Illegal and broken attempts get no colour and leave the background bare. With step 4
            // and lift 30, column 10 of row 5 fills the square from (40, 50) to (44, 54).
            const Rgba* colour = outcome == AttemptOutcome::Won      ? &kWon
                                 : outcome == AttemptOutcome::Lost   ? &kLegal
                                 : outcome == AttemptOutcome::Capped ? &kCapped
                                                                     : nullptr;
            if (colour)
                canvas.fillRect(Rect(column * grid.step, row * grid.step + lift, grid.step, grid.step),
                                *colour);
        }
    }
    // Groups are painted in the order the map lists them, so where two overlap the later one lies
    // on top.
    for (const engine::TMXObjectGroup& group : map->getObjectGroups()) {
        const std::string& name = group.getGroupName();
        if (name == "main_shape") {
            drawShapes(canvas, group, kMainWall, nullptr);
        } else if (name == "sub_shape") {
            drawShapes(canvas, group, kSubWall, &kSubFill);
        } else if (name == "ng_shape") {
            drawShapes(canvas, group, kNgWall, &kNgFill);
        } else if (name == "goal_area" || name == "goal_image") {
            for (const engine::Value& object : group.getObjects()) {
                const engine::ValueMap& properties = object.asValueMap();
                // Both group names are accepted, but only objects themselves named goal_area are
                // drawn.
                if (getObjectStringValue(properties, "name", "") != "goal_area")
                    continue;
                const Rect goal = rectToWindow(getRectFromProperty(properties));
                canvas.fillRect(goal, kGoalFill);
                canvas.strokeRect(goal, kGoal);
            }
        } else if (name == "ball") {
            for (const engine::Value& object : group.getObjects()) {
                // Only the centre of the object's rectangle counts; the radius comes from
                // kBallRadius, whatever size the map gives.
                const Rect r = getRectFromProperty(object.asValueMap());
                canvas.fillCircle(GameDoor::worldToWindow(Vec2(r.getMidX(), r.getMidY())),
                                  kBallRadius * GameDoor::worldScale(), kBall);
            }
        }
    }
    // The solution is a touch point, so it needs the same lift as the cells, or the cross would
    // sit below the cell it belongs to.
    if (summary.hasSolution)
        canvas.cross(summary.solution + Vec2(0, lift), 5, kSolution);
    if (!canvas.savePng(path)) {
        std::fprintf(stderr, "wexolo-solve: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace solver
