// The solver's speed: attempts played per second on one core (`wexolo-solve --stage 10 --jobs 1`, the
// solver's own count), and the whole `--all` sweep on every core (wall time of the process).
// Run: build/bench/bench_solver (the sweep takes about a minute).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "ChildProcess.h"

namespace {

// The figure before " attempts/s per job" in the solver's summary line; 0 when absent.
double attemptsPerSecond(const std::string& output) {
    const size_t at = output.find(" attempts/s per job");
    if (at == std::string::npos)
        return 0;
    const size_t start = output.find_last_of(' ', at - 1);
    return std::atof(output.substr(start + 1, at - start - 1).c_str());
}

void BM_SolveStage10OneJob(benchmark::State& state) {
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild(WEXOLO_SOLVE_PROGRAM, {"--stage", "10", "--jobs", "1"});
        if (!run.ok) {
            state.SkipWithError("wexolo-solve failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        state.counters["attempts/s/core"] = attemptsPerSecond(run.output);
    }
}
BENCHMARK(BM_SolveStage10OneJob)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_SolveAllStagesAllCores(benchmark::State& state) {
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild(WEXOLO_SOLVE_PROGRAM, {"--all"});
        if (!run.ok) {
            state.SkipWithError("wexolo-solve failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        state.counters["sweep_s"] = run.seconds;
        state.counters["cores"] = std::thread::hardware_concurrency();
        state.counters["attempts/s/core"] = attemptsPerSecond(run.output);
    }
}
BENCHMARK(BM_SolveAllStagesAllCores)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
