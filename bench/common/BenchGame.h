#pragma once
// The game as the benchmarks drive it: launched by its own application set-up on a no-render or an
// offscreen view of a phone's 450 × 800 frame, with the repository's resources and a settings store of
// its own, and a stage's game scene started the way a player starts it (the scene, then tap-to-start).

#include <cstddef>
#include <string>

#include "engine/base/Vec2.h"

class GameWorld;

namespace engine {
class Node;
}

namespace bench {

enum class ViewKind { NoRender, Offscreen };

constexpr int kFrameWidth = 450;
constexpr int kFrameHeight = 800;
constexpr int kStageCount = 50;

// A file of the repository, by its path from the root.
std::string repositoryPath(const std::string& relative);

// False, with a line on standard error, when the game cannot launch. The settings store is kept in
// `storeFolder`, or in a new folder of its own when that is empty.
bool launchGame(ViewKind kind, const std::string& storeFolder = std::string());
void endGame();

// The game scene of `stage`, running and started (tap-to-start passed); false when it cannot be built.
bool startStage(int stage);
// The world of the running stage, for the benchmarks that measure the world itself; null without one.
GameWorld* runningWorld();
// A tap at a window point (design units, origin lower left), through the view's input queue.
void queueTap(const engine::Vec2& window);
void runFrames(int n);

// Physics bodies and shapes under `node`.
struct BodyCount {
    size_t bodies = 0;
    size_t shapes = 0;
    bool operator>(const BodyCount& other) const {
        return bodies != other.bodies ? bodies > other.bodies : shapes > other.shapes;
    }
};
BodyCount countBodies(const engine::Node* node);
// The shipped stage with the most bodies (then shapes), built once each on the running director.
int heaviestStage(BodyCount* count = nullptr);

// The process's resident and peak resident size in bytes.
size_t residentBytes();
size_t peakResidentBytes();

}  // namespace bench
