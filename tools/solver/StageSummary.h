#pragma once
// What one stage's sweep comes to: how many touch points set a bomb, how many cleared the stage, and
// one winning touch point in the middle of the largest connected winning area.

#include <map>
#include <vector>

#include "GameHarness.h"
#include "TouchGrid.h"

namespace solver {

struct StageSummary {
    int stage = 0;
    int balls = 0;
    int legal = 0;  // a bomb was set (won, lost or capped)
    int winning = 0;
    int capped = 0;
    int broken = 0;
    int largestArea = 0;          // cells of the largest 4-connected winning area
    double largestAreaUnits = 0;  // the same in square window units
    bool hasSolution = false;     // false when nothing wins
    engine::Vec2 solution;        // window units
    int outOfView = 0;            // balls and goals not wholly in the window when play starts
    int nudges = 0;               // the solution's nudges played (Probes.h)
    int nudgesWon = 0;            // of those, the ones that clear the stage
    std::vector<int> clearedBy;   // other stages whose solution clears this stage too
    std::map<int, double> sharedWith;  // other stage of the run -> square units where both are cleared
    double seconds = 0;           // time spent playing the attempts

    double ratio() const { return legal > 0 ? static_cast<double>(winning) / legal : 0.0; }
};

// Counts `outcomes` (one per grid cell), measures the largest winning area and picks the solution, a cell
// of the largest winning area: one of whose nudges (Probes.h) at least kNudgesToClear fall inside the
// area where there is such a cell; of those, one that clears the fewest other stages (`othersWon`: per
// cell, how many other stages of the run are cleared there too; empty: none), so that the published
// touch clears this stage alone; then the one with the most nudges inside, the one farthest from any
// cell that does not win, the one nearest the area's centroid.
StageSummary summarise(int stage, const TouchGrid& grid, const std::vector<AttemptOutcome>& outcomes,
                       const std::vector<int>& othersWon = {});

}  // namespace solver
