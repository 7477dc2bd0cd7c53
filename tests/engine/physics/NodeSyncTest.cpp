// Bodies follow their nodes in the scene's space, are scaled with them, and write their motion back.

#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsShapeBox.h"
#include "engine/physics/PhysicsShapeCircle.h"

namespace physics_test {
namespace {

using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsContact;
using engine::Size;
using engine::Vec2;

// Checks both directions of the link between a node and its body. Before a step, the body takes
// its position, turn and scale from the node's whole path of parents; after it, a dynamic body
// writes its new position back into the node's parent space. The tests change nodes or their
// parents between frames, run more frames and compare scene positions, shape sizes or the place of
// first contact. Velocities are in scene units per second, and a frame is 1/60 second. Table rows
// each start from a rebuilt world.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(PhysicsTest, ABodySitsAtItsNodesPositionInTheScene) {
    struct ParentCase {
        const char* label;
        std::function<void(Node* parent)> transform;  // applied after the body entered the world
        Vec2 expected;                                // of the node at (50, 50) in its parent
    };
    // Rotation is clockwise with y pointing up, so a quarter turn takes (x, y) to (y, -x) and (50,
    // 50) to (50, -50). A scale of 2 on the parent also doubles the node's offset, to (100, 100).
    const ParentCase cases[] = {
        {"parent untouched", [](Node*) {}, Vec2(50, 50)},
        {"parent moved", [](Node* p) { p->setPosition(100, 20); }, Vec2(150, 70)},
        {"parent scaled", [](Node* p) { p->setScale(2); }, Vec2(100, 100)},
        {"parent turned a quarter clockwise", [](Node* p) { p->setRotation(90); }, Vec2(50, -50)},
        {"grandparent moved", [](Node* p) { p->getParent()->setPosition(-30, 5); }, Vec2(20, 55)},
    };
    for (const ParentCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Node* grandparent = Node::create();
        Node* parent = Node::create();
        grandparent->addChild(parent);
        _scene->addChild(grandparent);
        // A wall is static, so nothing but the parents' transform can change its position here.
        PhysicsBody* body = makeBody(kWall);
        addBodyNode(body, Vec2(50, 50), parent);
        // The body is placed as soon as it enters the world, before a frame has run.
        expectNear(body->getPosition(), Vec2(50, 50));

        c.transform(parent);
        // Later changes on the path reach the body with the next frame.
        runFrames(1);

        expectNear(body->getPosition(), c.expected);
    }
}

TEST_F(PhysicsTest, ShapesScaleWithTheNodesAccumulatedScale) {
    struct ScaleCase {
        const char* label;
        float parentScale;
        float nodeScale;
        float radius;
        float boxWidth;  // of a 20 x 100 box
    };
    // Scales along the path multiply: 0.5 on the parent and 3 on the node make 1.5, so the radius
    // becomes 15 and the box 30 x 150.
    const ScaleCase cases[] = {
        {"unscaled", 1, 1, kRadius, kBoxWidth},
        {"parent at half", 0.5f, 1, kRadius * 0.5f, kBoxWidth * 0.5f},
        {"node at half", 1, 0.5f, kRadius * 0.5f, kBoxWidth * 0.5f},
        {"both", 0.5f, 3, kRadius * 1.5f, kBoxWidth * 1.5f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Node* parent = Node::create();
        parent->setScale(c.parentScale);
        _scene->addChild(parent);
        PhysicsBody* ball = makeBody(kBall);
        // The scale is set after the body has entered the world, so shapes that already exist must
        // be resized.
        addBodyNode(ball, Vec2(10, 10), parent)->setScale(c.nodeScale);
        PhysicsBody* box = makeBody(kWall);
        addBodyNode(box, Vec2(50, 10), parent)->setScale(c.nodeScale);

        runFrames(1);

        // The cast is unchecked and relies on makeBody giving a ball a circle and a wall a box as
        // the first shape.
        auto* circle = static_cast<engine::PhysicsShapeCircle*>(ball->getShapes()[0]);
        EXPECT_FLOAT_EQ(circle->getRadius(), c.radius);
        auto* rectangle = static_cast<engine::PhysicsShapeBox*>(box->getShapes()[0]);
        EXPECT_FLOAT_EQ(rectangle->getSize().width, c.boxWidth);
        // The height keeps the box's ratio of 100 to 20, five times its width.
        EXPECT_FLOAT_EQ(rectangle->getSize().height, kBoxHeight / kBoxWidth * c.boxWidth);
        // The mass was set, so it does not change with the size.
        EXPECT_FLOAT_EQ(ball->getMass(), 1);
    }
}

TEST_F(PhysicsTest, AScaledBallTouchesAWallWhenItsScaledEdgeArrives) {
    struct TouchCase {
        const char* label;
        float scale;
    };
    const TouchCase cases[] = {{"unscaled", 1}, {"half", 0.5f}, {"rescaled to half after entering", 0.5f}};
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        float ballXAtBegin = 0;
        ContactCounter counter;
        counter.begin = [&ballXAtBegin](PhysicsContact& contact) {
            PhysicsBody* a = contact.getShapeA()->getBody();
            // The ball is the dynamic body of the pair, whichever side it is on.
            ballXAtBegin = (a->isDynamic() ? a : contact.getShapeB()->getBody())->getPosition().x;
            return true;
        };
        listen(&counter);
        PhysicsBody* ball = makeBody(kBall);
        Node* ballNode = addBodyNode(ball, Vec2(100, 240));
        // The row is chosen by the first letter of its label, so a changed label can change what
        // the row tests.
        const bool later = c.label[0] == 'r';
        if (!later)
            ballNode->setScale(c.scale);
        addBodyNode(makeBody(kWall), Vec2(160, 240));
        // In the late row this frame runs with the full-size ball, so the shape is already in use
        // when it is rescaled.
        runFrames(1);
        if (later)
            ballNode->setScale(c.scale);
        ball->setVelocity(Vec2(60, 0));

        runFrames(60);

        ASSERT_EQ(counter.begins, 1);
        // The wall's face is at 150; one step moves the ball by 1 unit.
        const float touchX = 150 - kRadius * c.scale;
        // At half scale the touch is due at 145, and a begin raised anywhere from there to one
        // step later passes. The full-size ball would touch at 140, outside that range, so an
        // unscaled shape fails.
        EXPECT_GE(ballXAtBegin, touchX - 0.01f);
        EXPECT_LT(ballXAtBegin, touchX + 1.01f);
    }
}

TEST_F(PhysicsTest, AStaticBodyMovedWithItsNodeBlocksAtItsNewPlace) {
    PhysicsBody* ball = makeBody(kBall);
    addBodyNode(ball, Vec2(100, 240));
    // At y 400 the wall reaches down to 350 only, well clear of the ball's path at 240.
    Node* wallNode = addBodyNode(makeBody(kWall), Vec2(160, 400));
    runFrames(1);
    // Moved after a frame in the world, so the wall must take its new place there too and not just
    // on its node.
    wallNode->setPosition(160, 240);
    ball->setVelocity(Vec2(100, 0));

    runFrames(60);

    EXPECT_LT(ball->getVelocity().x, 0);
    EXPECT_LT(ball->getPosition().x, 150);
}

TEST_F(PhysicsTest, ANodesRotationTurnsItsBodyClockwise) {
    // A 20 x 100 box centred 40 to the right of its node at (160, 240): upright it spans x 190 to 210;
    // turned a quarter clockwise its centre goes 40 below the node and it spans y 190 to 210.
    struct TurnCase {
        const char* label;
        float rotation;
        float ballY;
        float touchX;  // ball position at the first contact; 0 for none
    };
    // Upright, the ball's edge meets x 190 when its centre is at 180; at y 310 its lower edge is
    // 300, above the box top at 290. Turned, the box spans x 110 to 210, so a ball at y 200
    // touches at 100, while one at 240 passes over the top at 210.
    const TurnCase cases[] = {
        {"upright", 0, 240, 180},
        {"upright, ball above its top", 0, 310, 0},
        {"turned, ball below the node", 90, 200, 100},
        {"turned, ball level with the node", 90, 240, 0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        float touchX = 0;
        ContactCounter counter;
        PhysicsBody* ball = makeBody(kBall);
        counter.begin = [&touchX, ball](PhysicsContact&) {
            touchX = ball->getPosition().x;
            return true;
        };
        listen(&counter);
        addBodyNode(ball, Vec2(40, c.ballY));
        // Built by hand because the shape needs an offset from its node, so the wall's static kind
        // and its masks are set separately below.
        PhysicsBody* wall = PhysicsBody::createBox(Size(kBoxWidth, kBoxHeight),
                                                   engine::PhysicsMaterial(1, 1, 0), Vec2(40, 0));
        wall->setDynamic(false);
        wall->setCategoryBitmask(kWall.category);
        wall->setContactTestBitmask(kWall.contactTest);
        addBodyNode(wall, Vec2(160, 240))->setRotation(c.rotation);
        ball->setVelocity(Vec2(60, 0));

        // Three seconds at 60 per second would carry a free ball from 40 to 220, past each place
        // where a touch is expected.
        runFrames(180);

        // Zero marks a row without contact, so the count is checked there instead of the position.
        if (c.touchX > 0) {
            EXPECT_GE(touchX, c.touchX - 0.01f);
            EXPECT_LT(touchX, c.touchX + 1.01f);
        } else {
            EXPECT_EQ(counter.begins, 0);
        }
    }
}

TEST_F(PhysicsTest, ADynamicBodyWritesItsMotionBackIntoItsNodesParentSpace) {
    Node* parent = Node::create();
    parent->setPosition(20, 0);
    parent->setScale(0.5f);
    _scene->addChild(parent);
    PhysicsBody* ball = makeBody(kBall);
    Node* ballNode = addBodyNode(ball, Vec2(10, 10), parent);
    PhysicsBody* wall = makeBody(kWall);
    Node* wallNode = addBodyNode(wall, Vec2(400, 10), parent);
    // Half scale, then the parent's offset: 10 * 0.5 + 20 = 25 and 10 * 0.5 = 5.
    expectNear(ball->getPosition(), Vec2(25, 5));
    ball->setVelocity(Vec2(60, 0));  // scene units per second

    runFrames(60);

    expectNear(ball->getPosition(), Vec2(85, 5));
    // The way back inverts the parent: (85 - 20) / 0.5 = 130 and 5 / 0.5 = 10. The node therefore
    // moves 120 of its own units while the body moves 60.
    expectNear(ballNode->getPosition(), Vec2(130, 10));
    // Compared exactly, because a static body's position is not written back and no rounding can
    // creep in.
    EXPECT_EQ(wallNode->getPosition(), Vec2(400, 10));
}

TEST_F(PhysicsTest, ADynamicBodyFollowsItsNodeWhenTheNodeIsMoved) {
    PhysicsBody* particle = makeBody(kBlast);
    Node* node = addBodyNode(particle, Vec2(100, 100));
    particle->setVelocity(Vec2(0, 30));
    runFrames(1);

    node->setPosition(200, 50);
    runFrames(1);

    // The moved node overrides the body's old place first, and the step then adds its motion: 50 +
    // 30 / 60 = 50.5.
    expectNear(particle->getPosition(), Vec2(200, 50 + 30 * kFrame));
    // Being moved by its node does not cost the body its velocity.
    EXPECT_EQ(particle->getVelocity(), Vec2(0, 30));
}

// A body that writes itself back every step must still see every change on its node's path.
TEST_F(PhysicsTest, AMovingBodyFollowsEveryChangeOnItsNodesPath) {
    struct PathCase {
        const char* label;
        // The rows at rest matter because a body that does not move still has to notice that its
        // node did.
        Vec2 velocity;  // scene units per second
        std::function<void(Node* node, Node* parent, Node* other)> change;
    };
    const PathCase cases[] = {
        {"node moved", Vec2(30, 0), [](Node* n, Node*, Node*) { n->setPosition(200, 40); }},
        {"node moved at rest", Vec2::ZERO, [](Node* n, Node*, Node*) { n->setPosition(200, 40); }},
        {"parent moved", Vec2(30, 0), [](Node*, Node* p, Node*) { p->setPosition(60, -20); }},
        {"parent moved at rest", Vec2::ZERO, [](Node*, Node* p, Node*) { p->setPosition(60, -20); }},
        {"grandparent scaled", Vec2(30, 0), [](Node*, Node* p, Node*) { p->getParent()->setScale(0.5f); }},
        {"moved to another parent", Vec2(30, 0),
         [](Node* n, Node* p, Node* other) {
             // removeChild gives up the parent's reference, so the node is held until its new
             // parent has taken it.
             n->retain();
             p->removeChild(n, false);
             other->addChild(n);
             n->release();
         }},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Node* grandparent = Node::create();
        Node* parent = Node::create();
        Node* other = Node::create();
        other->setPosition(-40, 300);
        grandparent->addChild(parent);
        _scene->addChild(grandparent);
        _scene->addChild(other);
        PhysicsBody* ball = makeBody(kBall);
        Node* node = addBodyNode(ball, Vec2(100, 100), parent);
        ball->setVelocity(c.velocity);
        // Puts a few write-backs behind the body before the change, so the change is not confused
        // with the first placement.
        runFrames(3);

        c.change(node, parent, other);
        // Computed after the change but before the frame. For the new parent at (-40, 300), the
        // node at (101.5, 100) is at (61.5, 400) in the scene, and one frame at 30 per second
        // makes it (62, 400). The step is not scaled by the parents, since velocity is in scene
        // units.
        const Vec2 expected =
            node->getParent()->convertToWorldSpace(node->getPosition()) + c.velocity * kFrame;
        runFrames(1);

        expectNear(ball->getPosition(), expected);
        // The node is checked as well as the body, as a wrong write-back would leave the two
        // apart.
        expectNear(node->getParent()->convertToWorldSpace(node->getPosition()), expected);
    }
}

// A body's kind decides whether its motion is written back, also when the kind changes in the world.
TEST_F(PhysicsTest, ABodyMovesItsNodeExactlyWhileItIsDynamic) {
    struct KindCase {
        const char* label;
        bool dynamicAtFirst;
        bool dynamicAfter;
    };
    const KindCase cases[] = {
        {"static made dynamic", false, true},
        {"dynamic made static", true, false},
        {"dynamic all along", true, true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        addBodyNode(makeBody(kWall), Vec2(400, 400));
        PhysicsBody* body = makeBody(kBall);
        // Set before the body enters the world, so the later switch is one made while it is
        // already there.
        body->setDynamic(c.dynamicAtFirst);
        Node* node = addBodyNode(body, Vec2(100, 100));
        runFrames(2);

        body->setDynamic(c.dynamicAfter);
        // Has to follow setDynamic: a body that is still static ignores the velocity, and the row
        // that turns dynamic would never move.
        body->setVelocity(Vec2(60, 0));
        runFrames(30);

        // Half a second at 60 per second moves a dynamic body 30 units to x 130; a static one
        // keeps its node at 100.
        const Vec2 expected = c.dynamicAfter ? Vec2(130, 100) : Vec2(100, 100);
        expectNear(node->getPosition(), expected);
        expectNear(body->getPosition(), expected);
    }
}

TEST_F(PhysicsTest, TheSpeedFactorScalesSimulatedTime) {
    struct SpeedCase {
        const char* label;
        float speed;
    };
    const SpeedCase cases[] = {{"normal", 1}, {"double", 2}, {"frozen", 0}};
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        _world->setSpeed(c.speed);
        PhysicsBody* ball = makeBody(kBall);
        addBodyNode(ball, Vec2(100, 100));
        ball->setVelocity(Vec2(60, 0));

        runFrames(30);

        // Thirty frames are half a second, or 30 units at normal speed. Double speed gives 160,
        // and a factor of 0 leaves the ball at 100 although its velocity is still set.
        EXPECT_NEAR(ball->getPosition().x, 100 + 30 * c.speed, 1e-3f);
    }
}

TEST_F(PhysicsTest, GravityAcceleratesDynamicBodiesOnly) {
    _world->setGravity(Vec2(0, -120));
    PhysicsBody* ball = makeBody(kBall);
    addBodyNode(ball, Vec2(100, 400));
    PhysicsBody* wall = makeBody(kWall);
    // Far enough to the side that the falling ball cannot touch it.
    addBodyNode(wall, Vec2(250, 400));

    runFrames(60);

    // Each of the 60 steps adds -120 / 60 = -2; the tolerance covers rounding in that sum.
    EXPECT_NEAR(ball->getVelocity().y, -120, 1e-3f);
    EXPECT_EQ(wall->getPosition(), Vec2(250, 400));
}

}  // namespace
}  // namespace physics_test
