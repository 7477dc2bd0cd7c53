// Sprites per frame, offscreen: our batching renderer against SDL2's own renderer on its opengles2
// backend, with the same 256×256 texture, sprite size and positions, drawn in turns. Each frame ends
// with a one-pixel readback so that the GPU work is inside the measured time. Arguments: sprite count, sprite side in
// pixels (24: a typical game sprite, where filling dominates; 4: where per-sprite costs dominate).
// BM_OurRendererCpu is the renderer's own CPU time per sprite (command, sort, batching, transform),
// the time spent inside the driver's buffer and draw calls taken out (DriverTime.h).
// Run: build/bench/bench_render [--benchmark_repetitions=5]; LP_NUM_THREADS=0 keeps Mesa's
// rasteriser on the calling thread, which makes the figures steadier on a busy machine.

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DriverTime.h"
#include "InTurns.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kTextureSize = 256;

struct Shared {
    std::unique_ptr<engine::GLContext> context;
    engine::Renderer renderer;
    engine::Texture2D* texture = nullptr;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* sdlTexture = nullptr;
    SDL_GLContext sdlContext = nullptr;  // the SDL renderer's own
    std::vector<uint8_t> pixels;  // straight RGBA, rows top-down
};

Shared* gShared = nullptr;
using Clock = std::chrono::steady_clock;

// A soft-edged disc, the typical sprite.
std::vector<uint8_t> makeSpritePixels() {
    std::vector<uint8_t> pixels(kTextureSize * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            float dx = (x + 0.5f) / kTextureSize - 0.5f;
            float dy = (y + 0.5f) / kTextureSize - 0.5f;
            float edge = std::fmin(std::fmax((0.5f - std::sqrt(dx * dx + dy * dy)) * 16.0f, 0.0f), 1.0f);
            uint8_t* p = &pixels[(y * kTextureSize + x) * 4];
            p[0] = static_cast<uint8_t>(255 * x / kTextureSize);
            p[1] = static_cast<uint8_t>(255 * y / kTextureSize);
            p[2] = 200;
            p[3] = static_cast<uint8_t>(255 * edge);
        }
    }
    return pixels;
}

// The same pseudo-random positions for both renderers.
std::vector<engine::Vec2> positions(size_t n, float spriteSize) {
    std::vector<engine::Vec2> result(n);
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (auto& p : result)
        p = {next() * (kFrameWidth - spriteSize), next() * (kFrameHeight - spriteSize)};
    return result;
}

bool setUp(Shared& shared) {
    engine::GLContext::Options options;
    options.offscreen = true;
    options.width = kFrameWidth;
    options.height = kFrameHeight;
    shared.context = engine::GLContext::create(options);
    if (!shared.context || !shared.renderer.init())
        return false;
    shared.renderer.setViewport(0, 0, kFrameWidth, kFrameHeight);
    shared.renderer.setProjection(engine::Renderer::orthoProjection(engine::Size(kFrameWidth, kFrameHeight)));
    shared.pixels = makeSpritePixels();
    // Our textures are premultiplied like every loaded image; SDL blends straight alpha.
    std::vector<uint8_t> premultiplied = shared.pixels;
    for (size_t i = 0; i < premultiplied.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            premultiplied[i + c] = static_cast<uint8_t>(premultiplied[i + c] * premultiplied[i + 3] / 255);
    }
    shared.texture = new engine::Texture2D();
    if (!shared.texture->initWithData(premultiplied.data(), kTextureSize, kTextureSize, true))
        return false;

    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // Naming a driver turns SDL's batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    shared.sdlWindow = SDL_CreateWindow("sdl", 0, 0, kFrameWidth, kFrameHeight, SDL_WINDOW_OPENGL);
    if (!shared.sdlWindow)
        return false;
    shared.sdlRenderer = SDL_CreateRenderer(shared.sdlWindow, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    if (!shared.sdlRenderer || SDL_GetRendererInfo(shared.sdlRenderer, &info) != 0 ||
        std::string(info.name) != "opengles2") {
        fprintf(stderr, "bench: no opengles2 SDL renderer: %s\n", SDL_GetError());
        return false;
    }
    shared.sdlContext = SDL_GL_GetCurrentContext();
    shared.sdlTexture = SDL_CreateTexture(shared.sdlRenderer, SDL_PIXELFORMAT_ABGR8888,
                                          SDL_TEXTUREACCESS_STATIC, kTextureSize, kTextureSize);
    if (!shared.sdlTexture)
        return false;
    SDL_UpdateTexture(shared.sdlTexture, nullptr, shared.pixels.data(), kTextureSize * 4);
    SDL_SetTextureBlendMode(shared.sdlTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(shared.sdlTexture, SDL_ScaleModeLinear);
    return true;
}

void tearDown(Shared& shared) {
    if (shared.sdlTexture)
        SDL_DestroyTexture(shared.sdlTexture);
    if (shared.sdlRenderer)
        SDL_DestroyRenderer(shared.sdlRenderer);
    if (shared.sdlWindow)
        SDL_DestroyWindow(shared.sdlWindow);
    if (shared.context)
        shared.context->makeCurrent();
    engine::safeRelease(shared.texture);
    engine::GLProgramCache::destroyInstance();
}

// One sprite quad of `side` pixels in node space; each sprite places it with its own transform, as
// nodes do.
engine::V3F_C4B_T2F_Quad spriteQuad(float side) {
    const engine::Color4B white{255, 255, 255, 255};
    engine::V3F_C4B_T2F_Quad quad;
    quad.bl = {{0, 0, 0}, white, {0, 1}};
    quad.br = {{side, 0, 0}, white, {1, 1}};
    quad.tl = {{0, side, 0}, white, {0, 0}};
    quad.tr = {{side, side, 0}, white, {1, 0}};
    return quad;
}

// A command per sprite, queued on our renderer for one frame.
void queueSprites(Shared& shared, engine::GLProgram* program, const engine::V3F_C4B_T2F_Quad& quad,
                  const std::vector<engine::Vec2>& where, std::vector<engine::QuadCommand>& commands) {
    for (size_t i = 0; i < where.size(); ++i) {
        commands[i].init(0, shared.texture, program, engine::BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1,
                         engine::AffineTransform::IDENTITY.translated(where[i].x, where[i].y));
        shared.renderer.addCommand(&commands[i]);
    }
}

// Our frame of the sprites, to its one-pixel readback; seconds. Switching contexts is not timed.
double ourFrame(Shared& shared, engine::GLProgram* program, const engine::V3F_C4B_T2F_Quad& quad,
                const std::vector<engine::Vec2>& where, std::vector<engine::QuadCommand>& commands,
                std::vector<uint8_t>& pixel) {
    shared.context->makeCurrent();
    const Clock::time_point start = Clock::now();
    shared.renderer.clear();
    queueSprites(shared, program, quad, where, commands);
    shared.renderer.render();
    engine::GLContext::readPixels(0, 0, 1, 1, pixel);
    benchmark::DoNotOptimize(pixel.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_OurRendererCpu(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    Shared& shared = *gShared;
    shared.context->makeCurrent();
    engine::GLProgram* program = engine::GLProgramCache::getInstance()->getGLProgram("PositionTextureColor");
    const float side = 4;
    const engine::V3F_C4B_T2F_Quad quad = spriteQuad(side);
    std::vector<engine::Vec2> where = positions(n, side);
    std::vector<engine::QuadCommand> commands(n);
    double ours = 0;
    for (auto _ : state) {
        bench::resetDriverSeconds();
        const Clock::time_point start = Clock::now();
        queueSprites(shared, program, quad, where, commands);
        shared.renderer.render();
        const double frame = std::chrono::duration<double>(Clock::now() - start).count();
        ours += frame - bench::driverSeconds();
        state.SetIterationTime(frame - bench::driverSeconds());
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["ns/sprite"] =
        ours * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(n));
}

// SDL's frame of the same sprites, to its one-pixel readback; seconds. With its context current
// before the clock starts, the renderer switches nothing inside the frame.
double sdlFrame(Shared& shared, const std::vector<SDL_FRect>& rects) {
    SDL_GL_MakeCurrent(shared.sdlWindow, shared.sdlContext);
    const Clock::time_point start = Clock::now();
    SDL_SetRenderDrawColor(shared.sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(shared.sdlRenderer);
    for (const SDL_FRect& r : rects)
        SDL_RenderCopyF(shared.sdlRenderer, shared.sdlTexture, nullptr, &r);
    SDL_RenderFlush(shared.sdlRenderer);
    uint32_t pixel = 0;
    const SDL_Rect onePixel{0, kFrameHeight - 1, 1, 1};
    SDL_RenderReadPixels(shared.sdlRenderer, &onePixel, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Our frame and SDL's, drawn in turns; the time is ours, `sdl/ours` the ratio of the sums.
void BM_OursAgainstSdl(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    const auto side = static_cast<float>(state.range(1));
    Shared& shared = *gShared;
    shared.context->makeCurrent();
    engine::GLProgram* program = engine::GLProgramCache::getInstance()->getGLProgram("PositionTextureColor");
    const engine::V3F_C4B_T2F_Quad quad = spriteQuad(side);
    const std::vector<engine::Vec2> where = positions(n, side);
    std::vector<engine::QuadCommand> commands(n);
    std::vector<uint8_t> pixel;
    std::vector<SDL_FRect> rects(n);
    // SDL's y axis points down; mirror so both draw the same picture.
    for (size_t i = 0; i < n; ++i)
        rects[i] = {where[i].x, kFrameHeight - where[i].y - side, side, side};
    const bench::TurnSums sums = bench::runInTurns(
        state, [&] { return ourFrame(shared, program, quad, where, commands, pixel); },
        [&] { return sdlFrame(shared, rects); });
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(shared.renderer.getDrawnBatches());
    state.counters["ours_us"] = sums.ours / frames * 1e6;
    state.counters["sdl_us"] = sums.reference / frames * 1e6;
    state.counters["sdl/ours"] = sums.ours > 0 ? sums.reference / sums.ours : 0;
}

void spriteArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sprites", "side"})->Unit(benchmark::kMicrosecond)->UseManualTime();
    for (int side : {24, 4}) {
        for (int sprites : {500, 2000, 10000})
            b->Args({sprites, side});
    }
}

BENCHMARK(BM_OursAgainstSdl)->Apply(spriteArguments);
BENCHMARK(BM_OurRendererCpu)
    ->ArgName("sprites")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Shared shared;
    gShared = &shared;
    if (!setUp(shared)) {
        fprintf(stderr, "bench: cannot set up the offscreen renderers\n");
        tearDown(shared);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    tearDown(shared);
    benchmark::Shutdown();
    return 0;
}
