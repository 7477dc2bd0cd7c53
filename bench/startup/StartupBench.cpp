// Start-up as a player meets it: `wexolo --headless --frames 1` (offscreen view, every asset) from the
// fork to its first drawn title frame, noted by a probe preloaded into it, and to the end of the whole
// process; and the same launch in no-render mode (this program run again as a child that launches the
// game on a no-render view, runs its first frame and exits). Both keep their settings store in one
// folder, so that every run after the first finds it, as a player's launch does.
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

// When the probe last saw a frame finished, in CLOCK_MONOTONIC nanoseconds; 0 when it saw none.
long long probedFinish(const std::string& path) {
    long long finishedAt = 0;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        if (std::fread(&finishedAt, sizeof finishedAt, 1, file) != 1)
            finishedAt = 0;
        std::fclose(file);
    }
    return finishedAt;
}

void BM_HeadlessFirstFrame(benchmark::State& state) {
    const std::string probe = gDataDir + "/finish-probe";
    std::vector<double> whole;
    std::vector<double> firstFrame;
    for (auto _ : state) {
        if (FILE* file = std::fopen(probe.c_str(), "wb"))
            std::fclose(file);
        const bench::ChildRun run =
            bench::runChild(WEXOLO_PROGRAM, {"--headless", "--mute", "--frames", "1", "--data-dir", gDataDir},
                            {std::string("LD_PRELOAD=") + FINISH_PROBE, "WEXOLO_FINISH_PROBE=" + probe});
        const long long finishedAt = probedFinish(probe);
        if (!run.ok || finishedAt <= run.forkedAtNs) {
            state.SkipWithError(run.ok ? "the probe saw no finished frame" : "wexolo failed");
            return;
        }
        const double toFrame = static_cast<double>(finishedAt - run.forkedAtNs) * 1e-9;
        whole.push_back(run.seconds);
        firstFrame.push_back(toFrame);
        state.SetIterationTime(toFrame);
    }
    state.counters["first_frame_median_ms"] = bench::percentile(firstFrame, 0.5) * 1e3;
    state.counters["first_frame_worst_ms"] = bench::percentile(firstFrame, 1) * 1e3;
    state.counters["whole_median_ms"] = bench::percentile(whole, 0.5) * 1e3;
    state.counters["whole_worst_ms"] = bench::percentile(whole, 1) * 1e3;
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
