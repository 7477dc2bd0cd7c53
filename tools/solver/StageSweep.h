#pragma once
// Sweeps rows of the touch grid of a stage, or a list of touch points, one attempt per point: in this
// process, or spread over forked jobs that each bring their own copy of the launched director and world.

#include <string>
#include <vector>

#include "GameHarness.h"
#include "TouchGrid.h"

namespace solver {

struct SweepTask {
    int stage = 0;
    int firstRow = 0;
    int rowCount = 0;
    std::vector<engine::Vec2> touches;  // when not empty, played instead of the rows

    size_t attempts(const TouchGrid& grid) const {
        return touches.empty() ? static_cast<size_t>(rowCount) * grid.columns : touches.size();
    }
};

struct SweepResult {
    SweepTask task;
    bool ok = false;  // false when the job died before reporting
    int balls = 0;
    int outOfView = 0;  // balls and goals not wholly in the window when play starts
    double seconds = 0;
    std::vector<AttemptOutcome> outcomes;  // rowCount * grid.columns, row by row, or one per touch
};

// Splits every stage's rows into slices of at most `rowsPerTask` rows.
std::vector<SweepTask> sliceStages(const std::vector<int>& stages, const TouchGrid& grid, int rowsPerTask);

// Plays every point of the task's rows, or its touches, in this process.
SweepResult sweep(const SweepTask& task, const TouchGrid& grid, int frameCap);

// Runs the tasks in at most `jobs` forked processes at a time; each job keeps its settings store in
// `storeDir`. Results come back in task order.
std::vector<SweepResult> sweepInJobs(const std::vector<SweepTask>& tasks, const TouchGrid& grid, int frameCap,
                                     int jobs, const std::string& storeDir);

}  // namespace solver
