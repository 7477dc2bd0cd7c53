// Stages built, played into their blast and torn down leave no object alive behind them.

#include "WorldTestSupport.h"
#include "engine/base/Ref.h"

using engine::Vec2;

namespace world_test {
namespace {

using LeakTest = WorldTest;

TEST_F(LeakTest, AStageBuiltAndTornDownAHundredTimesLeavesTheLiveObjectCountAsItWas) {
    director()->runWithScene(engine::Scene::create());
    runFrames(2);
    const int stages[] = {91, 92, 93, 94, 95, 97, 98};
    auto attempt = [&](int stage) {
        GameScene* scene = runStage(stage);
        ASSERT_NE(scene, nullptr);
        startPlay();
        setBombAt(worldOf(scene), Vec2(160, 120));
        ASSERT_EQ(scene->getBomb(), 1);
        // Into the blast: particles in flight, marks, pushes, goals and losses under way.
        runFrames(130);
        director()->runWithScene(engine::Scene::create());
        runFrames(2);
    };
    // The first attempt fills the texture cache and the dispatcher's touch pool for good.
    attempt(stages[0]);
    const int64_t before = engine::Ref::liveObjectCount();
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        attempt(stages[i % std::size(stages)]);
    }
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

}  // namespace
}  // namespace world_test
