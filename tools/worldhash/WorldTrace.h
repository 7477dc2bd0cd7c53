#pragma once
// One stage's published solution played as the solver plays it, with a hash of the physics world after
// every frame chained into one value, and where that chain stood after each second of play: two builds
// that compute the same world give the same trace.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace worldhash {

struct WorldTrace {
    int stage = 0;
    unsigned seed = 0;
    std::string outcome;  // won, lost, illegal, undecided, broken
    int frames = 0;
    uint64_t hash = 0;
    // The chain after frames 60, 120, ...
    std::vector<uint64_t> seconds;
};

constexpr int kFramesPerCheckpoint = 60;

// Plays the solution of `stage` with the blast's draws seeded by `seed`. The game must have been
// launched (solver::GameHarness::launch).
WorldTrace traceSolution(int stage, unsigned seed, float x, float y);

}  // namespace worldhash
