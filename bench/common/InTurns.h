#pragma once
// Ours against a reference, measured in turns: each iteration runs both (which one goes first
// alternates), so that a busy spell on a shared machine falls on both. The iteration's time is ours;
// the sums give the ratio.

#include <benchmark/benchmark.h>

namespace bench {

struct TurnSums {
    double ours = 0;       // seconds
    double reference = 0;  // seconds
};

// `ours` and `reference` each run once and return their seconds. Use with UseManualTime().
template <typename Ours, typename Reference>
TurnSums runInTurns(benchmark::State& state, Ours&& ours, Reference&& reference) {
    TurnSums sums;
    bool oursFirst = true;
    for (auto _ : state) {
        double oursNow = 0;
        if (oursFirst) {
            oursNow = ours();
            sums.reference += reference();
        } else {
            sums.reference += reference();
            oursNow = ours();
        }
        oursFirst = !oursFirst;
        sums.ours += oursNow;
        state.SetIterationTime(oursNow);
    }
    return sums;
}

}  // namespace bench
