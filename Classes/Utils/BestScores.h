#pragma once
// The top-three best scores of each game mode, rank 1 (highest) to 3, kept in the saved progress. A
// mode without a table reads 0 and writes nothing.

#include <cstdint>

#include "GameDefinitions.h"

class BestScores {
public:
    static constexpr int kRanks = 3;

    static int64_t get(GameMode mode, int rank);
    static void set(GameMode mode, int rank, int64_t score);
    // Enters `score` into the mode's top three below equal scores, writing only the ranks whose value
    // changes; the number of ranks written, 0 when the list stays as it was.
    static int insert(GameMode mode, int64_t score);
};
