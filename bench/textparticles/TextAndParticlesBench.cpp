// Per-frame costs of particles and labels: one particle step (emission, motion, deaths) of a full pool,
// and re-laying a changing label, with the heap allocations each makes, in no-render mode; and, on an
// offscreen view, a label's text that brings a glyph its atlas has not seen (rasterised and uploaded).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "engine/app/Director.h"
#include "engine/core/NoRenderView.h"
#include "engine/platform/OffscreenView.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"

namespace {

engine::Scene* startDirector(bool offscreen = false) {
    engine::GLView* view =
        offscreen ? static_cast<engine::GLView*>(engine::OffscreenView::create("bench", 320, 480))
                  : engine::NoRenderView::create("bench", 320, 480);
    if (!view)
        return nullptr;
    view->setDesignResolutionSize(320, 480);
    engine::Director::getInstance()->setOpenGLView(view);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

void stepParticles(benchmark::State& state, const std::string& file) {
    engine::Scene* scene = startDirector();
    engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create(bench::repositoryPath(file));
    if (!system) {
        state.SkipWithError("no particle file");
        return;
    }
    scene->addChild(system);
    system->setDuration(engine::ParticleSystem::DURATION_INFINITY);
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 600; ++i)
        system->update(kFrame);
    const size_t before = bench::allocationCount();
    for (auto _ : state)
        system->update(kFrame);
    state.counters["particles"] = system->getParticleCount();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
    engine::Director::getInstance()->end();
}

void BM_ParticleStepConfetti(benchmark::State& state) {
    stepParticles(state, "Resources/particle/ending_particle.plist");
}
BENCHMARK(BM_ParticleStepConfetti);

void BM_ParticleStepGoalBurst(benchmark::State& state) {
    stepParticles(state, "Resources/particle/test_particle_circles.plist");
}
BENCHMARK(BM_ParticleStepGoalBurst);

// What a goal costs on top of its frame: the goal's particle system made from its file.
void BM_GoalParticleCreate(benchmark::State& state) {
    startDirector();
    const std::string file = bench::repositoryPath("Resources/particle/test_particle_circles.plist");
    for (auto _ : state) {
        engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create(file);
        if (!system) {
            state.SkipWithError("no particle file");
            break;
        }
        system->retain();
        system->release();
    }
    engine::Director::getInstance()->end();
}
BENCHMARK(BM_GoalParticleCreate)->Unit(benchmark::kMicrosecond);

// A timer label: a new text every frame, from a warm atlas.
void relayLabel(benchmark::State& state, engine::Label* label) {
    char text[32];
    int frame = 0;
    for (int i = 0; i < 100; ++i) {
        std::snprintf(text, sizeof text, "%02d:%02d", i, i);
        label->setString(text);
    }
    const size_t before = bench::allocationCount();
    for (auto _ : state) {
        std::snprintf(text, sizeof text, "%02d:%02d", frame / 60 % 100, frame % 60);
        label->setString(text);
        ++frame;
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
    engine::Director::getInstance()->end();
}

// A retained label in the game font at the score's size; null, with the benchmark skipped, without it.
engine::Label* gameFontLabel(benchmark::State& state, const std::string& text) {
    engine::Label* label =
        engine::Label::createWithTTF(text, bench::repositoryPath("Resources/fonts/Quibra_Basic.ttf"), 20);
    if (!label) {
        state.SkipWithError("no font");
        return nullptr;
    }
    label->retain();
    return label;
}

void BM_LabelRelayTrueType(benchmark::State& state) {
    startDirector();
    engine::Label* label = gameFontLabel(state, "00:00");
    if (!label)
        return;
    relayLabel(state, label);
    label->release();
}
BENCHMARK(BM_LabelRelayTrueType);

void BM_LabelRelayBitmapFont(benchmark::State& state) {
    startDirector();
    engine::Label* label = engine::Label::createWithBMFont(
        bench::repositoryPath("Resources/fonts/time_font_white.fnt"), "00:00");
    if (!label) {
        state.SkipWithError("no font");
        return;
    }
    label->retain();
    relayLabel(state, label);
    label->release();
}
BENCHMARK(BM_LabelRelayBitmapFont);

// A score or timer label meeting a character for the first time: one new code point per iteration, from
// the game font's Latin and Cyrillic letters, into one atlas page (the page's first upload included).
void BM_LabelNewGlyphTrueType(benchmark::State& state) {
    if (!startDirector(true)) {
        state.SkipWithError("no offscreen view");
        return;
    }
    std::vector<std::string> letters;
    // UTF-8 of code points below U+0800.
    auto addRange = [&letters](unsigned first, unsigned last) {
        for (unsigned c = first; c <= last; ++c) {
            if (c < 0x80) {
                letters.emplace_back(1, static_cast<char>(c));
            } else {
                letters.push_back({static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))});
            }
        }
    };
    addRange('A', 'Z');
    addRange('a', 'z');
    addRange(0xC0, 0x17F);
    addRange(0x410, 0x44F);
    engine::Label* label = gameFontLabel(state, "0");
    if (!label)
        return;
    size_t next = 0;
    for (auto _ : state) {
        if (next == letters.size()) {
            state.SkipWithError("out of new letters");
            break;
        }
        label->setString(letters[next++]);
    }
    state.counters["pages"] = static_cast<double>(label->getBatchCount());
    label->release();
    engine::Director::getInstance()->end();
}
BENCHMARK(BM_LabelNewGlyphTrueType)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
