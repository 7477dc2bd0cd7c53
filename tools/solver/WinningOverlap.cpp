/*
 * Compares one stage's outcomes with those of the other stages, cell by cell, and tallies the
 * shared wins both per cell and per stage.
 */
#include "WinningOverlap.h"

namespace solver {

WinningOverlap overlapOf(int stage, const std::map<int, std::vector<AttemptOutcome>>& grids) {
    WinningOverlap overlap;
    const auto own = grids.find(stage);
    if (own == grids.end())
        return overlap;
    const std::vector<AttemptOutcome>& mine = own->second;
    overlap.othersWon.assign(mine.size(), 0);
    for (const auto& [other, theirs] : grids) {
        // Cells are matched by index alone, so a grid of another size cannot be compared.
        if (other == stage || theirs.size() != mine.size())
            continue;
        int both = 0;
        for (size_t cell = 0; cell < mine.size(); ++cell) {
            if (mine[cell] == AttemptOutcome::Won && theirs[cell] == AttemptOutcome::Won) {
                ++overlap.othersWon[cell];
                ++both;
            }
        }
        // Stages without a shared cell get no entry.
        if (both > 0)
            overlap.withEach[other] = both;
    }
    return overlap;
}

}  // namespace solver
