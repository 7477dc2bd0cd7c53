// Our physics world against plain Chipmunk on an identical space. The bodies are the heaviest shipped
// stage's (walls, goal, balls, in scene units and at their scene positions), each ball sent off at its
// own speed and angle, optionally with a blast's 36 particles flying out through them; both sides have
// the same shapes, bodies, masks, dt (1/60 s) and iterations, and the reference filters pairs with the
// same rule. Both are stepped 600 times from a fresh build, in turns; the ratio is a counter, and a separate
// run checks that both end with bit-identical positions and velocities (the program fails otherwise).
// Run: build/bench/bench_physics

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchGame.h"
#include "Game/World/GameWorld.h"
#include "InTurns.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeBox.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace {

// Both worlds get this same float. The reference widens it for Chipmunk, so writing the step as a
// double there would be a slightly different number and the bit comparison could fail.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kSteps = 600;
constexpr int kBlastParticles = 36;
constexpr float kParticleRadius = 3.0f;
constexpr float kParticleSpeed = 300.0f;

// A copy by value of what is needed to rebuild one body. It keeps no pointer into the stage, so
// worlds can still be built from it after readStage has replaced the scene.
struct BodyRecipe {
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

// Both lists are filled once by readStage, before any world is built, and are only copied after
// that. Their order is the body index that identicalEnd compares by.
std::vector<BodyRecipe> gStageBodies;
std::vector<BodyRecipe> gBlastBodies;

// Scene-space bodies of the built stage, balls given a velocity each.
bool readStage(int stage) {
    // A stage that fails to start gives a null scene and takes the same way out as a scene without
    // physics.
    engine::Scene* scene =
        bench::startStage(stage) ? engine::Director::getInstance()->getRunningScene() : nullptr;
    if (!scene || !scene->getPhysicsWorld())
        return false;
    int ball = 0;
    for (const engine::PhysicsBody* body : scene->getPhysicsWorld()->getAllBodies()) {
        // Only the first shape of a body is read. A body with no shape or no node is skipped.
        const engine::PhysicsShape* shape = body->getShapes().empty() ? nullptr : body->getShapes().front();
        if (!shape || !body->getNode())
            continue;
        BodyRecipe recipe;
        // What moves is decided by the category alone, not by the body's own dynamic flag:
        // everything that is not exactly a ball becomes static.
        recipe.dynamic = body->getCategoryBitmask() == GameWorld::kCategoryBall;
        if (const auto* circle = dynamic_cast<const engine::PhysicsShapeCircle*>(shape)) {
            recipe.circle = true;
            recipe.radius = circle->getRadius();
        } else if (const auto* box = dynamic_cast<const engine::PhysicsShapeBox*>(shape)) {
            recipe.box = box->getSize();
        } else {
            // Shapes other than circles and boxes are left out here, before the ball counter moves
            // on, so they do not change the velocities of later balls.
            continue;
        }
        const engine::AffineTransform t = body->getNode()->getNodeToWorldTransform();
        recipe.position = body->getPosition();
        // atan2 gives counter-clockwise radians while a node's rotation is clockwise degrees,
        // hence the minus sign: a = 0, b = 1 is a quarter turn counter-clockwise and is stored as
        // -90. The world transform also takes in the rotation of the parents, which the rebuilt
        // node will not have.
        recipe.rotation = -std::atan2(t.b, t.a) * 180.0f / static_cast<float>(M_PI);
        recipe.mass = 1;
        recipe.restitution = shape->getMaterial().restitution;
        recipe.friction = shape->getMaterial().friction;
        recipe.category = body->getCategoryBitmask();
        recipe.contactTest = body->getContactTestBitmask();
        recipe.collision = body->getCollisionBitmask();
        if (recipe.dynamic) {
            // The velocities depend only on the ball's index, so each run is the same. Ball 0
            // leaves at 0.7 rad and speed 150, ball 6 at 8.5 rad and 270; ball 7 is back at 150
            // but at 9.8 rad.
            const float angle = 0.7f + 1.3f * static_cast<float>(ball);
            const float speed = 150.0f + 20.0f * static_cast<float>(ball % 7);
            recipe.velocity = engine::Vec2(std::cos(angle), std::sin(angle)) * speed;
            ++ball;
        }
        gStageBodies.push_back(recipe);
    }
    // A blast beside the first ball, its particles flying out through everything.
    engine::Vec2 centre = gStageBodies.empty() ? engine::Vec2::ZERO : gStageBodies.front().position;
    for (const BodyRecipe& recipe : gStageBodies) {
        if (recipe.dynamic) {
            // Two radii below the ball's centre: for a ball of radius 10 the blast starts 20 below
            // it, which leaves 7 units between the ball's edge and the particles of radius 3.
            centre = recipe.position + engine::Vec2(0, -2 * recipe.radius);
            break;
        }
    }
    for (int k = 0; k < kBlastParticles; ++k) {
        // Steps of 10 degrees, from 0 for the first particle to 350 for the last, so 36 of them
        // close the circle evenly. Another particle count needs another step.
        const float angle = static_cast<float>(10 * k) * static_cast<float>(M_PI) / 180.0f;
        BodyRecipe recipe;
        recipe.dynamic = true;
        recipe.circle = true;
        recipe.radius = kParticleRadius;
        recipe.position = centre;
        recipe.restitution = 1;
        recipe.category = GameWorld::kCategoryBlast;
        recipe.contactTest = GameWorld::kContactBlast;
        recipe.collision = GameWorld::kCollisionBlast;
        recipe.velocity = engine::Vec2(std::cos(angle), std::sin(angle)) * kParticleSpeed;
        gBlastBodies.push_back(recipe);
    }
    // Off the game scene, so that no game listener hears the benchmark's contacts.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // These frames let the director act on the replacement before any world is built.
    bench::runFrames(2);
    // Without a ball nothing would move and there would be nothing to measure, so main gives up on
    // false.
    return ball > 0;
}

std::vector<BodyRecipe> recipesFor(bool withBlast) {
    // The blast goes after the stage's bodies, so these keep the same indices with and without it.
    std::vector<BodyRecipe> recipes = gStageBodies;
    if (withBlast)
        recipes.insert(recipes.end(), gBlastBodies.begin(), gBlastBodies.end());
    return recipes;
}

// --- ours: a physics scene with one node per body ---

struct OurWorld {
    explicit OurWorld(const std::vector<BodyRecipe>& recipes) : scene(engine::Scene::createWithPhysics()) {
        // This reference is the world's own and is given back in the destructor; it keeps the
        // scene alive whatever the autorelease pool does.
        scene->retain();
        scene->getPhysicsWorld()->setGravity(engine::Vec2::ZERO);
        for (const BodyRecipe& recipe : recipes) {
            engine::PhysicsBody* body =
                recipe.circle ? engine::PhysicsBody::createCircle(recipe.radius, engine::PhysicsMaterial(1, recipe.restitution, recipe.friction))
                            : engine::PhysicsBody::createBox(recipe.box, engine::PhysicsMaterial(1, recipe.restitution, recipe.friction));
            body->setDynamic(recipe.dynamic);
            if (recipe.dynamic) {
                body->setMass(recipe.mass);
                // Matches the infinite moment of the reference's balls. If one side could spin,
                // contacts would turn out differently.
                body->setRotationEnable(false);
            }
            body->setCategoryBitmask(recipe.category);
            body->setContactTestBitmask(recipe.contactTest);
            body->setCollisionBitmask(recipe.collision);
            engine::Node* node = engine::Node::create();
            node->setPosition(recipe.position);
            node->setRotation(recipe.rotation);
            node->setPhysicsBody(body);
            // Children are added in recipe order with no z-order given, since identicalEnd pairs
            // child i with body i of the plain world.
            scene->addChild(node);
            body->setVelocity(recipe.velocity);
        }
        // The director never runs this scene, so entering it, and leaving it in the destructor, is
        // done by hand.
        scene->onEnter();
    }
    ~OurWorld() {
        scene->onExit();
        scene->release();
    }
    // Steps the physics world directly, without a director frame, so that only physics is timed.
    void step() { scene->getPhysicsWorld()->update(kStep); }

    engine::Scene* scene;
};

// --- the reference: the same space built with Chipmunk alone ---

struct Filter {
    uint32_t category;
    uint32_t collision;
};

// Runs when two shapes first touch; returning false makes Chipmunk ignore the pair until they
// separate. Both sides must accept: categories 1 and 2 with collision masks 2 and 1 collide, but
// if the second mask is 0 the pair passes through. The rule is symmetric, so the order of the
// shapes does not matter.
cpBool referenceBegin(cpArbiter* arbiter, cpSpace*, cpDataPointer) {
    cpShape* a = nullptr;
    cpShape* b = nullptr;
    cpArbiterGetShapes(arbiter, &a, &b);
    const auto* fa = static_cast<const Filter*>(cpShapeGetUserData(a));
    const auto* fb = static_cast<const Filter*>(cpShapeGetUserData(b));
    return (fa->category & fb->collision) != 0 && (fb->category & fa->collision) != 0;
}

struct PlainWorld {
    explicit PlainWorld(const std::vector<BodyRecipe>& recipes) : space(cpSpaceNew()) {
        // Each shape keeps a pointer to its element of this vector. With room reserved for one
        // filter per recipe, push_back never reallocates; without it, the earlier pointers would
        // dangle.
        filters.reserve(recipes.size());
        cpSpaceSetGravity(space, cpvzero);
        cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space);
        handler->beginFunc = &referenceBegin;
        for (const BodyRecipe& recipe : recipes) {
            // What our world reads from the node: its transform's angle and scale, in float.
            engine::Node* node = engine::Node::create();
            node->setPosition(recipe.position);
            node->setRotation(recipe.rotation);
            const engine::AffineTransform t = node->getNodeToParentTransform();
            // The angle goes from degrees through a float matrix and back on purpose. Converting
            // the degrees directly could differ in the last bits, and so could taking the scales
            // as exactly 1.
            const float angle = std::atan2(t.b, t.a);
            const float scaleX = std::hypot(t.a, t.b);
            const float scaleY = std::hypot(t.c, t.d);

            cpBody* body = cpBodyNew(1, INFINITY);
            if (recipe.dynamic) {
                cpBodySetMass(body, recipe.mass);
                cpBodySetMoment(body, INFINITY);
            } else {
                cpBodySetType(body, CP_BODY_TYPE_STATIC);
            }
            cpShape* shape = nullptr;
            if (recipe.circle) {
                shape = cpCircleShapeNew(body, recipe.radius * scaleX, cpvzero);
            } else {
                // The size is multiplied by the scale in float and only then halved as cpFloat. A
                // width of 100 at scale 1 gives a box from -50 to 50. Changing the types or the
                // order can change the rounding.
                const cpFloat hw = recipe.box.width * scaleX * 0.5;
                const cpFloat hh = recipe.box.height * scaleY * 0.5;
                shape = cpBoxShapeNew2(body, cpBBNew(-hw, -hh, hw, hh), 0);
            }
            cpShapeSetElasticity(shape, recipe.restitution);
            cpShapeSetFriction(shape, recipe.friction);
            // Chipmunk's own filter comes first and uses the contact test mask: a pair whose
            // categories and masks do not match both ways never reaches referenceBegin, which then
            // applies the collision masks.
            cpShapeSetFilter(shape, cpShapeFilterNew(CP_NO_GROUP, recipe.category, recipe.contactTest));
            filters.push_back(Filter{recipe.category, recipe.collision});
            cpShapeSetUserData(shape, &filters.back());
            // Position and angle are set before the shape joins the space, because Chipmunk works
            // out a static shape's bounds when it is added and does not refresh them at each step.
            cpBodySetPosition(body, cpv(recipe.position.x, recipe.position.y));
            cpBodySetAngle(body, angle);
            cpSpaceAddBody(space, body);
            cpSpaceAddShape(space, shape);
            if (recipe.dynamic)
                cpBodySetVelocity(body, cpv(recipe.velocity.x, recipe.velocity.y));
            bodies.push_back(body);
            shapes.push_back(shape);
        }
    }
    ~PlainWorld() {
        // Shapes go before the bodies they point to, and the space last, since cpSpaceFree frees
        // neither.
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

using Clock = std::chrono::steady_clock;

// Seconds for kSteps steps of a world built fresh (the build and teardown are not timed).
template <typename World>
double timedSteps(const std::vector<BodyRecipe>& recipes) {
    auto* world = new World(recipes);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kSteps; ++i)
        world->step();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The world goes before the pool is cleared. The plain world needs the clearing too, as it
    // makes a node per recipe to read its transform.
    delete world;
    // No frame drains the pool here: without this, every world's nodes would pile up.
    engine::AutoreleasePool::current().clear();
    return seconds;
}

// Our world and the plain space, stepped in turns; the time is ours, the ratio that of the sums.
void BM_OursAgainstPlain(benchmark::State& state) {
    const std::vector<BodyRecipe> recipes = recipesFor(state.range(0) != 0);
    const bench::TurnSums sums = bench::runInTurns(
        state, [&] { return timedSteps<OurWorld>(recipes); }, [&] { return timedSteps<PlainWorld>(recipes); });
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["bodies"] = static_cast<double>(recipes.size());
    // Milliseconds for a whole run of kSteps steps, not for one step: 1.2 s summed over 10
    // iterations shows as 120.
    state.counters["ours_ms"] = sums.ours / iterations * 1e3;
    state.counters["plain_ms"] = sums.reference / iterations * 1e3;
    state.counters["ours/plain"] = sums.reference > 0 ? sums.ours / sums.reference : 0;
}

// Positions and velocities of both after the same steps, compared bit for bit, body by body.
bool identicalEnd(bool withBlast, int steps) {
    const std::vector<BodyRecipe> recipes = recipesFor(withBlast);
    OurWorld ours(recipes);
    PlainWorld plain(recipes);
    for (int i = 0; i < steps; ++i) {
        ours.step();
        plain.step();
    }
    const auto& children = ours.scene->getChildren();
    // Also keeps the loop below from indexing past the shorter list.
    if (children.size() != plain.bodies.size())
        return false;
    for (size_t i = 0; i < children.size(); ++i) {
        const engine::PhysicsBody* ourBody = children[i]->getPhysicsBody();
        const engine::Vec2 p = ourBody->getPosition();
        const engine::Vec2 v = ourBody->getVelocity();
        const cpVect rp = cpBodyGetPosition(plain.bodies[i]);
        const cpVect rv = cpBodyGetVelocity(plain.bodies[i]);
        // The reference is narrowed to float, the precision our getters return, so identical means
        // identical as floats. Rotation is not compared.
        const float reference[4] = {static_cast<float>(rp.x), static_cast<float>(rp.y), static_cast<float>(rv.x),
                                    static_cast<float>(rv.y)};
        const float got[4] = {p.x, p.y, v.x, v.y};
        // Comparing bytes is stricter than ==: 0 and -0 count as different.
        if (std::memcmp(reference, got, sizeof got) != 0) {
            std::fprintf(stderr, "bench: body %zu differs after %d steps: (%.9g, %.9g) against (%.9g, %.9g)\n", i,
                         steps, static_cast<double>(p.x), static_cast<double>(p.y), rp.x, rp.y);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!bench::launchGame(bench::ViewKind::NoRender))
        return 1;
    bench::BodyCount count;
    const int stage = bench::heaviestStage(&count);
    // Must come after the launch and before any recipesFor, which would otherwise copy empty
    // lists.
    if (!readStage(stage)) {
        std::fprintf(stderr, "bench: stage %d has no balls to move\n", stage);
        return 1;
    }
    std::printf("stage %d: %zu bodies (%zu shapes); a blast adds %d particles\n", stage, gStageBodies.size(),
                count.shapes, kBlastParticles);
    bool identical = true;
    for (bool blast : {false, true}) {
        // Twice the timed length, 1200 steps or 20 simulated seconds, which gives a small
        // difference more time to grow.
        const bool same = identicalEnd(blast, 2 * kSteps);
        std::printf("bit-identical after %d steps%s: %s\n", 2 * kSteps, blast ? " with a blast" : "",
                    same ? "yes" : "NO");
        identical = identical && same;
    }
    // A mismatch does not stop the timings; it only shows in the exit code at the end.
    benchmark::RegisterBenchmark("BM_OursAgainstPlain", BM_OursAgainstPlain)
        ->ArgName("blast")
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    bench::endGame();
    benchmark::Shutdown();
    return identical ? 0 : 1;
}
