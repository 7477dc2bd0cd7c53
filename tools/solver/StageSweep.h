#pragma once
// Sweeps rows of the touch grid of a stage, one attempt per point: in this process, or spread over
// forked jobs that each bring their own copy of the launched director and world.

#include <string>
#include <vector>

#include "GameHarness.h"
#include "TouchGrid.h"

namespace solver {

struct SweepTask {
    int stage = 0;
    int firstRow = 0;
    int rowCount = 0;
};

struct SweepResult {
    SweepTask task;
    bool ok = false;  // false when the job died before reporting
    int balls = 0;
    double seconds = 0;
    std::vector<AttemptOutcome> outcomes;  // rowCount * grid.columns, row by row
};

// Splits every stage's rows into slices of at most `rowsPerTask` rows.
std::vector<SweepTask> sliceStages(const std::vector<int>& stages, const TouchGrid& grid, int rowsPerTask);

// Plays every point of the task's rows in this process.
SweepResult sweep(const SweepTask& task, const TouchGrid& grid, int frameCap);

// Runs the tasks in at most `jobs` forked processes at a time; each job keeps its settings store in
// `storeDir`. Results come back in task order.
std::vector<SweepResult> sweepInJobs(const std::vector<SweepTask>& tasks, const TouchGrid& grid, int frameCap,
                                     int jobs, const std::string& storeDir);

}  // namespace solver
