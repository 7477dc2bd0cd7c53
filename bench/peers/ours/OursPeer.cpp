// The workload of PeerWorkload.h written the ordinary way with Wexolo's engine: a physics scene on the
// offscreen view, the background, marks and balls as sprites (the background and marks in a layer
// drawn once, StillLayer), the balls and walls with bodies, and the
// director's own frame (its swap finishes the frame). Besides the line every peer prints, it counts the
// heap allocations of the steady frames. Arguments: the mark count (2,000 by default); --x11 draws into
// a window never shown on the display's driver (GLX under Xvfb, as SFML and LÖVE draw) instead of SDL's
// offscreen one, and names the line's program ours-x11.
// Run: bench_peer_ours [marks] [--x11] (scripts/bench peers runs it beside the others).

#include <chrono>
#include <cstdio>
#include <cstring>

#include "AllocationCounter.h"
#include "DriverTime.h"
#include "PeerWorkload.h"
#include "engine/app/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/OffscreenView.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/StillLayer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kEverything = 0xFFFFFFFF;
const engine::PhysicsMaterial kElastic(0.1f, 1.0f, 0.0f);

engine::Texture2D* makeTexture(std::vector<uint8_t> pixels, int width, int height) {
    peers::premultiply(pixels);
    auto* texture = new engine::Texture2D();
    if (!texture->initWithData(pixels.data(), width, height, true)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

void collideWithEverything(engine::PhysicsBody* body) {
    body->setContactTestBitmask(kEverything);
    body->setCollisionBitmask(kEverything);
    body->setCategoryBitmask(kEverything);
}

// The workload's scene; null when a texture or body cannot be made.
engine::Scene* makeScene(const peers::Layout& layout) {
    engine::Scene* scene = engine::Scene::createWithPhysics();
    scene->getPhysicsWorld()->setGravity(engine::Vec2::ZERO);
    engine::Texture2D* background = makeTexture(peers::backgroundPixels(), peers::kWidth, peers::kHeight);
    engine::Texture2D* ball = makeTexture(peers::ballPixels(), peers::kBallTexture, peers::kBallTexture);
    engine::Texture2D* mark = makeTexture(peers::markPixels(), peers::kMarkTexture, peers::kMarkTexture);
    if (!background || !ball || !mark)
        return nullptr;

    // What never moves is drawn once into a layer of its own, which covers the frame opaquely.
    engine::StillLayer* still = engine::StillLayer::create();
    still->getPicture().setOpaque(true);
    scene->addChild(still, 0);
    engine::Sprite* ground = engine::Sprite::createWithTexture(background);
    ground->setPosition(engine::Vec2(peers::kWidth / 2.0f, peers::kHeight / 2.0f));
    still->addChild(ground, 0);
    for (const peers::Point& p : layout.marks) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(mark);
        sprite->setScale(peers::kMarkScale);
        sprite->setPosition(engine::Vec2(p.x, p.y));
        still->addChild(sprite, 1);
    }
    for (const peers::Wall& wall : peers::walls()) {
        engine::Node* node = engine::Node::create();
        node->setPosition(engine::Vec2(wall.centre.x, wall.centre.y));
        engine::PhysicsBody* body =
            engine::PhysicsBody::createBox(engine::Size(wall.size.x, wall.size.y), kElastic);
        if (!body)
            return nullptr;
        body->setDynamic(false);
        collideWithEverything(body);
        node->setPhysicsBody(body);
        scene->addChild(node, 1);
    }
    for (int i = 0; i < peers::kBalls; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(ball);
        sprite->setPosition(engine::Vec2(layout.ballStarts[i].x, layout.ballStarts[i].y));
        engine::PhysicsBody* body = engine::PhysicsBody::createCircle(peers::kBallRadius, kElastic);
        if (!body)
            return nullptr;
        body->setMass(1);
        collideWithEverything(body);
        sprite->setPhysicsBody(body);
        body->setVelocity(engine::Vec2(layout.ballVelocities[i].x, layout.ballVelocities[i].y));
        scene->addChild(sprite, 2);
    }
    return scene;
}

// The measured frames, in a function of their own so that callgrind can count them alone
// (scripts/bench-instructions); the allocations made in them.
__attribute__((noinline)) size_t runSteadyFrames(engine::Director* director, peers::Timings& timings) {
    size_t allocations = 0;
    for (int frame = 0; frame < peers::kFrames; ++frame) {
        bench::resetFinishSeconds();
        const size_t allocationsBefore = bench::allocationCount();
        const Clock::time_point start = Clock::now();
        director->mainLoop();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        timings.add(seconds, bench::finishSeconds());
        allocations += bench::allocationCount() - allocationsBefore;
    }
    return allocations;
}

}  // namespace

int main(int argc, char** argv) {
    const int markCount = peers::markCount(argc, argv);
    const bool x11 = argc > 2 && std::strcmp(argv[2], "--x11") == 0;
    engine::Director* director = engine::Director::getInstance();
    engine::OffscreenView* view = engine::OffscreenView::create(
        "wexolo-peer", peers::kWidth, peers::kHeight,
        x11 ? engine::OffscreenView::Surface::HiddenWindow : engine::OffscreenView::Surface::Offscreen);
    if (!view) {
        std::fprintf(stderr, "ours: no offscreen view\n");
        return 1;
    }
    director->setOpenGLView(view);
    engine::Scene* scene = makeScene(peers::layout(markCount));
    if (!scene) {
        std::fprintf(stderr, "ours: cannot build the scene\n");
        return 1;
    }
    director->runWithScene(scene);

    for (int frame = 0; frame < peers::kWarmUpFrames; ++frame)
        director->mainLoop();
    peers::Timings timings;
    const size_t allocations = runSteadyFrames(director, timings);
    peers::report(x11 ? "ours-x11" : "ours", markCount, timings,
                  static_cast<double>(allocations) / peers::kFrames, "allocs_per_frame");
    director->end();
    return 0;
}
