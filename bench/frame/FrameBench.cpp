// One frame of the heaviest shipped stage in play just after a blast, with 2,000 trail marks in the
// world, on the offscreen view: the director's whole frame (input, update, both physics advances,
// draw submission, swap) over 600 frames. The offscreen swap finishes the frame (glFinish); the time
// spent waiting there is measured apart, so the figures come both with the forced finish (the whole
// frame, rasterisation included) and without it (the main thread's work). `own_*` also leave out the
// time inside the driver's buffer and draw calls (DriverTime.h): the vertex work that llvmpipe does
// there on the CPU, a GPU does. Heap allocations are counted by the replaced global operator new;
// resident growth is compared after 600 and 10,000 frames.
// Run: build/bench/bench_frame (scripts/bench runs every benchmark).

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "Door/GameDoor.h"
#include "DriverTime.h"
#include "Game/World/BallSprite.h"
#include "Game/World/GameWorld.h"
#include "Samples.h"
#include "engine/app/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Renderer.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTrailMarks = 2000;
constexpr int kFrames = 600;
constexpr int kLongRunFrames = 10000;

int gStage = 0;
double gFinishSeconds = 0;  // time spent inside glFinish since the last reset

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The stage in play, marks laid, the first ball's neighbourhood just blown up; false when it cannot be.
bool setUpBlast(benchmark::State& state) {
    GameWorld* world = bench::startStage(gStage) ? bench::runningWorld() : nullptr;
    if (!world || world->getBalls().empty()) {
        state.SkipWithError("the heaviest stage cannot be played");
        return false;
    }
    BallSprite* ball = world->getBalls().front();
    const engine::Size size = world->getContentSize();
    // A grid of marks over the world, laid as a ball lays them.
    const int columns = 50;
    for (int i = 0; i < kTrailMarks; ++i) {
        const float x = size.width * static_cast<float>(i % columns + 0.5f) / columns;
        const float y = size.height * static_cast<float>(i / columns + 0.5f) / (kTrailMarks / columns);
        ball->createBallMark(engine::Vec2(x, y), false);
    }
    // Marks laid in play are drawn as they come: the renderer has met all of them before the blast.
    bench::runFrames(1);
    const engine::Vec2 below = ball->getPosition() - engine::Vec2(0, ball->getContentSize().height);
    world->explosionBomb(below, 1);
    return true;
}

void BM_FrameAfterBlast(benchmark::State& state) {
    if (!setUpBlast(state))
        return;
    engine::Director* director = engine::Director::getInstance();
    std::vector<double> whole;
    std::vector<double> unfinished;
    std::vector<double> own;
    whole.reserve(kFrames);
    unfinished.reserve(kFrames);
    own.reserve(kFrames);
    size_t drawCalls = 0;
    const size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        gFinishSeconds = 0;
        bench::resetDriverSeconds();
        const Clock::time_point start = Clock::now();
        director->mainLoop();
        const double frame = seconds(Clock::now() - start);
        whole.push_back(frame);
        unfinished.push_back(frame - gFinishSeconds);
        own.push_back(frame - gFinishSeconds - bench::driverSeconds());
        drawCalls = std::max(drawCalls, director->getRenderer()->getDrawnBatches());
        state.SetIterationTime(frame - gFinishSeconds);
    }
    const size_t allocations = bench::allocationCount() - allocationsBefore;
    state.counters["median_ms"] = bench::percentile(unfinished, 0.5) * 1e3;
    state.counters["p99_ms"] = bench::percentile(unfinished, 0.99) * 1e3;
    state.counters["own_median_ms"] = bench::percentile(own, 0.5) * 1e3;
    state.counters["own_p99_ms"] = bench::percentile(own, 0.99) * 1e3;
    state.counters["finished_median_ms"] = bench::percentile(whole, 0.5) * 1e3;
    state.counters["finished_p99_ms"] = bench::percentile(whole, 0.99) * 1e3;
    state.counters["draw_calls"] = static_cast<double>(drawCalls);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(whole.size());
    const GameDoor::Outcome outcome = GameDoor::outcome();
    if (outcome != GameDoor::Outcome::NoStage)
        state.counters["still_in_play"] = outcome == GameDoor::Outcome::Failed ? 0 : 1;
}

// Steady state: the same scene once the blast's particles are gone and the balls have settled into
// their paths; only the marks they lay as they move may allocate.
void BM_FrameSteady(benchmark::State& state) {
    if (!setUpBlast(state))
        return;
    bench::runFrames(120);
    engine::Director* director = engine::Director::getInstance();
    const size_t allocationsBefore = bench::allocationCount();
    size_t worst = 0;
    for (auto _ : state) {
        const size_t frameStart = bench::allocationCount();
        director->mainLoop();
        worst = std::max(worst, bench::allocationCount() - frameStart);
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
    state.counters["worst_frame_allocs"] = static_cast<double>(worst);
}

bool anyBallMoving(const GameWorld* world) {
    for (const BallSprite* ball : world->getBalls()) {
        const engine::PhysicsBody* body = ball->getPhysicsBody();
        if (body && !body->getVelocity().isZero())
            return true;
    }
    return false;
}

// The same scene once every ball has come to rest (no new marks): what the frame itself allocates.
void BM_FrameAtRest(benchmark::State& state) {
    if (!setUpBlast(state))
        return;
    // The blast's particles reach the balls and are gone within a second.
    bench::runFrames(60);
    GameWorld* world = bench::runningWorld();
    for (int frame = 0; frame < kLongRunFrames && world && anyBallMoving(world); ++frame)
        bench::runFrames(1);
    engine::Director* director = engine::Director::getInstance();
    const size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state)
        director->mainLoop();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
    state.counters["balls_at_rest"] = world && !anyBallMoving(world) ? 1 : 0;
}

void BM_OffscreenMemoryGrowth(benchmark::State& state) {
    for (auto _ : state) {
        if (!setUpBlast(state))
            return;
        bench::runFrames(kFrames);
        const size_t after600 = bench::residentBytes();
        bench::runFrames(kLongRunFrames - kFrames);
        const size_t after10000 = bench::residentBytes();
        state.counters["rss_600_MB"] = static_cast<double>(after600) / (1 << 20);
        state.counters["rss_10000_MB"] = static_cast<double>(after10000) / (1 << 20);
        state.counters["growth_MB"] =
            (static_cast<double>(after10000) - static_cast<double>(after600)) / (1 << 20);
    }
}

}  // namespace

// The engine's glFinish resolves here first; the driver's does the work, and its wait is timed.
extern "C" GL_APICALL void GL_APIENTRY glFinish() {
    using Finish = void (*)();
    static const auto real = reinterpret_cast<Finish>(dlsym(RTLD_NEXT, "glFinish"));
    const Clock::time_point start = Clock::now();
    if (real)
        real();
    gFinishSeconds += seconds(Clock::now() - start);
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!bench::launchGame(bench::ViewKind::Offscreen))
        return 1;
    bench::BodyCount count;
    gStage = bench::heaviestStage(&count);
    std::printf("heaviest stage: %d (%zu bodies, %zu shapes)\n", gStage, count.bodies, count.shapes);
    benchmark::RegisterBenchmark("BM_FrameAfterBlast", BM_FrameAfterBlast)
        ->Iterations(kFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FrameSteady", BM_FrameSteady)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FrameAtRest", BM_FrameAtRest)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OffscreenMemoryGrowth", BM_OffscreenMemoryGrowth)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    bench::endGame();
    benchmark::Shutdown();
    return 0;
}
