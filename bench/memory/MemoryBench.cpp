// Memory: the peak resident size of the whole `wexolo --headless --stage 50 --frames 600` process, and
// the live engine objects and resident size of this process over stage loads in a row on the offscreen
// view (each load the game scene built, entered, started and played for a few frames): after a first
// sweep of all 50 stages, which fills the caches, and after a second one, which must not grow.
// Run: build/bench/bench_memory

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchGame.h"
#include "ChildProcess.h"
#include "engine/base/Ref.h"

namespace {

std::string gDataDir;

void BM_PeakResidentStage50(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild(
            WEXOLO_PROGRAM, {"--headless", "--mute", "--stage", "50", "--frames", "600", "--data-dir", gDataDir});
        if (!run.ok) {
            state.SkipWithError("wexolo failed");
            return;
        }
        peak = run.peakResidentKB;
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024;
}

struct Sample {
    int64_t liveObjects;
    size_t resident;
};

Sample loadEveryStage() {
    for (int stage = 1; stage <= bench::kStageCount; ++stage) {
        if (bench::startStage(stage))
            bench::runFrames(10);
    }
    return {engine::Ref::liveObjectCount(), bench::residentBytes()};
}

void BM_StageLoadsInARow(benchmark::State& state) {
    for (auto _ : state) {
        const Sample first = loadEveryStage();
        const Sample second = loadEveryStage();
        state.counters["live_objects_50"] = static_cast<double>(first.liveObjects);
        state.counters["live_objects_100"] = static_cast<double>(second.liveObjects);
        state.counters["rss_50_MB"] = static_cast<double>(first.resident) / (1 << 20);
        state.counters["rss_100_MB"] = static_cast<double>(second.resident) / (1 << 20);
        state.counters["rss_growth_MB"] =
            (static_cast<double>(second.resident) - static_cast<double>(first.resident)) / (1 << 20);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    char data[] = "/tmp/wexolo-bench-memory-XXXXXX";
    if (!mkdtemp(data))
        return 1;
    gDataDir = data;
    if (!bench::launchGame(bench::ViewKind::Offscreen))
        return 1;
    benchmark::RegisterBenchmark("BM_PeakResidentStage50", BM_PeakResidentStage50)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_StageLoadsInARow", BM_StageLoadsInARow)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    bench::endGame();
    benchmark::Shutdown();
    return 0;
}
