/*
 * Reduces the outcomes of one stage's sweep to counts and picks the winning touch that best
 * forgives a missed finger. The grid is handled as a flat list in which a cell's index is row *
 * columns + column. A flood fill finds the largest winning area, a second search measures how deep
 * each cell lies within it, and summarise ranks the area's cells on that depth, their nudges and
 * their position. No attempts are played here: the nudges are looked up among outcomes already
 * recorded.
 */
#include "StageSummary.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <tuple>

#include "Probes.h"

namespace solver {

namespace {

// The cells of the largest 4-connected winning area; empty when nothing wins.
std::vector<int> largestWinningArea(const TouchGrid& grid, const std::vector<AttemptOutcome>& outcomes) {
    // A cell is marked as seen when it is queued, not when it is taken out, so it can enter the
    // queue only once.
    std::vector<char> seen(outcomes.size(), 0);
    std::vector<int> largest;
    std::vector<int> area;
    std::deque<int> queue;
    for (int start = 0; start < grid.size(); ++start) {
        if (seen[start] || outcomes[start] != AttemptOutcome::Won)
            continue;
        area.clear();
        seen[start] = 1;
        queue.push_back(start);
        while (!queue.empty()) {
            const int cell = queue.front();
            queue.pop_front();
            area.push_back(cell);
            const int column = cell % grid.columns;
            const int row = cell / grid.columns;
            const int neighbours[4][2] = {
                {column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
            for (const auto& n : neighbours) {
                // Column and row are tested separately because the index alone would wrap: with 5
                // columns, the right neighbour of cell 4 would be cell 5, the start of the next
                // row.
                if (n[0] < 0 || n[0] >= grid.columns || n[1] < 0 || n[1] >= grid.rows)
                    continue;
                const int next = n[1] * grid.columns + n[0];
                if (!seen[next] && outcomes[next] == AttemptOutcome::Won) {
                    seen[next] = 1;
                    queue.push_back(next);
                }
            }
        }
        // The strict comparison keeps the area found first when two are equally large, so the same
        // sweep gives the same choice.
        if (area.size() > largest.size())
            largest = area;
    }
    return largest;
}

// Chessboard distance of every cell to the nearest cell outside `inside` (the grid's border counts as
// outside), by breadth-first search from the outside cells.
std::vector<int> distanceToOutside(const TouchGrid& grid, const std::vector<char>& inside) {
    std::vector<int> distance(inside.size(), INT_MAX);
    std::deque<int> queue;
    for (int cell = 0; cell < grid.size(); ++cell) {
        const int column = cell % grid.columns;
        const int row = cell / grid.columns;
        const bool border = column == 0 || row == 0 || column == grid.columns - 1 || row == grid.rows - 1;
        // Outside cells start at 0 and inside cells on the border at 1, one step from the outside
        // beyond the grid. In a 5 x 5 grid that is all inside, the border gets 1, the next ring 2
        // and the centre 3.
        if (!inside[cell]) {
            distance[cell] = 0;
            queue.push_back(cell);
        } else if (border) {
            distance[cell] = 1;
            queue.push_back(cell);
        }
    }
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop_front();
        const int column = cell % grid.columns;
        const int row = cell / grid.columns;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int c = column + dx;
                const int r = row + dy;
                if (c < 0 || c >= grid.columns || r < 0 || r >= grid.rows)
                    continue;
                const int next = r * grid.columns + c;
                // The starting cells mix 0 and 1 in index order, so a cell may first get too large
                // a distance; it is lowered and queued again when a shorter way turns up. Queued
                // cells hold finite values, so adding 1 never overflows INT_MAX.
                if (distance[next] > distance[cell] + 1) {
                    distance[next] = distance[cell] + 1;
                    queue.push_back(next);
                }
            }
        }
    }
    return distance;
}

}  // namespace

// `outcomes` needs one entry for each grid cell, and `othersWon` the same or none at all. When
// nothing wins, the counts are returned without a solution being set.
StageSummary summarise(int stage, const TouchGrid& grid, const std::vector<AttemptOutcome>& outcomes,
                       const std::vector<int>& othersWon) {
    StageSummary summary;
    summary.stage = stage;
    for (AttemptOutcome outcome : outcomes) {
        // Legal covers won, lost and capped attempts: 3 won, 5 lost, 1 capped and 2 illegal give 9
        // legal and 3 winning.
        switch (outcome) {
            case AttemptOutcome::Won:
                ++summary.winning;
                ++summary.legal;
                break;
            case AttemptOutcome::Lost:
                ++summary.legal;
                break;
            case AttemptOutcome::Capped:
                ++summary.capped;
                ++summary.legal;
                break;
            case AttemptOutcome::Broken:
                ++summary.broken;
                break;
            case AttemptOutcome::Illegal:
                break;
        }
    }
    const std::vector<int> area = largestWinningArea(grid, outcomes);
    summary.largestArea = static_cast<int>(area.size());
    summary.largestAreaUnits = static_cast<double>(area.size()) * grid.step * grid.step;
    if (area.empty())
        return summary;

    std::vector<char> inside(outcomes.size(), 0);
    double sumColumn = 0;
    double sumRow = 0;
    for (int cell : area) {
        inside[cell] = 1;
        sumColumn += cell % grid.columns;
        sumRow += cell / grid.columns;
    }
    // The centroid can fall outside a bent or ring-shaped area, so it only serves to rank cells
    // and is never the solution itself.
    const double centreColumn = sumColumn / area.size();
    const double centreRow = sumRow / area.size();
    const std::vector<int> distance = distanceToOutside(grid, inside);
    // The nudges (Probes.h) of a cell that fall on cells of the area, as a finger that misses a little.
    auto nudgesInside = [&](int cell) {
        const int column = cell % grid.columns;
        const int row = cell / grid.columns;
        int count = 0;
        for (const engine::Vec2& nudge : nudgesOf(grid.point(column, row))) {
            // Floor matters left of or below the grid: at step 4, x = -1 gives column -1 and is
            // rejected, where plain truncation would give column 0. The range tests must come
            // before the lookup in `inside`.
            const int c = static_cast<int>(std::floor(nudge.x / grid.step));
            const int r = static_cast<int>(std::floor(nudge.y / grid.step));
            count += c >= 0 && c < grid.columns && r >= 0 && r < grid.rows && inside[r * grid.columns + c];
        }
        return count;
    };
    auto alsoCleared = [&othersWon](int cell) { return othersWon.empty() ? 0 : othersWon[cell]; };
    // Lexicographic: enough nudges clear, fewest other stages cleared, most nudges clear, farthest from
    // the edge, nearest the centroid.
    auto rank = [&](int cell) {
        const double dc = cell % grid.columns - centreColumn;
        const double dr = cell / grid.columns - centreRow;
        const int nudges = nudgesInside(cell);
        // Smaller is better, so counts to be maximised are negated, and false sorts before true. A
        // cell with 6 nudges that clears no other stage beats one with 8 that clears one, and both
        // beat a cell with 5.
        return std::make_tuple(nudges < kNudgesToClear, alsoCleared(cell), -nudges, -distance[cell],
                               dc * dc + dr * dr);
    };
    int best = area.front();
    auto bestRank = rank(best);
    for (int cell : area) {
        const auto cellRank = rank(cell);
        // On a full tie the cell reached earlier by the flood fill stays.
        if (cellRank < bestRank) {
            best = cell;
            bestRank = cellRank;
        }
    }
    summary.hasSolution = true;
    summary.solution = grid.point(best % grid.columns, best / grid.columns);
    return summary;
}

}  // namespace solver
