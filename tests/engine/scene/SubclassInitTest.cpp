// A subclass's own init() may call the engine's specialised initialisers: they must not call init() back.

#include <gtest/gtest.h>

#include <vector>

#include "DirectorFixture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scale9Sprite.h"

namespace scene_test {
namespace {

// If initWithPhysics() called the virtual init(), it would land in this override again, which
// calls initWithPhysics() again, without end. The counter shows that init() ran once.
class PhysicsSceneOfItsOwn : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(PhysicsSceneOfItsOwn)
    bool init() override {
        ++initCalls;
        return initWithPhysics();
    }
    int initCalls = 0;
};

class PanelOfItsOwn : public engine::Scale9Sprite {
public:
    static PanelOfItsOwn* create(engine::SpriteFrame* frame) {
        // The frame goes in through the constructor because init() takes no argument and reads
        // _frame, so it must be set before init() runs.
        auto* panel = new PanelOfItsOwn(frame);
        return engine::autoreleaseOrDestroy(panel, panel->init());
    }
    bool init() override {
        ++initCalls;
        // On the 4 x 4 frame of the test, this centre rect leaves a border of one pixel on each
        // side.
        return initWithSpriteFrame(_frame, engine::Rect(1, 1, 2, 2));
    }
    int initCalls = 0;

private:
    explicit PanelOfItsOwn(engine::SpriteFrame* frame) : _frame(frame) {}
    // A plain pointer, not retained here: the frame must be alive when init() runs.
    engine::SpriteFrame* _frame;
};

using SubclassInitTest = DirectorTest;

TEST_F(SubclassInitTest, APhysicsSceneSubclassInitialisesOnce) {
    PhysicsSceneOfItsOwn* scene = PhysicsSceneOfItsOwn::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->initCalls, 1);
    EXPECT_NE(scene->getPhysicsWorld(), nullptr);
}

TEST_F(SubclassInitTest, ANineSliceSubclassInitialisesOnce) {
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    engine::Texture2D* texture = new engine::Texture2D();
    ASSERT_TRUE(texture->initWithData(white.data(), 4, 4, true));
    texture->autorelease();
    engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 4, 4));
    PanelOfItsOwn* panel = PanelOfItsOwn::create(frame);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->initCalls, 1);
    // The size comes from the whole 4 x 4 frame, not from the 2 x 2 centre.
    EXPECT_EQ(panel->getContentSize(), engine::Size(4, 4));
}

}  // namespace
}  // namespace scene_test
