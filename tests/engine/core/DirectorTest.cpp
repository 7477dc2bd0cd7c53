/*
 * Steps the director one mainLoop() at a time and checks what a frame takes in, what it runs and
 * what it drops. Input goes into the view's queue first and reaches a listener or the application
 * during the next frame, so each test queues, steps and then looks. Two ways of halting are kept
 * apart: after pause() frames still count and touches still arrive, while after stopAnimation()
 * neither happens, though lifecycle events get through. The later tests cover end() and the sizes
 * the director takes from its view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/DirectorFixture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Application.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/internal/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/EventDispatcher.h"

using engine::Director;
using engine::GLView;
using engine::Node;
using engine::Scene;
using engine::Vec2;

namespace director_test {
namespace {

// Adds a touch log to the director fixture. _touches is filled only by the listener that
// listenForTouches() adds, so that call has to come before the frame that should deliver a tap.
class FrameTest : public scene_test::DirectorTest {
protected:
    // A fixed-priority touch listener that records every began location.
    void listenForTouches() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            _touches.push_back(touch->getLocation());
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    }
    // Queues a press and its release under one touch id, in frame pixels with y counted down from
    // the top. One tap gives one entry in _touches, because the listener records the began phase
    // alone.
    void tap(float frameX, float frameY) {
        _view->queueTouch(GLView::TouchPhase::Began, 1, frameX, frameY);
        _view->queueTouch(GLView::TouchPhase::Ended, 1, frameX, frameY);
    }

    std::vector<Vec2> _touches;
};

TEST_F(FrameTest, TouchesArriveInWindowUnits) {
    runEmptyScene();
    listenForTouches();
    tap(320, 480);  // centre of the 640 x 960 frame
    tap(0, 960);    // lower-left pixel corner
    EXPECT_TRUE(_touches.empty()) << "input waits for the frame";
    director()->mainLoop();
    ASSERT_EQ(_touches.size(), 2u);
    // The window is 320 x 480 units, so 2 pixels make a unit, and y is turned over: (320, 480)
    // gives (320 / 2, 480 - 480 / 2) = (160, 240), and (0, 960) gives (0, 480 - 960 / 2) = (0, 0).
    EXPECT_EQ(_touches[0], Vec2(160, 240));
    EXPECT_EQ(_touches[1], Vec2(0, 0));
}

TEST_F(FrameTest, PausedDirectorDeliversInputButRunsNoTimersOrActions) {
    Scene* scene = runEmptyScene();
    listenForTouches();
    Node* node = Node::create();
    scene->addChild(node);
    int fires = 0;
    node->schedule([&fires](float) { ++fires; }, 0, "tick");
    // 60 units in a second is one unit per frame of 1/60 s, so the x position counts the frames in
    // which actions ran: 5 before the pause, still 5 during it, 10 at the end.
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    runFrames(5);
    ASSERT_EQ(fires, 5);
    ASSERT_NEAR(node->getPositionX(), 5, 1e-3);

    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    tap(100, 100);
    runFrames(10);
    EXPECT_EQ(_touches.size(), 1u);
    EXPECT_EQ(fires, 5);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
    // 5 frames before the pause and 10 during it.
    EXPECT_EQ(director()->getTotalFrames(), 15u) << "frames still run";

    director()->resume();
    runFrames(5);
    EXPECT_EQ(fires, 10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
}

// A physics scene that counts its own steps.
class CountingPhysicsScene : public Scene {
public:
    static CountingPhysicsScene* create() {
        auto* scene = new CountingPhysicsScene();
        scene->initWithPhysics();
        return engine::autoreleaseOrDestroy(scene);
    }
    // Counts the call and still hands it on, so the base class's own work for the frame is not
    // lost.
    void update(float dt) override {
        ++steps;
        Scene::update(dt);
    }
    int steps = 0;
};

// The test itself never schedules the scene's update, so the count shows that running a physics
// scene is enough to get it stepped. Three live frames give 3, and the three paused ones add
// nothing.
TEST_F(FrameTest, PhysicsSceneStepsEveryFrameUnlessPaused) {
    EXPECT_EQ(Scene::create()->getPhysicsWorld(), nullptr);
    CountingPhysicsScene* scene = CountingPhysicsScene::create();
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    EXPECT_EQ(scene->getPhysicsWorld()->getScene(), scene);
    director()->runWithScene(scene);
    runFrames(3);
    director()->pause();
    runFrames(3);
    EXPECT_EQ(scene->steps, 3);
}

// Records the x it sees every frame while a MoveBy runs on it.
class PositionWatcher : public Node {
public:
    static PositionWatcher* create() {
        auto* node = new PositionWatcher();
        return engine::autoreleaseOrDestroy(node);
    }
    // Samples x at the moment of the update, which tells whether the action has already moved the
    // node in this frame.
    void update(float) override { seen.push_back(getPositionX()); }
    std::vector<float> seen;
};

TEST_F(FrameTest, ActionsStepBeforeEveryOtherUpdate) {
    Scene* scene = runEmptyScene();
    PositionWatcher* node = PositionWatcher::create();
    scene->addChild(node);
    node->scheduleUpdateWithPriority(-100);
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    runFrames(2);
    ASSERT_EQ(node->seen.size(), 2u);
    // With the action stepped first, the first sample is already 1. Were the update first, even at
    // priority -100, the samples would be 0 and 1.
    EXPECT_NEAR(node->seen[0], 1, 1e-3);
    EXPECT_NEAR(node->seen[1], 2, 1e-3);
}

TEST_F(FrameTest, SceneChangesWaitForTheNextFrameAndTheLastRequestWins) {
    Scene* first = runEmptyScene();
    EXPECT_EQ(director()->getRunningScene(), first) << "the first scene starts at once";
    EXPECT_TRUE(first->isRunning());

    Scene* dropped = Scene::create();
    Scene* second = Scene::create();
    // Keeps second alive on the test's own account until the release() at the end. dropped gets no
    // such hold, so its pointer must not be used after the frame.
    second->retain();
    director()->replaceScene(dropped);
    director()->replaceScene(second);
    EXPECT_EQ(director()->getRunningScene(), first);
    // Taken when all three scenes exist, so the frame's effect is a plain difference: first and
    // dropped go, second stays, which makes 2 fewer.
    const int64_t before = engine::Ref::liveObjectCount();
    director()->mainLoop();
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
    // The first scene and the never-shown one are both gone after the frame.
    EXPECT_EQ(engine::Ref::liveObjectCount(), before - 2);
    second->release();
}

TEST_F(FrameTest, StoppedDirectorRunsNoFramesAndDropsTouches) {
    runEmptyScene();
    listenForTouches();
    Node* node = Node::create();
    director()->getRunningScene()->addChild(node);
    int fires = 0;
    node->schedule([&fires](float) { ++fires; }, 0, "tick");
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimationRunning());
    // Queued while the loop is stopped. The frames below must still empty the view's queue, or
    // this tap would reach the listener after startAnimation().
    tap(10, 10);
    runFrames(5);
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_TRUE(_touches.empty());
    EXPECT_EQ(_view->getQueuedInputCount(), 0u);

    director()->startAnimation();
    runFrames(2);
    EXPECT_EQ(fires, 2);
    EXPECT_TRUE(_touches.empty()) << "touches of the stopped time are not replayed";
}

// Pauses and stops the engine in the background and restarts it in the foreground, as a game does.
class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        return true;
    }
    void applicationDidEnterBackground() override {
        events.push_back("background");
        // The foreground handler undoes these two calls in reverse order, so the director ends up
        // both running and unpaused.
        Director::getInstance()->pause();
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        events.push_back("foreground");
        Director::getInstance()->startAnimation();
        Director::getInstance()->resume();
    }
    int launches = 0;
    std::vector<std::string> events;
};

TEST_F(FrameTest, LifecycleEventsReachTheApplicationOncePerChange) {
    TestApplication app;
    // Constructing the application is enough to make it the instance.
    EXPECT_EQ(engine::Application::getInstance(), &app);
    EXPECT_TRUE(app.deliverLaunch());
    // A second launch reports success again but does not call the hook, so launches stays at 1.
    EXPECT_TRUE(app.deliverLaunch());
    EXPECT_EQ(app.launches, 1);

    runEmptyScene();
    // The same change queued twice within one frame. The second event finds the application
    // already in the background and must not reach it again.
    _view->queueLifecycle(GLView::Lifecycle::EnterBackground);
    _view->queueLifecycle(GLView::Lifecycle::EnterBackground);
    director()->mainLoop();
    EXPECT_EQ(app.events, (std::vector<std::string>{"background"}));
    EXPECT_TRUE(app.isInBackground());
    EXPECT_FALSE(director()->isAnimationRunning());

    // Still delivered while the frame loop is stopped, so the game can come back.
    runFrames(3);
    _view->queueLifecycle(GLView::Lifecycle::EnterForeground);
    _view->queueLifecycle(GLView::Lifecycle::EnterForeground);
    director()->mainLoop();
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_TRUE(director()->isAnimationRunning());
    EXPECT_FALSE(director()->isPaused());
}

TEST_F(FrameTest, EndTearsEverythingDown) {
    Scene* scene = runEmptyScene();
    scene->addChild(scene_test::RecordingNode::create("child", &_journal));
    Node* node = Node::create();
    // Lets the node outlive its scene, so that its timers and actions can still be asked about
    // after end().
    node->retain();
    scene->addChild(node);
    node->schedule([](float) {}, 0, "tick");
    node->runAction(engine::MoveBy::create(1.0f, Vec2(1, 0)));
    listenForTouches();
    // The scale, the interval and the pause are moved off their defaults, and two frames are
    // counted, so the checks after end() can tell a reset from a value that never changed.
    director()->setContentScaleFactor(2.0f);
    director()->setAnimationInterval(0.5);
    director()->pause();
    runFrames(2);

    // Drops what was recorded so far, so the expectation below holds only the calls that end()
    // caused, in their order.
    _journal.clear();
    director()->end();
    EXPECT_EQ(_journal, (std::vector<std::string>{"child exitStart", "child exit", "child cleanup"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_EQ(director()->getContentScaleFactor(), 1.0f);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    node->release();

    // The director works again after end(), with the action manager still stepped.
    SetUp();
    Scene* again = runEmptyScene();
    Node* mover = Node::create();
    again->addChild(mover);
    mover->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    listenForTouches();
    tap(0, 0);
    runFrames(1);
    EXPECT_NEAR(mover->getPositionX(), 1, 1e-3);
    // The listener from before end() writes to the same vector. Had it survived, this one tap
    // would have been recorded twice.
    EXPECT_EQ(_touches.size(), 1u) << "only the listener added after end()";
}

TEST_F(FrameTest, SizesComeFromTheViewAndTheContentScale) {
    EXPECT_EQ(director()->getWinSize(), engine::Size(320, 480));
    EXPECT_EQ(director()->getVisibleSize(), engine::Size(320, 480));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
    director()->setContentScaleFactor(2.0f);
    // Units times the content scale: 320 * 2 by 480 * 2.
    EXPECT_EQ(director()->getWinSizeInPixels(), engine::Size(640, 960));
    // Without a view there is nothing to measure, so the size falls back to zero instead of
    // keeping the last one.
    director()->end();
    EXPECT_EQ(director()->getWinSize(), engine::Size::ZERO);
}

}  // namespace
}  // namespace director_test
