#pragma once
// Where the winning touches of the stages of one run coincide. Every stage is swept over the same
// grid of window points, so a touch that clears two stages is a cell that wins on both: a player who
// learned one of them clears the other with the same finger.

#include <map>
#include <vector>

#include "GameHarness.h"

namespace solver {

struct WinningOverlap {
    std::vector<int> othersWon;   // per cell: how many other stages of the run are cleared there too
    std::map<int, int> withEach;  // other stage -> the cells that win on both
};

// The overlap of `stage`'s winning cells with those of every other stage in `grids` (stage -> its
// outcomes, one per cell of the same grid).
WinningOverlap overlapOf(int stage, const std::map<int, std::vector<AttemptOutcome>>& grids);

}  // namespace solver
