// Our physics world against plain Chipmunk on an identical space. The bodies are the heaviest shipped
// stage's (walls, goal, balls, in scene units and at their scene positions), each ball sent off at its
// own speed and angle, optionally with a blast's 36 particles flying out through them; both sides have
// the same shapes, bodies, masks, dt (1/60 s) and iterations, and the reference filters pairs with the
// same rule. Both are stepped 600 times from a fresh build; the report gives the ratio, and a separate
// run checks that both end with bit-identical positions and velocities (the program fails otherwise).
// Run: build/bench/bench_physics

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "Game/Scene/GameScene.h"
#include "Game/World/GameWorld.h"
#include "engine/app/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeBox.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSteps = 600;
constexpr int kBlastParticles = 36;
constexpr float kParticleRadius = 3.0f;
constexpr float kParticleSpeed = 300.0f;

struct BodySpec {
    bool dynamic = false;
    bool circle = false;
    float radius = 0;  // scene units
    engine::Size box;  // scene units
    engine::Vec2 position;
    float rotation = 0;  // node degrees, clockwise
    float mass = 1;
    float restitution = 0;
    float friction = 0;
    uint32_t category = 0;
    uint32_t contactTest = 0;
    uint32_t collision = 0;
    engine::Vec2 velocity;
};

std::vector<BodySpec> gStageBodies;
std::vector<BodySpec> gBlastBodies;

// Scene-space bodies of the built stage, balls given a velocity each.
bool readStage(int stage) {
    GameScene* scene = bench::startStage(stage);
    if (!scene || !scene->getPhysicsWorld())
        return false;
    int ball = 0;
    for (const engine::PhysicsBody* body : scene->getPhysicsWorld()->getAllBodies()) {
        const engine::PhysicsShape* shape = body->getShapes().empty() ? nullptr : body->getShapes().front();
        if (!shape || !body->getNode())
            continue;
        BodySpec spec;
        spec.dynamic = body->getCategoryBitmask() == GameWorld::kCategoryBall;
        if (const auto* circle = dynamic_cast<const engine::PhysicsShapeCircle*>(shape)) {
            spec.circle = true;
            spec.radius = circle->getRadius();
        } else if (const auto* box = dynamic_cast<const engine::PhysicsShapeBox*>(shape)) {
            spec.box = box->getSize();
        } else {
            continue;
        }
        const engine::AffineTransform t = body->getNode()->getNodeToWorldTransform();
        spec.position = body->getPosition();
        spec.rotation = -std::atan2(t.b, t.a) * 180.0f / static_cast<float>(M_PI);
        spec.mass = 1;
        spec.restitution = shape->getMaterial().restitution;
        spec.friction = shape->getMaterial().friction;
        spec.category = body->getCategoryBitmask();
        spec.contactTest = body->getContactTestBitmask();
        spec.collision = body->getCollisionBitmask();
        if (spec.dynamic) {
            const float angle = 0.7f + 1.3f * static_cast<float>(ball);
            const float speed = 150.0f + 20.0f * static_cast<float>(ball % 7);
            spec.velocity = engine::Vec2(std::cos(angle), std::sin(angle)) * speed;
            ++ball;
        }
        gStageBodies.push_back(spec);
    }
    // A blast beside the first ball, its particles flying out through everything.
    engine::Vec2 centre = gStageBodies.empty() ? engine::Vec2::ZERO : gStageBodies.front().position;
    for (const BodySpec& spec : gStageBodies) {
        if (spec.dynamic) {
            centre = spec.position + engine::Vec2(0, -2 * spec.radius);
            break;
        }
    }
    for (int k = 0; k < kBlastParticles; ++k) {
        const float angle = static_cast<float>(10 * k) * static_cast<float>(M_PI) / 180.0f;
        BodySpec spec;
        spec.dynamic = true;
        spec.circle = true;
        spec.radius = kParticleRadius;
        spec.position = centre;
        spec.restitution = 1;
        spec.category = GameWorld::kCategoryBlast;
        spec.contactTest = GameWorld::kContactBlast;
        spec.collision = GameWorld::kCollisionBlast;
        spec.velocity = engine::Vec2(std::cos(angle), std::sin(angle)) * kParticleSpeed;
        gBlastBodies.push_back(spec);
    }
    // Off the game scene, so that no game listener hears the benchmark's contacts.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    bench::runFrames(2);
    return ball > 0;
}

std::vector<BodySpec> specsFor(bool withBlast) {
    std::vector<BodySpec> specs = gStageBodies;
    if (withBlast)
        specs.insert(specs.end(), gBlastBodies.begin(), gBlastBodies.end());
    return specs;
}

// --- ours: a physics scene with one node per body ---

struct OurWorld {
    explicit OurWorld(const std::vector<BodySpec>& specs) : scene(engine::Scene::createWithPhysics()) {
        scene->retain();
        scene->getPhysicsWorld()->setGravity(engine::Vec2::ZERO);
        for (const BodySpec& spec : specs) {
            engine::PhysicsBody* body =
                spec.circle ? engine::PhysicsBody::createCircle(spec.radius, engine::PhysicsMaterial(1, spec.restitution, spec.friction))
                            : engine::PhysicsBody::createBox(spec.box, engine::PhysicsMaterial(1, spec.restitution, spec.friction));
            body->setDynamic(spec.dynamic);
            if (spec.dynamic) {
                body->setMass(spec.mass);
                body->setRotationEnable(false);
            }
            body->setCategoryBitmask(spec.category);
            body->setContactTestBitmask(spec.contactTest);
            body->setCollisionBitmask(spec.collision);
            engine::Node* node = engine::Node::create();
            node->setPosition(spec.position);
            node->setRotation(spec.rotation);
            node->setPhysicsBody(body);
            scene->addChild(node);
            body->setVelocity(spec.velocity);
        }
        scene->onEnter();
    }
    ~OurWorld() {
        scene->onExit();
        scene->release();
    }
    void step() { scene->getPhysicsWorld()->update(kStep); }

    engine::Scene* scene;
};

// --- the reference: the same space built with Chipmunk alone ---

struct Filter {
    uint32_t category;
    uint32_t collision;
};

cpBool referenceBegin(cpArbiter* arbiter, cpSpace*, cpDataPointer) {
    cpShape* a = nullptr;
    cpShape* b = nullptr;
    cpArbiterGetShapes(arbiter, &a, &b);
    const auto* fa = static_cast<const Filter*>(cpShapeGetUserData(a));
    const auto* fb = static_cast<const Filter*>(cpShapeGetUserData(b));
    return (fa->category & fb->collision) != 0 && (fb->category & fa->collision) != 0;
}

struct PlainWorld {
    explicit PlainWorld(const std::vector<BodySpec>& specs) : space(cpSpaceNew()) {
        filters.reserve(specs.size());
        cpSpaceSetGravity(space, cpvzero);
        cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space);
        handler->beginFunc = &referenceBegin;
        for (const BodySpec& spec : specs) {
            // What our world reads from the node: its transform's angle and scale, in float.
            engine::Node* node = engine::Node::create();
            node->setPosition(spec.position);
            node->setRotation(spec.rotation);
            const engine::AffineTransform t = node->getNodeToParentTransform();
            const float angle = std::atan2(t.b, t.a);
            const float scaleX = std::hypot(t.a, t.b);
            const float scaleY = std::hypot(t.c, t.d);

            cpBody* body = cpBodyNew(1, INFINITY);
            if (spec.dynamic) {
                cpBodySetMass(body, spec.mass);
                cpBodySetMoment(body, INFINITY);
            } else {
                cpBodySetType(body, CP_BODY_TYPE_STATIC);
            }
            cpShape* shape = nullptr;
            if (spec.circle) {
                shape = cpCircleShapeNew(body, spec.radius * scaleX, cpvzero);
            } else {
                const cpFloat hw = spec.box.width * scaleX * 0.5;
                const cpFloat hh = spec.box.height * scaleY * 0.5;
                shape = cpBoxShapeNew2(body, cpBBNew(-hw, -hh, hw, hh), 0);
            }
            cpShapeSetElasticity(shape, spec.restitution);
            cpShapeSetFriction(shape, spec.friction);
            cpShapeSetFilter(shape, cpShapeFilterNew(CP_NO_GROUP, spec.category, spec.contactTest));
            filters.push_back(Filter{spec.category, spec.collision});
            cpShapeSetUserData(shape, &filters.back());
            cpBodySetPosition(body, cpv(spec.position.x, spec.position.y));
            cpBodySetAngle(body, angle);
            cpSpaceAddBody(space, body);
            cpSpaceAddShape(space, shape);
            if (spec.dynamic)
                cpBodySetVelocity(body, cpv(spec.velocity.x, spec.velocity.y));
            bodies.push_back(body);
            shapes.push_back(shape);
        }
    }
    ~PlainWorld() {
        for (cpShape* shape : shapes) {
            cpSpaceRemoveShape(space, shape);
            cpShapeFree(shape);
        }
        for (cpBody* body : bodies) {
            cpSpaceRemoveBody(space, body);
            cpBodyFree(body);
        }
        cpSpaceFree(space);
    }
    void step() { cpSpaceStep(space, kStep); }

    cpSpace* space;
    std::vector<Filter> filters;
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
};

template <typename World>
void runSteps(benchmark::State& state, bool withBlast) {
    const std::vector<BodySpec> specs = specsFor(withBlast);
    for (auto _ : state) {
        state.PauseTiming();
        auto* world = new World(specs);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            world->step();
        state.PauseTiming();
        delete world;
        state.ResumeTiming();
    }
    state.counters["bodies"] = static_cast<double>(specs.size());
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(kSteps), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OurWorld(benchmark::State& state) { runSteps<OurWorld>(state, state.range(0) != 0); }
void BM_PlainChipmunk(benchmark::State& state) { runSteps<PlainWorld>(state, state.range(0) != 0); }

// Positions and velocities of both after the same steps, compared bit for bit, body by body.
bool identicalEnd(bool withBlast, int steps) {
    const std::vector<BodySpec> specs = specsFor(withBlast);
    OurWorld ours(specs);
    PlainWorld plain(specs);
    for (int i = 0; i < steps; ++i) {
        ours.step();
        plain.step();
    }
    const auto& children = ours.scene->getChildren();
    if (children.size() != plain.bodies.size())
        return false;
    for (size_t i = 0; i < children.size(); ++i) {
        const engine::PhysicsBody* ourBody = children[i]->getPhysicsBody();
        const engine::Vec2 p = ourBody->getPosition();
        const engine::Vec2 v = ourBody->getVelocity();
        const cpVect rp = cpBodyGetPosition(plain.bodies[i]);
        const cpVect rv = cpBodyGetVelocity(plain.bodies[i]);
        const float reference[4] = {static_cast<float>(rp.x), static_cast<float>(rp.y), static_cast<float>(rv.x),
                                    static_cast<float>(rv.y)};
        const float got[4] = {p.x, p.y, v.x, v.y};
        if (std::memcmp(reference, got, sizeof got) != 0) {
            std::fprintf(stderr, "bench: body %zu differs after %d steps: (%.9g, %.9g) against (%.9g, %.9g)\n", i,
                         steps, static_cast<double>(p.x), static_cast<double>(p.y), rp.x, rp.y);
            return false;
        }
    }
    return true;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            auto& table = run.run_name.function_name == "BM_OurWorld" ? _ours : _plain;
            table[run.run_name.args] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s  %12s  %16s  %12s\n", "case", "ours (ms)", "Chipmunk (ms)", "ours / plain");
        for (const auto& [key, ours] : _ours) {
            const auto plain = _plain.find(key);
            if (plain != _plain.end())
                std::printf("%-10s  %12.3f  %16.3f  %12.3f\n", key.c_str(), ours, plain->second, ours / plain->second);
        }
    }

private:
    std::map<std::string, double> _ours;
    std::map<std::string, double> _plain;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!bench::launchGame(bench::ViewKind::NoRender))
        return 1;
    bench::BodyCount count;
    const int stage = bench::heaviestStage(&count);
    if (!readStage(stage)) {
        std::fprintf(stderr, "bench: stage %d has no balls to move\n", stage);
        return 1;
    }
    std::printf("stage %d: %zu bodies (%zu shapes); a blast adds %d particles\n", stage, gStageBodies.size(),
                count.shapes, kBlastParticles);
    bool identical = true;
    for (bool blast : {false, true}) {
        const bool same = identicalEnd(blast, 2 * kSteps);
        std::printf("bit-identical after %d steps%s: %s\n", 2 * kSteps, blast ? " with a blast" : "",
                    same ? "yes" : "NO");
        identical = identical && same;
    }
    for (auto* b : {benchmark::RegisterBenchmark("BM_OurWorld", BM_OurWorld),
                    benchmark::RegisterBenchmark("BM_PlainChipmunk", BM_PlainChipmunk)})
        b->ArgName("blast")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::endGame();
    benchmark::Shutdown();
    return identical ? 0 : 1;
}
