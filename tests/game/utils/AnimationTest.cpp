// Frame animations by name: frame order for counting up and down, lists, missing names, the animate
// action on a sprite, and setNodeFrameName on sprites and menu items.

#include <string>
#include <vector>

#include "Utils/AnimateCreator.h"
#include "Utils/CommonFunction.h"
#include "UtilsFixture.h"
#include "engine/actions/Animate.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Animation.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

using engine::SpriteFrame;

namespace utils_test {
namespace {

// Checks AnimateCreator and CommonFunction::setNodeFrameName against the frames of the fixture
// sheet, which is loaded before each test. The first tests look at Animation objects alone; the
// later ones put a sprite or menu item into a running scene and step the director to see what is
// shown. Frames are compared as pointers, so a match means the very frame that frame() returns,
// not one that looks alike. Changes reach a sprite only as director frames pass, so a runFrames
// call stands between a change and the check that it shows.
class AnimationTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        loadFixtureSheet();
    }

    // Turns indices into frames in the order given, so effects({3, 2, 1}) is main_effect_3.png,
    // main_effect_2.png, main_effect_1.png. Call it only after SetUp has loaded the sheet.
    static std::vector<SpriteFrame*> effects(std::initializer_list<int> indices) {
        std::vector<SpriteFrame*> frames;
        for (int i : indices)
            frames.push_back(frame("main_effect_" + std::to_string(i) + ".png"));
        return frames;
    }
};

// The direction comes from the bounds alone: a first index above the last counts down, and equal
// bounds give a single frame. Both ends are included, so 8 to 1 is eight frames.
TEST_F(AnimationTest, PatternNamesEachIndexFromFirstToLast) {
    struct Case {
        const char* label;
        int from, to;
        std::vector<SpriteFrame*> frames;
    };
    const std::vector<Case> cases = {
        {"8 down to 1", 8, 1, effects({8, 7, 6, 5, 4, 3, 2, 1})},
        {"5 down to 1", 5, 1, effects({5, 4, 3, 2, 1})},
        {"1 up to 4", 1, 4, effects({1, 2, 3, 4})},
        {"3 to 3", 3, 3, effects({3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Animation* animation =
            AnimateCreator::createAnimation("main_effect_%d.png", c.from, c.to, 0.05f);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->getFrames(), c.frames);
        EXPECT_EQ(animation->getDelayPerUnit(), 0.05f);
        EXPECT_EQ(animation->getLoops(), 1u);
        // Together with the single loop this is what leaves a sprite on the last frame instead of
        // going back to the one it had before.
        EXPECT_FALSE(animation->getRestoreOriginalFrame());
    }
}

// Four names go in and three frames come out: only the unknown name is dropped, while the repeated
// one keeps both its places.
TEST_F(AnimationTest, ListKeepsItsOrderAndLeavesMissingNamesOut) {
    engine::Animation* animation = AnimateCreator::createAnimation(
        {"main_effect_2.png", "button.png", "no_such_frame.png", "main_effect_2.png"}, 0.1f);
    ASSERT_NE(animation, nullptr);
    const std::vector<SpriteFrame*> expected = {frame("main_effect_2.png"), frame("button.png"),
                                                frame("main_effect_2.png")};
    EXPECT_EQ(animation->getFrames(), expected);
    EXPECT_EQ(AnimateCreator::createAnimation({"button.png"}, 0.1f)->getFrames(),
              std::vector<SpriteFrame*>{frame("button.png")});
}

TEST_F(AnimationTest, NothingFoundOrABadPatternGivesNull) {
    EXPECT_EQ(AnimateCreator::createAnimation("missing_%d.png", 1, 3, 0.1f), nullptr);
    EXPECT_EQ(AnimateCreator::createAnimation(std::vector<std::string>{}, 0.1f), nullptr);
    // The sheet does have main_effect_1.png to main_effect_3.png, so the null comes from the
    // pattern itself: the index is an integer, and %s would make a printf-style call read it as a
    // string pointer.
    EXPECT_EQ(AnimateCreator::createAnimation("main_effect_%s.png", 1, 3, 0.1f), nullptr);
    EXPECT_EQ(AnimateCreator::createAnimate("missing_%d.png", 1, 3, 0.1f), nullptr);
    EXPECT_EQ(AnimateCreator::createAnimate(std::vector<std::string>{"missing.png"}, 0.1f), nullptr);
}

TEST_F(AnimationTest, AnimatePlaysOnceAndKeepsTheLastFrame) {
    engine::Scene* scene = runEmptyScene();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("button.png");
    scene->addChild(sprite);
    // Three frames of 0.05 s: three logic frames each.
    engine::Animate* animate = AnimateCreator::createAnimate("main_effect_%d.png", 3, 1, 0.05f);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.15f);
    sprite->runAction(animate);
    std::vector<SpriteFrame*> shown;
    // Twelve logic frames are 0.2 s, past the 0.15 s the action lasts. Only changes are noted, so
    // a return to button.png at the end would add a fourth entry and fail the comparison.
    for (int i = 0; i < 12; ++i) {
        runFrames(1);
        if (shown.empty() || shown.back() != sprite->getSpriteFrame())
            shown.push_back(sprite->getSpriteFrame());
    }
    EXPECT_EQ(shown, effects({3, 2, 1}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("main_effect_1.png"));

    engine::Animate* listed = AnimateCreator::createAnimate({"gauge_bar.png", "gauge_back.png"}, 0.05f);
    ASSERT_NE(listed, nullptr);
    sprite->runAction(listed);
    runFrames(10);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("gauge_back.png"));
}

TEST_F(AnimationTest, SetNodeFrameNameShowsTheFrameFromTheNextFrameOn) {
    engine::Scene* scene = runEmptyScene();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("button.png");
    scene->addChild(sprite);
    CommonFunction::setNodeFrameName(sprite, "main_effect_4.png");
    EXPECT_EQ(sprite->getSpriteFrame(), frame("button.png"));
    runFrames(1);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("main_effect_4.png"));
    runFrames(2);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("main_effect_4.png"));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // A null node, an empty name or a missing frame change nothing.
    CommonFunction::setNodeFrameName(static_cast<engine::Node*>(nullptr), "main_effect_1.png");
    CommonFunction::setNodeFrameName(sprite, "");
    CommonFunction::setNodeFrameName(sprite, "no_such_frame.png");
    // Any change these calls had asked for would show by now, since a valid one needs a single
    // frame.
    runFrames(2);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("main_effect_4.png"));
}

TEST_F(AnimationTest, SetNodeFrameNameOnAMenuItemChangesAllThreeImages) {
    engine::Scene* scene = runEmptyScene();
    engine::Sprite* images[3] = {engine::Sprite::createWithSpriteFrameName("button.png"),
                                 engine::Sprite::createWithSpriteFrameName("button_pressed.png"),
                                 engine::Sprite::createWithSpriteFrameName("button.png")};
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(images[0], images[1], images[2]);
    scene->addChild(item);
    CommonFunction::setNodeFrameName(item, "gauge_bar.png");
    // The null call comes while the item's own change is still waiting, and must leave it alone.
    CommonFunction::setNodeFrameName(static_cast<engine::MenuItemSprite*>(nullptr), "gauge_bar.png");
    runFrames(1);
    for (engine::Sprite* image : images)
        EXPECT_EQ(image->getSpriteFrame(), frame("gauge_bar.png"));
}

}  // namespace
}  // namespace utils_test
