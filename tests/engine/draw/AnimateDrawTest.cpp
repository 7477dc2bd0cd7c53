// Frame animations: which frame each drawn frame shows, loops, restoring the original frame.

#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/actions/Animate.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "support/AssertionCapture.h"

using draw_test::pixelAt;
using engine::Animate;
using engine::Animation;
using engine::Color4B;
using engine::Sprite;
using engine::SpriteFrame;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Gives each animation frame a plain colour of its own, so that a single pixel tells which one was
// drawn. The sprite starts on frame 3, which serves as the original to come back to.
class AnimateDraw : public draw_test::DrawTest {
protected:
    void SetUp() override {
        draw_test::DrawTest::SetUp();
        const Color4B colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
        for (int i = 0; i < 4; ++i) {
            // The lambda below takes this copy by value, so it does not depend on the array.
            const Color4B c = colours[i];
            engine::Texture2D* texture =
                draw_test::makeTexture("frame" + std::to_string(i), 8, 8, [c](int, int) { return c; });
            frames.push_back(SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 8, 8)));
            // Holds the frames for the whole test, since they are used again after several drawn
            // frames.
            frames.back()->retain();
        }
        sprite = Sprite::createWithSpriteFrame(frames[3]);
        sprite->setPosition(50, 50);
        scene()->addChild(sprite);
    }
    void TearDown() override {
        // The base fixture goes first, while the sprite frames are still retained, and the
        // references held here are given up last.
        draw_test::DrawTest::TearDown();
        for (SpriteFrame* frame : frames)
            frame->release();
    }
    // Which of the four frames the screen shows: 0 red, 1 green, 2 blue, 3 yellow (the original).
    static int shown() {
        const Color4B p = pixelAt(50, 50);
        // Yellow has both red and green, so it must be tested before either of them. A pixel with
        // no strong colour gives -1, which matches none of the expected lists.
        if (p.r > 128 && p.g > 128)
            return 3;
        if (p.r > 128)
            return 0;
        if (p.g > 128)
            return 1;
        return p.b > 128 ? 2 : -1;
    }
    // Runs `count` frames and lists what each drew.
    std::vector<int> play(int count) {
        std::vector<int> seen;
        for (int i = 0; i < count; ++i) {
            drawFrame();
            seen.push_back(shown());
        }
        return seen;
    }

    std::vector<SpriteFrame*> frames;  // retained
    Sprite* sprite = nullptr;
};

TEST_F(AnimateDraw, EachFrameIsShownForItsDelayAndTheLastOneStays) {
    Animation* animation = Animation::createWithSpriteFrames({frames[0], frames[1], frames[2]}, 2 * kFrame);
    EXPECT_FLOAT_EQ(animation->getDuration(), static_cast<float>(6 * kFrame));
    sprite->runAction(Animate::create(animation));
    // Each image stays for two drawn frames, so the action ends after six. The last two entries
    // show that nothing puts the old image back.
    EXPECT_EQ(play(8), (std::vector<int>{0, 0, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[2]);
}

TEST_F(AnimateDraw, LoopsRepeatAndTheOriginalFrameComesBack) {
    Animation* animation = Animation::createWithSpriteFrames({frames[0], frames[1]}, kFrame, 3);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), static_cast<float>(6 * kFrame));
    sprite->runAction(animate);
    // Two images times three loops make 6 steps. The action ends in the sixth, where the restored
    // yellow replaces the last green before it is drawn.
    EXPECT_EQ(play(8), (std::vector<int>{0, 1, 0, 1, 0, 3, 3, 3}));
}

TEST_F(AnimateDraw, ASingleFrameOfOneSixtiethShowsFromTheNextFrameOn) {
    sprite->runAction(
        Animate::create(Animation::createWithSpriteFrames({frames[1]}, static_cast<float>(kFrame))));
    // The action starts and ends within one step, yet its image must already be on screen in the
    // first drawn frame and stay there.
    EXPECT_EQ(play(3), (std::vector<int>{1, 1, 1}));
}

TEST_F(AnimateDraw, ReverseAndCloneKeepTheTiming) {
    Animate* forward =
        Animate::create(Animation::createWithSpriteFrames({frames[0], frames[1], frames[2]}, kFrame));
    Animate* copy = forward->clone();
    copy->retain();  // past the autorelease pool of the first frames
    // Only the reversed action runs here. It has finished after three frames, so the copy then
    // plays alone.
    sprite->runAction(forward->reverse());
    EXPECT_EQ(play(3), (std::vector<int>{2, 1, 0}));
    sprite->runAction(copy);
    copy->release();
    EXPECT_EQ(play(3), (std::vector<int>{0, 1, 2}));
}

TEST_F(AnimateDraw, NullFramesAreLeftOutAndANonSpriteTargetIsLeftAlone) {
    Animation* animation = Animation::createWithSpriteFrames({frames[0], nullptr, frames[1]}, kFrame);
    EXPECT_EQ(animation->getFrames().size(), 2u);
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    // Collects the assertions expected from here to the end of the test, so that they can be
    // counted.
    wexolo_test::AssertionCapture assertions;
    node->runAction(Animate::create(animation));
    play(3);
    // Three frames were played but only one assertion was raised, because the action does not keep
    // running on a node it cannot animate.
    EXPECT_EQ(assertions.count(), 1u);
    EXPECT_EQ(assertions.count("Animate runs on a Sprite only"), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // A missing animation gives no action at all and raises an assertion of its own.
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(assertions.count("Animate needs an animation"), 1u);
}

}  // namespace
