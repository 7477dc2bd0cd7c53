// Which pairs report contacts and which collide, with the begin and pre-solve answers of listeners.

#include <vector>

#include "PhysicsFixture.h"
#include "engine/app/TransitionFade.h"

namespace physics_test {
namespace {

using engine::PhysicsBody;
using engine::PhysicsContact;
using engine::PhysicsContactPreSolve;
using engine::Vec2;

// Sends a mover at a resting target and reads from the counters and the final position whether the
// pair was reported and whether it collided. Masks decide first, then the answers of the begin
// listeners for the whole touch, then the pre-solve answers for single steps. A pair that does not
// collide passes through, and one that was reported still separates at the far side. The last test
// checks that listeners hear only their own scene's world. Table rows each run in a rebuilt world.
constexpr Vec2 kMoverStart{100, 240};
constexpr Vec2 kTargetPosition{160, 240};
constexpr Vec2 kMoverVelocity{100, 0};

// Reported means that begin runs once; collides means that pre-solve also runs and the mover stays
// on the near side. In the table a colliding pair is also a reported one, but a reported pair need
// not collide, as with ball and blast.
struct PairCase {
    BodyKind mover;
    BodyKind target;
    bool reported;
    bool collides;
};

// Stands on both sides of the last row, which expects neither a report nor a collision.
constexpr BodyKind kDefaults{"default masks", true, true, kAll, 0, kAll};

TEST_F(PhysicsTest, PairsReportAndCollideByTheirMasks) {
    const PairCase cases[] = {
        {kBall, kBall, true, true},     {kBall, kWall, true, true},    {kBall, kNgWall, true, true},
        {kBall, kGoal, true, true},     {kBall, kBomb, true, true},    {kBomb, kBall, true, true},
        {kBall, kBlast, true, false},   {kBlast, kBall, true, false},  {kBomb, kWall, false, false},
        {kBomb, kNgWall, false, false}, {kBomb, kGoal, false, false},  {kBomb, kBomb, false, false},
        {kBomb, kBlast, true, false},   {kBlast, kWall, true, false},  {kBlast, kNgWall, true, false},
        {kBlast, kBlast, true, false},  {kBlast, kGoal, false, false}, {kDefaults, kDefaults, false, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(std::string(c.mover.name) + " into " + c.target.name);
        TearDown();
        SetUp();
        ContactCounter counter;
        counter.begin = [](PhysicsContact& contact) {
            // The normal points from shape A towards shape B.
            const Vec2 aToB =
                contact.getShapeB()->getBody()->getPosition() - contact.getShapeA()->getBody()->getPosition();
            // Swapping A and B flips both vectors, so the sign holds in either order. With a ball
            // at 140 and a wall at 160, aToB is (20, 0) and the normal has to point to positive x.
            EXPECT_GT(contact.getContactData().normal.dot(aToB), 0);
            EXPECT_GE(contact.getContactData().count, 1);
            return true;
        };
        listen(&counter);
        PhysicsBody* mover = makeBody(c.mover);
        addBodyNode(mover, kMoverStart);
        addBodyNode(makeBody(c.target), kTargetPosition);
        mover->setVelocity(kMoverVelocity);

        // One second at 100 per second takes a free mover from 100 to 200. It clears a wall's far
        // face at 170 by more than its radius, so its contact has ended too.
        runFrames(60);

        EXPECT_EQ(counter.begins, c.reported ? 1 : 0);
        EXPECT_EQ(counter.separates, counter.begins);
        // Pre-solve is heard only for pairs that collide, so its count tells a real collision from
        // a mere report.
        EXPECT_EQ(counter.preSolves > 0, c.collides);
        const float moverX = mover->getPosition().x;
        if (c.collides) {
            EXPECT_LT(moverX, kTargetPosition.x);
        } else {
            EXPECT_NEAR(moverX, kMoverStart.x + kMoverVelocity.x, 0.01f);
        }
    }
}

struct AnswerCase {
    const char* label;
    std::vector<bool> answers;  // one listener per answer
    bool bounces;
};

TEST_F(PhysicsTest, APairCollidesOnlyWhenEveryBeginListenerAgrees) {
    const AnswerCase cases[] = {
        {"one listener, true", {true}, true},
        {"one listener, false", {false}, false},
        {"two listeners, both true", {true, true}, true},
        {"two listeners, the second false", {true, false}, false},
        {"two listeners, the first false", {false, true}, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        // Given its full size here because listen keeps each element's address; growing the vector
        // later would leave those pointers dangling.
        std::vector<ContactCounter> counters(c.answers.size());
        for (size_t i = 0; i < counters.size(); ++i) {
            const bool answer = c.answers[i];
            counters[i].begin = [answer](PhysicsContact&) { return answer; };
            listen(&counters[i]);
        }
        PhysicsBody* ball = makeBody(kBall);
        addBodyNode(ball, kMoverStart);
        addBodyNode(makeBody(kWall), kTargetPosition);
        ball->setVelocity(kMoverVelocity);

        runFrames(60);

        for (const ContactCounter& counter : counters) {
            // Holds for both listeners even when the first answers false, so a refusal does not
            // keep the next one from being asked.
            EXPECT_EQ(counter.begins, 1);
            EXPECT_EQ(counter.separates, 1);
            EXPECT_EQ(counter.preSolves > 0, c.bounces);
        }
        if (c.bounces) {
            EXPECT_LT(ball->getVelocity().x, 0);
        } else {
            // Ignored the whole time it overlapped the wall: not slowed, not asked again.
            EXPECT_EQ(ball->getVelocity(), kMoverVelocity);
            EXPECT_NEAR(ball->getPosition().x, kMoverStart.x + kMoverVelocity.x, 0.01f);
        }
    }
}

TEST_F(PhysicsTest, AnIgnoredPairIsAskedAgainWhenItTouchesAfterSeparating) {
    ContactCounter counter;
    // The count already includes the current call: it is 1 at the first touch, which is refused,
    // and 2 at the next, which is accepted.
    counter.begin = [&counter](PhysicsContact&) { return counter.begins > 1; };
    listen(&counter);
    PhysicsBody* ball = makeBody(kBall);
    addBodyNode(ball, kMoverStart);
    addBodyNode(makeBody(kWall), kTargetPosition);
    ball->setVelocity(kMoverVelocity);

    runFrames(60);  // through the wall and out on the far side
    ASSERT_EQ(counter.begins, 1);
    ASSERT_EQ(counter.separates, 1);
    // The ball turns round at about x 200 and meets the far face when its centre is at 180, some
    // 12 of the 30 frames later.
    ball->setVelocity(-kMoverVelocity);
    runFrames(30);

    EXPECT_EQ(counter.begins, 2);
    EXPECT_GT(ball->getVelocity().x, 0);  // bounced off the far face
    EXPECT_GT(ball->getPosition().x, kTargetPosition.x);
}

struct PreSolveCase {
    const char* label;
    // Calls are numbered from 1, so `call > 1` refuses the first step only.
    std::function<bool(int call, PhysicsContactPreSolve& solve)> answer;
    bool resolvedInFirstStep;
    bool bounces;
};

TEST_F(PhysicsTest, APreSolveAnswerOfFalseSkipsOnlyThatStep) {
    const PreSolveCase cases[] = {
        {"always true", [](int, PhysicsContactPreSolve&) { return true; }, true, true},
        {"false in the first step", [](int call, PhysicsContactPreSolve&) { return call > 1; }, false, true},
        {"always false", [](int, PhysicsContactPreSolve&) { return false; }, false, false},
    };
    for (const PreSolveCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        ContactCounter counter;
        counter.preSolve = [&counter, &c](PhysicsContact&, PhysicsContactPreSolve& solve) {
            return c.answer(counter.preSolves, solve);
        };
        listen(&counter);
        PhysicsBody* ball = makeBody(kBall);
        addBodyNode(ball, kMoverStart);
        addBodyNode(makeBody(kWall), kTargetPosition);
        ball->setVelocity(kMoverVelocity);

        int frames = 0;
        // Stops after the frame with the first pre-solve, so the velocity below shows what that
        // single answer did.
        while (counter.preSolves == 0 && frames < 60) {
            runFrames(1);
            ++frames;
        }
        ASSERT_EQ(counter.preSolves, 1);
        // When the first answer is false the ball goes on at full speed and sinks about 1.7 units
        // deeper; the next step may then turn it back.
        EXPECT_EQ(ball->getVelocity().x < 0, c.resolvedInFirstStep);
        // Brings each row to 60 frames in total, long enough for a ball that is never stopped to
        // leave the wall.
        runFrames(60 - frames);

        // Skipped steps do not end the touch, so begin is not raised again.
        EXPECT_EQ(counter.begins, 1);
        EXPECT_EQ(counter.separates, 1);
        EXPECT_EQ(ball->getVelocity().x < 0, c.bounces);
    }
}

TEST_F(PhysicsTest, PreSolveCanChangeTheRestitutionOfTheStep) {
    ContactCounter counter;
    // No product of the two restitutions can be negative, so -1 would show that the listener never
    // ran.
    float combined = -1;
    counter.preSolve = [&combined](PhysicsContact&, PhysicsContactPreSolve& solve) {
        // Read before it is overwritten. If the touch lasts several steps this holds the latest
        // reading, so a 0 set in an earlier step must not carry over.
        combined = solve.getRestitution();
        solve.setRestitution(0);
        return true;
    };
    listen(&counter);
    PhysicsBody* ball = makeBody(kBall, 0.5f);
    addBodyNode(ball, kMoverStart);
    addBodyNode(makeBody(kWall, 0.8f), kTargetPosition);
    ball->setVelocity(kMoverVelocity);

    runFrames(60);

    // The pair's restitution is the product of both materials: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(combined, 0.5f * 0.8f);
    EXPECT_NEAR(ball->getVelocity().x, 0, 1e-3f);  // stopped dead instead of bouncing back
    EXPECT_LT(ball->getPosition().x, kTargetPosition.x);
}

TEST_F(PhysicsTest, ListenersHearOnlyTheWorldOfTheirOwnScene) {
    // During a fade both scenes run and step their worlds.
    ContactCounter outgoing;
    listen(&outgoing);
    engine::Scene* incoming = engine::Scene::createWithPhysics();
    // This world is not the one the fixture prepared, and gravity would pull the ball off its
    // straight path.
    incoming->getPhysicsWorld()->setGravity(Vec2::ZERO);
    ContactCounter incomingCounter;
    // From here on listen and addBodyNode work on the incoming scene; the outgoing counter was
    // registered before this switch and stays with the old one.
    _scene = incoming;
    listen(&incomingCounter);
    PhysicsBody* ball = makeBody(kBall);
    addBodyNode(ball, kMoverStart);
    addBodyNode(makeBody(kWall), kTargetPosition);
    ball->setVelocity(kMoverVelocity);
    director()->replaceScene(engine::TransitionFade::create(2, incoming));

    runFrames(60);

    // The fade lasts 2 seconds and only one has passed. Without this check, silence from the
    // outgoing counter could just mean that its scene was already gone.
    ASSERT_TRUE(director()->isTransitionRunning());
    EXPECT_EQ(incomingCounter.begins, 1);
    EXPECT_EQ(outgoing.begins, 0);
}

}  // namespace
}  // namespace physics_test
