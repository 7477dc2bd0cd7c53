#pragma once
// The one way into the game for hosts and tools: start a stage, touch it as a finger would, and read
// what a player could see (whether play runs, the bombs set, the outcome, where the field lies, which
// spots take a bomb). Everything acts on the director's running scene; nothing here reaches a screen's
// or the world's insides for the caller. Window units are the design units, origin at the lower left.

#include <cstdint>
#include <vector>

#include "GameDefinitions.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/core/GLView.h"

class GameDoor {
public:
    enum class Outcome : uint8_t {
        NoStage,  // the running scene is no stage (title, stage select, result, a fade)
        Waiting,  // a stage shows tap-to-start
        InPlay,   // play runs and nothing is decided
        Cleared,  // every ball reached the goal; final once reached
        Failed,   // the attempt ended without a clear
    };

    // Builds stage `stage` (1 to 50) with its help picture when `withHelp` and runs it at the next frame
    // without a fade, in place of whatever runs; false when the stage cannot be built.
    static bool startStage(int stage, bool withHelp, GameMode mode = GameMode::Normal);
    // Queues one touch phase at a window point on the director's view, as the platform would; the next
    // frame delivers it.
    static void touch(engine::GLView::TouchPhase phase, const engine::Vec2& window, int id = 1);
    // The phone's back key: presses the running screen's back button, if it has one now (Navigator).
    static bool back();

    static Outcome outcome();
    // Bombs set in the attempt on the running stage; 0 without one.
    static int bombsSet();

    // The running stage's field in window units; empty without a stage.
    static engine::Rect worldBounds();
    // A point of the field (world units, as the stage map gives it) in window units.
    static engine::Vec2 worldToWindow(const engine::Vec2& worldPoint);
    // Window units per world unit.
    static float worldScale();
    // The balls of the stage as it was built, and where each lies now (window units).
    static int ballCount();
    static std::vector<engine::Vec2> ballPositions();
    // The box each ball covers now, and each goal's area, in window units: what a player can see of them.
    static std::vector<engine::Rect> ballBounds();
    static std::vector<engine::Rect> goalAreas();
    // Whether a touch at `window` would stand the bomb on a spot that takes it (not whether a bomb is
    // left to set); false without a stage in play.
    static bool isBombSpotLegal(const engine::Vec2& window);

    // Ends the attempt in play at once as cleared or failed, its result following as after play: for
    // tools that show the result screens without playing a stage through.
    static void finishAttempt(bool cleared);
};
