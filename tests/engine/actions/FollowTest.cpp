/*
 * Checks where Follow puts a world node while one of its children moves about, with and without a
 * boundary, and which window size it uses. Each test sets the child's position, runs a single
 * frame and compares the world's position, so the result has to be in place within that frame.
 */
#include <vector>

#include "ActionsFixture.h"
#include "engine/actions/Follow.h"

using namespace engine;
using actions_test::ActionsTest;

TEST_F(ActionsTest, FollowCentresTheFollowedNodeWithinItsBoundary) {
    // The window is 320 x 480: the followed node is centred when the world sits at (160, 240) - position.
    struct Sample {
        Vec2 followed;
        Vec2 world;
    };
    struct Case {
        const char* label;
        Rect boundary;
        std::vector<Sample> samples;
    };
    const Vec2 untouched(5, 7);  // where the world starts
    // With a boundary, each axis is clamped between window size minus the far edge and minus the
    // near edge. For Rect(-100, 50, 600, 900), x stays within [320 - 500, 100] = [-180, 100] and y
    // within [480 - 950, -50] = [-470, -50].
    const Case cases[] = {
        {"no boundary", Rect::ZERO, {{Vec2(500, -100), Vec2(-340, 340)}, {Vec2(0, 0), Vec2(160, 240)}}},
        {"larger in both directions",
         Rect(0, 0, 1000, 2000),
         {{Vec2(500, 1000), Vec2(-340, -760)},
          {Vec2(50, 50), Vec2(0, 0)},
          {Vec2(990, 1990), Vec2(-680, -1520)}}},
        {"larger, with an offset origin",
         Rect(-100, 50, 600, 900),
         {{Vec2(200, 300), Vec2(-40, -60)},
          {Vec2(-500, -500), Vec2(100, -50)},
          {Vec2(900, 900), Vec2(-180, -470)}}},
        // x collapses to the middle of [120, 0] = 60; y follows within [-520, 0].
        {"narrower than the window only",
         Rect(0, 0, 200, 1000),
         {{Vec2(100, 300), Vec2(60, -60)}, {Vec2(-900, 100), Vec2(60, 0)}, {Vec2(900, 900), Vec2(60, -520)}}},
        // y collapses to the middle of [0, 180] = 90; x follows within [-680, 0].
        {"lower than the window only",
         Rect(0, 0, 1000, 300),
         {{Vec2(300, 100), Vec2(-140, 90)}, {Vec2(2000, -900), Vec2(-680, 90)}}},
        {"smaller in both directions",
         Rect(0, 0, 200, 300),
         {{Vec2(100, 300), untouched}, {Vec2(-900, 900), untouched}}},
        {"exactly the window",
         Rect(0, 0, 320, 480),
         {{Vec2(100, 300), untouched}, {Vec2(900, -900), untouched}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Node* world = addNode(untouched);
        world->setScale(2);  // the followed position is taken unscaled, in the world's own space
        Node* followed = Node::create();
        world->addChild(followed);
        world->runAction(Follow::create(followed, c.boundary));
        // One Follow handles the samples in turn, so later ones start from where the previous
        // sample left the world.
        for (const Sample& s : c.samples) {
            followed->setPosition(s.followed);
            runFrames(1);
            EXPECT_EQ(world->getPosition(), s.world)
                << "followed at " << s.followed.x << ", " << s.followed.y;
        }
        runFrames(600);
        EXPECT_EQ(world->getNumberOfRunningActions(), 1u) << "follow never finishes";
        world->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionsTest, FollowTakesTheWindowSizeWhenItStarts) {
    Node* world = addNode();
    Node* followed = Node::create();
    world->addChild(followed);
    followed->setPosition(Vec2(900, 900));
    auto* follow = Follow::create(followed, Rect(0, 0, 1000, 1000));
    world->runAction(follow);
    // The change comes after the start, so the running follow still clamps to 320 - 1000 = -680
    // and 480 - 1000 = -520.
    director()->getOpenGLView()->setDesignResolutionSize(640, 960);
    runFrames(1);
    EXPECT_EQ(world->getPosition(), Vec2(-680, -520));
    // Cloned while the original is still held by the node. The clone starts under the new size and
    // clamps to 640 - 1000 = -360 and 960 - 1000 = -40.
    Action* again = follow->clone();
    world->stopAction(follow);
    world->runAction(again);
    runFrames(1);
    EXPECT_EQ(world->getPosition(), Vec2(-360, -40));
}
