#include "Utils/BestScores.h"

#include <array>

#include "Utils/PrivateUserDefault.h"

int64_t BestScores::get(GameMode mode, int rank) {
    switch (mode) {
        case GameMode::Normal:
            return PrivateUserDefault::getNormalBestScore(rank);
        case GameMode::Premium:
            return PrivateUserDefault::getPremiumBestScore(rank);
    }
    return 0;
}

void BestScores::set(GameMode mode, int rank, int64_t score) {
    switch (mode) {
        case GameMode::Normal:
            PrivateUserDefault::setNormalBestScore(rank, score);
            return;
        case GameMode::Premium:
            PrivateUserDefault::setPremiumBestScore(rank, score);
            return;
    }
}

int BestScores::insert(GameMode mode, int64_t score) {
    std::array<int64_t, kRanks> best{};
    for (int rank = 1; rank <= kRanks; ++rank)
        best[rank - 1] = get(mode, rank);
    for (int rank = 1; rank <= kRanks; ++rank) {
        if (best[rank - 1] < score) {
            set(mode, rank, score);
            int written = 1;
            // The old values move down one rank and the old third drops out; every write is flushed,
            // so a rank that keeps its value is not written again.
            for (int lower = rank + 1; lower <= kRanks; ++lower) {
                if (best[lower - 1] != best[lower - 2]) {
                    set(mode, lower, best[lower - 2]);
                    ++written;
                }
            }
            return written;
        }
    }
    return 0;
}
