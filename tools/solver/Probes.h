#pragma once
// The touches that test a stage beyond its grid: the solution nudged as a finger misses it, and the
// stage's map-published solution read back.

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace solver {

// Of a solution's 8 nudges, how many must still clear the stage: a fingertip is about 10 units across.
constexpr int kNudgesToClear = 6;

// A fingertip lands a few units off: the solution moved by 2 and 4 units left, right, down and up.
std::vector<engine::Vec2> nudgesOf(const engine::Vec2& solution);

// The map property "solution" of stage `stage` as a window point; false, with the reason in `error`,
// when the map cannot be read or the property is missing or not "x,y". Reads through the game's file
// search paths, so the game must have launched.
bool readPublishedSolution(int stage, engine::Vec2& touch, std::string& error);

}  // namespace solver
