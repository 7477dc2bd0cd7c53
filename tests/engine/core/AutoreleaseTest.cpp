#include <gtest/gtest.h>

#include "../scene/DirectorFixture.h"
#include "engine/base/AutoreleasePool.h"

using engine::Node;
using engine::Ref;

namespace autorelease_test {
namespace {

using AutoreleaseTest = scene_test::DirectorTest;

TEST_F(AutoreleaseTest, FrameEndDestroysWhatNobodyRetained) {
    director()->mainLoop();  // empty the pool of the fixture's own objects
    const int64_t before = Ref::liveObjectCount();
    Node::create();
    Node* kept = Node::create();
    kept->retain();
    EXPECT_EQ(Ref::liveObjectCount(), before + 2);
    director()->mainLoop();
    EXPECT_EQ(Ref::liveObjectCount(), before + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(AutoreleaseTest, ObjectsMadeDuringAFrameGoAtTheEndOfThatFrame) {
    engine::Scene* scene = runEmptyScene();
    director()->mainLoop();
    const int64_t before = Ref::liveObjectCount();
    Node* timerOwner = Node::create();
    scene->addChild(timerOwner);
    int64_t duringFrame = 0;
    timerOwner->scheduleOnce(
        [&duringFrame, scene](float) {
            Node::create();
            scene->addChild(Node::create());
            duringFrame = Ref::liveObjectCount();
        },
        0, "make");
    director()->mainLoop();
    EXPECT_EQ(duringFrame, before + 3);
    // The one in the scene stays, with the timer's owner; the loose one is gone.
    EXPECT_EQ(Ref::liveObjectCount(), before + 2);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
}

// Hands a new object to the pool from its destructor, as a node whose teardown makes an effect does.
class HandsOverWhenDestroyed : public Ref {
public:
    explicit HandsOverWhenDestroyed(Ref** made) : _made(made) {}
    ~HandsOverWhenDestroyed() override { *_made = Node::create(); }

private:
    Ref** _made;
};

TEST_F(AutoreleaseTest, AnObjectAddedWhileDrainingWaitsForTheNextDrain) {
    engine::AutoreleasePool& pool = engine::AutoreleasePool::current();
    pool.clear();
    const int64_t before = Ref::liveObjectCount();
    Ref* made = nullptr;
    (new HandsOverWhenDestroyed(&made))->autorelease();
    pool.clear();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Ref::liveObjectCount(), before + 1);
    EXPECT_EQ(pool.size(), 1u);
    ASSERT_TRUE(pool.contains(made));
    EXPECT_EQ(made->getReferenceCount(), 1u);
    pool.clear();
    EXPECT_EQ(Ref::liveObjectCount(), before);
    EXPECT_EQ(pool.size(), 0u);
}

}  // namespace
}  // namespace autorelease_test
