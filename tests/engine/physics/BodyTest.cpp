// Body mass, kind and impulses, and how bodies follow their nodes into and out of the world.

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "support/AssertionCapture.h"
#include "support/LogCapture.h"

namespace physics_test {
namespace {

using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsMaterial;
using engine::Vec2;

// Checks what a body does to its own mass and velocity, and when it belongs to a node and a world.
// The first tests set mass or velocity and read the result back, some of them without a world. The
// later ones attach bodies to nodes, move those nodes between scenes and parents, and read getNode
// and getWorld after each move. Tests that keep a body or node past its removal retain it first
// and release it at the end.
TEST_F(PhysicsTest, AnImpulseChangesTheVelocityByImpulseOverMass) {
    struct ImpulseCase {
        const char* label;
        float mass;
        Vec2 impulse;
        Vec2 velocity;
    };
    const ImpulseCase cases[] = {
        {"the strongest blast push on a ball", 1, Vec2(-200, 0), Vec2(-200, 0)},
        {"a diagonal push", 1, Vec2(30, -40), Vec2(30, -40)},
        {"twice the mass", 2, Vec2(50, 0), Vec2(25, 0)},
    };
    for (const ImpulseCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The framework calls SetUp and TearDown once per test, so each row rebuilds the world by
        // hand; otherwise balls from earlier rows would still be in it.
        TearDown();
        SetUp();
        PhysicsBody* ball = makeBody(kBall);
        ball->setMass(c.mass);
        addBodyNode(ball, Vec2(100, 100));

        ball->applyImpulse(c.impulse);

        // Velocity is impulse divided by mass: 50 on a mass of 2 gives 25, and the second push
        // makes it 50.
        EXPECT_FLOAT_EQ(ball->getVelocity().x, c.velocity.x);
        EXPECT_FLOAT_EQ(ball->getVelocity().y, c.velocity.y);
        // A second impulse adds up.
        ball->applyImpulse(c.impulse);
        EXPECT_FLOAT_EQ(ball->getVelocity().x, 2 * c.velocity.x);
    }
}

TEST_F(PhysicsTest, StaticBodiesIgnoreImpulsesAndVelocities) {
    PhysicsBody* wall = makeBody(kWall);
    addBodyNode(wall, Vec2(100, 100));

    wall->applyImpulse(Vec2(50, 0));
    wall->setVelocity(Vec2(10, 0));
    runFrames(10);

    EXPECT_EQ(wall->getVelocity(), Vec2::ZERO);
    EXPECT_EQ(wall->getPosition(), Vec2(100, 100));
    // With infinite mass, impulse over mass is zero for every finite impulse.
    EXPECT_EQ(wall->getMass(), INFINITY);
}

TEST_F(PhysicsTest, MassAndMomentComeFromTheShapesUnlessSet) {
    // Mass is density times area, and a disc's moment is m * r * r / 2. With radius 10 and density
    // 2 the mass is about 628.3 and the moment about 31416.
    const float area = static_cast<float>(M_PI) * kRadius * kRadius;
    struct MassCase {
        const char* label;
        std::function<void(PhysicsBody*)> setUp;
        float mass;
        float moment;  // INFINITY when rotation is locked
    };
    const MassCase cases[] = {
        {"density 2", [](PhysicsBody*) {}, 2 * area, 2 * area * kRadius * kRadius / 2},
        {"mass set", [](PhysicsBody* b) { b->setMass(3); }, 3, 3 * kRadius * kRadius / 2},
        {"moment set", [](PhysicsBody* b) { b->setMoment(7); }, 2 * area, 7},
        {"rotation locked", [](PhysicsBody* b) { b->setRotationEnable(false); }, 2 * area, INFINITY},
        {"material changed to density 3",
         [](PhysicsBody* b) { b->getShapes()[0]->setMaterial(PhysicsMaterial(3, 1, 0)); }, 3 * area,
         3 * area * kRadius * kRadius / 2},
        {"static, then dynamic again",
         [](PhysicsBody* b) {
             // The static phase reports an infinite mass, so switching back has to bring the value
             // from the shapes back.
             b->setDynamic(false);
             b->setDynamic(true);
         },
         2 * area, 2 * area * kRadius * kRadius / 2},
    };
    for (const MassCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Created directly because makeBody sets a mass, which would hide the one derived from
        // density.
        PhysicsBody* body = PhysicsBody::createCircle(kRadius, PhysicsMaterial(2, 1, 0));
        c.setUp(body);
        // The tolerance is relative, since the expected values run from 3 to tens of thousands.
        EXPECT_NEAR(body->getMass(), c.mass, c.mass * 1e-5f);
        // Infinity minus infinity is not a number, so a locked moment is compared for equality
        // instead of nearness.
        if (std::isinf(c.moment)) {
            EXPECT_EQ(body->getMoment(), INFINITY);
        } else {
            EXPECT_NEAR(body->getMoment(), c.moment, c.moment * 1e-5f);
        }
    }
}

TEST_F(PhysicsTest, BadShapeSizesAndMassesAreRefused) {
    // Must exist before the two create calls so that it catches their errors.
    wexolo_test::LogCapture log;
    EXPECT_EQ(PhysicsBody::createCircle(0), nullptr);
    // One negative side is enough to refuse the box, even though the other is valid.
    EXPECT_EQ(PhysicsBody::createBox(engine::Size(10, -1)), nullptr);
    const std::vector<std::string> logged = log.errors();
    // Stops the test here on a wrong count, before logged[0] and logged[1] are read.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("physics: circle radius 0 is not positive"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("physics: box size 10x-1 is not positive"), std::string::npos) << logged[1];
    PhysicsBody* body = PhysicsBody::createCircle(kRadius);
    body->setMass(2);
    wexolo_test::AssertionCapture assertions;
    body->setMass(-1);
    body->setMass(INFINITY);
    // A refused value leaves the earlier mass of 2 in place.
    EXPECT_FLOAT_EQ(body->getMass(), 2);
    EXPECT_EQ(assertions.count("mass must be positive and finite"), 2u);
    EXPECT_EQ(assertions.count(), 2u);
}

TEST_F(PhysicsTest, ABodyTurnedStaticInTheWorldStopsAndBlocks) {
    PhysicsBody* block = makeBody(kBall);
    addBodyNode(block, Vec2(160, 240));
    block->setVelocity(Vec2(0, 50));
    runFrames(1);
    block->setDynamic(false);
    const Vec2 stoppedAt = block->getPosition();
    PhysicsBody* ball = makeBody(kBall);
    // Placed at the height where the block stopped, about 240.8 after one frame at 50 per second,
    // so the hit is head-on.
    addBodyNode(ball, Vec2(100, stoppedAt.y));
    ball->setVelocity(Vec2(100, 0));

    runFrames(60);

    EXPECT_EQ(block->getPosition(), stoppedAt);
    EXPECT_LT(ball->getVelocity().x, 0);
}

TEST_F(PhysicsTest, ABodyIsInTheWorldWhileItsNodeIsInTheRunningScene) {
    PhysicsBody* body = makeBody(kBall);
    Node* node = Node::create();
    // Holds the node through both removals, where its parent lets go of it; the release at the end
    // balances this.
    node->retain();
    node->setPhysicsBody(body);
    EXPECT_EQ(body->getNode(), node);
    // A node outside the scene gives its body no world yet.
    EXPECT_EQ(body->getWorld(), nullptr);

    _scene->addChild(node);
    EXPECT_EQ(body->getWorld(), _world);
    node->removeFromParentAndCleanup(false);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(_world->getAllBodies().empty());
    _scene->addChild(node);
    EXPECT_EQ(body->getWorld(), _world);

    Node* plainParent = Node::create();
    _scene->addChild(plainParent);
    node->removeFromParentAndCleanup(false);
    plainParent->addChild(node);
    EXPECT_EQ(body->getWorld(), _world);  // any depth under the physics scene
    node->release();
}

TEST_F(PhysicsTest, ABodyIsNotSimulatedInASceneWithoutPhysics) {
    engine::Scene* plain = engine::Scene::create();
    director()->replaceScene(plain);
    // Lets the scene change happen first, so the missing world below is due to the scene having no
    // physics and not to it waiting to run.
    runFrames(1);
    PhysicsBody* body = makeBody(kBall);
    Node* node = Node::create();
    node->setPhysicsBody(body);
    plain->addChild(node);

    EXPECT_EQ(body->getWorld(), nullptr);
}

TEST_F(PhysicsTest, ANodeOwnsAtMostOneBody) {
    PhysicsBody* first = makeBody(kBall);
    Node* node = addBodyNode(first, Vec2(10, 10));
    // The node drops its reference when it gets the second body, and the first is still read
    // afterwards.
    first->retain();
    PhysicsBody* second = makeBody(kBomb);

    node->setPhysicsBody(second);

    EXPECT_EQ(node->getPhysicsBody(), second);
    EXPECT_EQ(first->getNode(), nullptr);
    EXPECT_EQ(first->getWorld(), nullptr);
    EXPECT_EQ(second->getWorld(), _world);
    EXPECT_EQ(_world->getAllBodies(), std::vector<PhysicsBody*>{second});

    // Giving the body to another node takes it from this one.
    Node* other = addBodyNode(nullptr, Vec2(50, 50));
    other->setPhysicsBody(second);
    EXPECT_EQ(node->getPhysicsBody(), nullptr);
    EXPECT_EQ(second->getNode(), other);
    EXPECT_EQ(second->getWorld(), _world);
    // The body takes the place of its new node and does not keep the old (10, 10).
    EXPECT_EQ(second->getPosition(), Vec2(50, 50));
    first->release();
}

TEST_F(PhysicsTest, ADestroyedNodeReleasesItsBody) {
    PhysicsBody* body = makeBody(kBall);
    Node* node = addBodyNode(body, Vec2(10, 10));
    body->retain();
    runFrames(1);  // the autorelease pool lets go of both

    node->removeFromParent();

    EXPECT_EQ(body->getNode(), nullptr);
    EXPECT_EQ(body->getWorld(), nullptr);
    // Only the test's own reference is left, so the destroyed node gave up its share. The node
    // pointer is dangling by now and must not be used.
    EXPECT_EQ(body->getReferenceCount(), 1u);
    body->release();
}

}  // namespace
}  // namespace physics_test
