#pragma once
// What the shipped stage maps say about themselves, read through the engine's tile-map reader as the
// game reads them, and the game launched once per test process as the solver launches it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameHarness.h"
#include "Probes.h"
#include "engine/base/Vec2.h"

namespace solver {

// Outcomes by name in test messages.
void PrintTo(AttemptOutcome outcome, std::ostream* out);

}  // namespace solver

namespace wexolo_test {

constexpr int kStageCount = 50;
// Frames after the tap before an attempt counts as undecided: the solver's default.
constexpr int kFrameCap = 1800;

// A stage's "solution" touch, read as the solver and the world-hash tool read it.
inline bool readSolution(int stage, engine::Vec2& touch, std::string& error) {
    return solver::readPublishedSolution(stage, touch, error);
}

// Launches the game on a no-render 450 x 800 frame with a fresh settings store, once per process;
// false when it does not launch.
bool launchGameOnce();

// "stage_07" for the test of stage 7, in suites instantiated over the stage numbers.
std::string stageName(const testing::TestParamInfo<int>& info);

}  // namespace wexolo_test
