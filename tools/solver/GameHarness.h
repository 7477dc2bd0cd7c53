#pragma once
// The game itself on a no-render director, driven as a player's finger would drive it: a 450 x 800
// frame (a 320 x 569 window), launched by the game's own application set-up, each attempt a fresh game
// scene built as stage select builds it, tap-to-start, then one tap whose touches go through the view's
// input queue, and frames of exactly 1/60 s until the world has decided.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/GLView.h"

namespace solver {

enum class AttemptOutcome : uint8_t {
    Illegal = 0,  // the tap set no bomb
    Lost = 1,     // a bomb was set and the stage failed
    Won = 2,      // the stage was cleared
    Capped = 3,   // nothing was decided within the frame cap
    Broken = 4,   // the stage could not be built
};

class GameHarness {
public:
    static constexpr float kFrameWidth = 450;
    static constexpr float kFrameHeight = 800;
    // Frames between the finger going down and coming up.
    static constexpr int kTapFrames = 2;

    // Sets the director up as the game's launch does, with resources from `resourcesDir` and the
    // settings store in `storeFile`. False, with a message on standard error, when it cannot.
    static bool launch(const std::string& resourcesDir, const std::string& storeFile);
    // Moves the settings store to `storeFile` (each forked job keeps its own).
    static void useStore(const std::string& storeFile);
    // The window in design units.
    static engine::Size windowSize();
    // The seed of fgRangeRand for every attempt (the blast's shake draws from it).
    static void setSeed(unsigned seed);

    // Builds and runs the game scene of `stage` and taps to start; false when it cannot be built or
    // play did not start.
    static bool startStage(int stage);
    // One attempt: a tap at `touch` (window units, origin lower left), then frames until the outcome is
    // decided or `frameCap` frames have passed after the tap.
    static AttemptOutcome attempt(int stage, const engine::Vec2& touch, int frameCap);
    // Queues one touch phase at a window point on the view, as the platform would.
    // How many of the running stage's balls and goals are not wholly inside the window as it shows now:
    // what a player cannot see when play starts.
    static int countOutOfView();
    static void queueTouch(engine::GLView::TouchPhase phase, const engine::Vec2& window);
    static void runFrames(int n);
    // Called after every frame that runFrames runs (attempts included); none when empty.
    static void setFrameObserver(std::function<void()> observer);
};

}  // namespace solver
