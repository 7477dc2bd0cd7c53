/*
 * Plays one touch through the solver's harness while an observer, called as frames pass, folds the
 * physics world's state hash into a running chain. Each step starts from the previous value, so
 * the result depends on the order of the frames as well as on their content.
 */
#include "WorldTrace.h"

#include "GameHarness.h"
#include "engine/app/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace worldhash {

namespace {

constexpr int kFrameCap = 1800;

const char* outcomeName(solver::AttemptOutcome outcome) {
    switch (outcome) {
        case solver::AttemptOutcome::Illegal: return "illegal";
        case solver::AttemptOutcome::Lost: return "lost";
        case solver::AttemptOutcome::Won: return "won";
        case solver::AttemptOutcome::Capped: return "undecided";
        case solver::AttemptOutcome::Broken: return "broken";
    }
    return "unknown";
}

// Takes the bytes by shifting, lowest first, so the machine's byte order does not affect the
// result.
uint64_t chain(uint64_t hash, uint64_t frameHash) {
    // One FNV-1a step per byte of the frame's hash.
    for (int i = 0; i < 8; ++i) {
        hash ^= (frameHash >> (8 * i)) & 0xffu;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

WorldTrace traceSolution(int stage, unsigned seed, float x, float y) {
    WorldTrace trace;
    trace.stage = stage;
    trace.seed = seed;
    trace.hash = 0xcbf29ce484222325ull;
    solver::GameHarness::setSeed(seed);
    solver::GameHarness::setFrameObserver([&trace] {
        const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        const engine::PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
        // A frame without a world still counts and chains a 0.
        trace.hash = chain(trace.hash, world ? world->stateHash() : 0);
        // A play of 130 frames leaves two checkpoints, after frames 60 and 120.
        if (++trace.frames % kFramesPerCheckpoint == 0)
            trace.seconds.push_back(trace.hash);
    });
    trace.outcome = outcomeName(solver::GameHarness::attempt(stage, engine::Vec2(x, y), kFrameCap));
    // The observer refers to the local `trace`, so it must be gone before this function returns.
    solver::GameHarness::setFrameObserver(nullptr);
    return trace;
}

}  // namespace worldhash
