// Building the game scene of every shipped stage, as stage select builds it: the map read, the world
// and its bodies, the head-up display and the saved current stage. Each sample is one build of one
// stage (the scene is released again outside the timing); a run sweeps all stages several times. The
// settings store lives on the disk, as a player's does, and then in memory (/dev/shm), which leaves the
// disk flush of the saved stage out and shows what the build itself costs.
// Run: build/bench/bench_load

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <cstdio>
#include <vector>

#include "BenchGame.h"
#include "Door/GameDoor.h"
#include "GameDefinitions.h"
#include "Samples.h"
#include "engine/platform/UserDefault.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string gDiskFolder;
std::string gMemoryFolder;

void buildEveryStage(benchmark::State& state, const std::string& storeFolder) {
    engine::UserDefault::setFilePath(storeFolder + "/settings.db");
    // The game opens its store at launch, long before a stage is built: so does the benchmark.
    engine::UserDefault::getInstance();
    // A player has seen the title and stage select before the first build: the process's one-time costs
    // (the first physics space, the first reads of the shared files) are paid outside the samples.
    if (!GameDoor::startStage(1, true)) {
        state.SkipWithError("a stage cannot be built");
        return;
    }
    bench::runFrames(1);
    std::vector<double> samples;
    int worstStage = 0;
    double worst = 0;
    for (auto _ : state) {
        for (int stage = 1; stage <= bench::kStageCount; ++stage) {
            const Clock::time_point start = Clock::now();
            const bool built = GameDoor::startStage(stage, true);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (!built) {
                state.SkipWithError("a stage cannot be built");
                return;
            }
            samples.push_back(seconds);
            if (seconds > worst) {
                worst = seconds;
                worstStage = stage;
            }
            bench::runFrames(1);
        }
    }
    state.counters["median_ms"] = bench::percentile(samples, 0.5) * 1e3;
    state.counters["p90_ms"] = bench::percentile(samples, 0.9) * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["worst_stage"] = worstStage;
}

void BM_BuildEveryStage(benchmark::State& state) {
    buildEveryStage(state, gDiskFolder);
}
BENCHMARK(BM_BuildEveryStage)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_BuildEveryStageStoreInMemory(benchmark::State& state) {
    buildEveryStage(state, gMemoryFolder);
}
BENCHMARK(BM_BuildEveryStageStoreInMemory)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    char disk[] = "/tmp/wexolo-bench-load-XXXXXX";
    char memory[] = "/dev/shm/wexolo-bench-load-XXXXXX";
    if (!mkdtemp(disk) || !mkdtemp(memory)) {
        std::perror("bench: no settings folders");
        return 1;
    }
    gDiskFolder = disk;
    gMemoryFolder = memory;
    if (!bench::launchGame(bench::ViewKind::NoRender))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    bench::endGame();
    benchmark::Shutdown();
    // The stores are of this run only.
    std::filesystem::remove_all(disk);
    std::filesystem::remove_all(memory);
    return 0;
}
