// Changes made from inside contact callbacks wait for the end of the step and leave everything valid.

#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsShapeCircle.h"

namespace physics_test {
namespace {

using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsContact;
using engine::Vec2;

// Makes a ball hit a wall and changes bodies, shapes or nodes from inside the begin or separate
// callback. Callbacks run while the world is locked in a step, so the tests compare what is
// visible at once, such as a null getWorld, with what shows only after the frame. The contact
// counters record how often each callback ran, and extra frames afterwards show that the world can
// still step. One test takes a body out between steps instead, and its separate listener then
// removes another.
constexpr Vec2 kBallStart{100, 240};
constexpr Vec2 kWallPosition{160, 240};
// The ball, radius 10, meets the wall's face at x 150 when its centre reaches 140: 40 units at 100
// per second, or about 24 frames, well inside the 60 allowed.
constexpr Vec2 kBallVelocity{100, 0};

// The two shapes come in either order, so this picks the body by category. It returns B's body
// without checking it, so the pair has to contain a ball.
PhysicsBody* ballOf(PhysicsContact& contact) {
    PhysicsBody* a = contact.getShapeA()->getBody();
    return a->getCategoryBitmask() == kBall.category ? a : contact.getShapeB()->getBody();
}

TEST_F(PhysicsTest, ABodyTakenOutInsideBeginStaysValidUntilTheStepEnds) {
    struct RemovalCase {
        const char* label;
        std::function<void(PhysicsBody* ball)> remove;
        bool keepsNode;     // the body still belongs to its node when the contact ends
        bool nodeSurvives;  // the node is still in the scene
    };
    const RemovalCase cases[] = {
        {"removeFromWorld", [](PhysicsBody* ball) { ball->removeFromWorld(); }, true, true},
        {"the node drops its body", [](PhysicsBody* ball) { ball->getNode()->setPhysicsBody(nullptr); },
         false, true},
        {"the node is removed and destroyed", [](PhysicsBody* ball) { ball->getNode()->removeFromParent(); },
         false, false},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        ContactCounter counter;
        counter.begin = [&c](PhysicsContact& contact) {
            PhysicsBody* ball = ballOf(contact);
            // By now the autorelease pool has been emptied by earlier frames, so destroying the
            // node gives up the body's owning reference. The reads below need the world to keep
            // the body alive until the step ends.
            c.remove(ball);
            EXPECT_EQ(ball->getWorld(), nullptr);
            // Still usable for the rest of the callback.
            EXPECT_EQ(ball->getShapes().size(), 1u);
            EXPECT_EQ(ballOf(contact), ball);
            return true;
        };
        // Null is also the expected result when the node let go of its body; the separate count of
        // 1 is what proves that the callback ran.
        Node* separatedNode = nullptr;
        counter.separate = [&separatedNode](PhysicsContact& contact) {
            separatedNode = ballOf(contact)->getNode();
        };
        listen(&counter);
        Node* ballNode = addBodyNode(makeBody(kBall), kBallStart);
        ballNode->getPhysicsBody()->setVelocity(kBallVelocity);
        PhysicsBody* wall = makeBody(kWall);
        addBodyNode(wall, kWallPosition);

        runFrames(60);

        EXPECT_EQ(counter.begins, 1);
        // Leaving the world while touching ends the contact.
        EXPECT_EQ(counter.separates, 1);
        EXPECT_EQ(_world->getAllBodies(), std::vector<PhysicsBody*>{wall});
        EXPECT_EQ(separatedNode, c.keepsNode ? ballNode : nullptr);
        // In the last row ballNode has been destroyed, so it may be dereferenced only when the row
        // says it survives.
        if (c.nodeSurvives) {
            EXPECT_EQ(ballNode->getParent(), _scene);
        }
    }
}

TEST_F(PhysicsTest, ChangesToTheSpaceInsideBeginTakeEffectAfterTheStep) {
    struct ChangeCase {
        const char* label;
        // Runs inside the begin callback of the ball hitting the wall.
        std::function<void(PhysicsTest* test, PhysicsBody* ball)> change;
        // Runs after the frame of that callback.
        std::function<void(PhysicsTest* test, PhysicsBody* ball)> check;
    };
    const ChangeCase cases[] = {
        {"impulse",
         [](PhysicsTest*, PhysicsBody* ball) {
             ball->applyImpulse(Vec2(0, 50));
             // The impulse is held back: the velocity is unchanged inside the callback and turns
             // to 50 / 1 = 50 after the step. The wall pushes along x only, so y shows the impulse
             // alone.
             EXPECT_EQ(ball->getVelocity().y, 0);
         },
         [](PhysicsTest*, PhysicsBody* ball) { EXPECT_FLOAT_EQ(ball->getVelocity().y, 50); }},
        {"a new body",
         [](PhysicsTest* test, PhysicsBody*) {
             PhysicsBody* body = makeBody(kBall);
             // Marks the new body so the check can tell it from the ball that entered earlier.
             body->setTag(7);
             test->addBodyNode(body, Vec2(20, 20));
         },
         [](PhysicsTest* test, PhysicsBody*) {
             // Ball, wall and the new body. A wrong size ends the check before back() is read.
             ASSERT_EQ(test->_world->getAllBodies().size(), 3u);
             PhysicsBody* added = test->_world->getAllBodies().back();
             EXPECT_EQ(added->getTag(), 7);
             EXPECT_EQ(added->getPosition(), Vec2(20, 20));
         }},
        {"the ball turns static", [](PhysicsTest*, PhysicsBody* ball) { ball->setDynamic(false); },
         [](PhysicsTest*, PhysicsBody* ball) {
             // The ball was moving at 100 per second; turning static has to clear that as well as
             // make the mass infinite.
             EXPECT_EQ(ball->getVelocity(), Vec2::ZERO);
             EXPECT_EQ(ball->getMass(), INFINITY);
         }},
        {"a second shape",
         [](PhysicsTest*, PhysicsBody* ball) {
             ball->addShape(engine::PhysicsShapeCircle::create(5, engine::PhysicsMaterial(), Vec2(0, 30)));
         },
         [](PhysicsTest*, PhysicsBody* ball) { EXPECT_EQ(ball->getShapes().size(), 2u); }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        ContactCounter counter;
        PhysicsTest* test = this;
        counter.begin = [&c, test](PhysicsContact& contact) {
            // Confirms that the change really is requested in the middle of a step.
            EXPECT_TRUE(test->_world->isLocked());
            c.change(test, ballOf(contact));
            return true;
        };
        listen(&counter);
        PhysicsBody* ball = makeBody(kBall);
        addBodyNode(ball, kBallStart);
        addBodyNode(makeBody(kWall), kWallPosition);
        ball->setVelocity(kBallVelocity);

        // Goes frame by frame to stop right after the one with the contact, so the check sees its
        // direct result. The frame limit turns a missed contact into a failed assertion instead of
        // an endless loop.
        while (counter.begins == 0 && director()->getTotalFrames() < 60)
            runFrames(1);

        ASSERT_EQ(counter.begins, 1);
        EXPECT_FALSE(_world->isLocked());
        c.check(this, ball);
        // Steps on with the change in place, so that a world left broken by it has a chance to
        // show it.
        runFrames(10);
    }
}

TEST_F(PhysicsTest, ASeparateListenerMayRemoveAnotherBodyWhileABodyIsTakenOut) {
    // The ball rests inside the wall; taking it out between steps ends the contact, and the separate
    // listener takes the wall out too.
    ContactCounter counter;
    PhysicsBody* wall = makeBody(kWall);
    // Refusing the collision keeps the ball inside the wall; otherwise the two would be pushed
    // apart and the contact could end too early.
    counter.begin = [](PhysicsContact&) { return false; };
    // The raw pointer stays valid because removeFromWorld leaves the wall with its node, which
    // still owns it.
    counter.separate = [wall](PhysicsContact&) { wall->removeFromWorld(); };
    listen(&counter);
    PhysicsBody* ball = makeBody(kBall);
    addBodyNode(ball, kWallPosition);
    addBodyNode(wall, kWallPosition);
    runFrames(1);
    ASSERT_EQ(counter.begins, 1);

    ball->removeFromWorld();
    // With one more frame before the checks, they hold whether the wall leaves at once or when a
    // step ends.
    runFrames(1);

    EXPECT_EQ(counter.separates, 1);
    EXPECT_EQ(wall->getWorld(), nullptr);
    EXPECT_TRUE(_world->getAllBodies().empty());
}

TEST_F(PhysicsTest, AShapeAddedInACallbackCollidesAfterTheStep) {
    constexpr int kUpperWallTag = 2;
    int upperWallBegins = 0;
    ContactCounter counter;
    counter.begin = [&upperWallBegins](PhysicsContact& contact) {
        // The upper wall may be shape A or shape B, so both are tested.
        if (contact.getShapeA()->getBody()->getTag() == kUpperWallTag ||
            contact.getShapeB()->getBody()->getTag() == kUpperWallTag) {
            ++upperWallBegins;
        }
        PhysicsBody* ball = ballOf(contact);
        // Begin runs again for the upper wall, so without this check the ball would get a third
        // shape there.
        if (ball->getShapes().size() == 1) {
            ball->addShape(
                engine::PhysicsShapeCircle::create(kRadius, engine::PhysicsMaterial(1, 1, 0), Vec2(0, 200)));
        }
        return true;
    };
    listen(&counter);
    PhysicsBody* ball = makeBody(kBall);
    addBodyNode(ball, kBallStart);
    addBodyNode(makeBody(kWall), kWallPosition);
    // Up where only the new shape passes, on the way back from the first wall.
    PhysicsBody* upperWall = makeBody(kWall);
    upperWall->setTag(kUpperWallTag);
    // This is (100, 440). The new circle appears near (140, 440) and meets the wall's right face
    // at x 110 once the ball is back at 120, about 12 frames after the first hit.
    addBodyNode(upperWall, Vec2(kWallPosition.x - 60, kWallPosition.y + 200));
    ball->setVelocity(kBallVelocity);

    while (upperWallBegins == 0 && director()->getTotalFrames() < 60)
        runFrames(1);
    // Lets the bounce settle into the velocity and would reveal a second begin for the same touch.
    runFrames(5);

    EXPECT_EQ(upperWallBegins, 1);
    EXPECT_GT(ball->getVelocity().x, 0);  // bounced off the upper wall by its new shape
}

}  // namespace
}  // namespace physics_test
