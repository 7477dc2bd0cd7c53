// Start-up as a player meets it: the whole `wexolo --headless --frames 1` process (offscreen view,
// every asset, the first drawn title frame), and the same launch in no-render mode (this program run
// again as a child that launches the game on a no-render view, runs its first frame and exits). Both
// keep their settings store in one folder, so that every run after the first finds it, as a player's
// launch does.
// Run: build/bench/bench_startup

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "ChildProcess.h"
#include "Samples.h"

namespace {

constexpr int kRuns = 15;
const char* const kNoRenderChild = "--launch-no-render";

std::string gSelf;
std::string gDataDir;

void timeRuns(benchmark::State& state, const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<double> samples;
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild(program, arguments);
        if (!run.ok) {
            state.SkipWithError((program + " failed").c_str());
            return;
        }
        samples.push_back(run.seconds);
        state.SetIterationTime(run.seconds);
    }
    state.counters["median_ms"] = bench::percentile(samples, 0.5) * 1e3;
    state.counters["worst_ms"] = bench::percentile(samples, 1) * 1e3;
}

void BM_HeadlessFirstFrame(benchmark::State& state) {
    timeRuns(state, WEXOLO_PROGRAM, {"--headless", "--mute", "--frames", "1", "--data-dir", gDataDir});
}

void BM_NoRenderFirstFrame(benchmark::State& state) {
    timeRuns(state, gSelf, {kNoRenderChild, gDataDir});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kNoRenderChild) == 0) {
        const bool launched = bench::launchGame(bench::ViewKind::NoRender, argv[2]);
        bench::endGame();
        return launched ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 1;
    gSelf = self;
    char data[] = "/tmp/wexolo-bench-start-XXXXXX";
    if (!mkdtemp(data))
        return 1;
    gDataDir = data;
    for (auto* b : {benchmark::RegisterBenchmark("BM_HeadlessFirstFrame", BM_HeadlessFirstFrame),
                    benchmark::RegisterBenchmark("BM_NoRenderFirstFrame", BM_NoRenderFirstFrame)})
        b->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
