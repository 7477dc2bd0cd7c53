// Progress timers: the visible part of the sprite, with texture coordinates cut to match.

#include "DrawTestSupport.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

using draw_test::pixelNear;
using engine::Color4B;
using engine::ProgressTimer;
using engine::Vec2;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

class ProgressTimerDraw : public draw_test::DrawTest {
protected:
    // A timer over a 40×40 picture (red top-left, green top-right, blue bottom-left, white bottom-right
    // quarters) with its lower-left corner at (100, 100).
    ProgressTimer* timer() {
        // Texel rows run top-down while probes count upwards, so y < 20 in the picture is y 120 to
        // 139 on screen.
        engine::Texture2D* texture = draw_test::makeTexture("quarters", 40, 40, [](int x, int y) {
            return y < 20 ? (x < 20 ? kRed : kGreen) : (x < 20 ? kBlue : kWhite);
        });
        ProgressTimer* progress = ProgressTimer::create(engine::Sprite::createWithTexture(texture));
        // With this anchor the picture covers 100 to 139 on both axes, and its quarters meet at
        // 120.
        progress->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        progress->setPosition(100, 100);
        scene()->addChild(progress);
        return progress;
    }
};

TEST_F(ProgressTimerDraw, ShowsTheRightPartOfThePicture) {
    using Type = ProgressTimer::Type;
    struct Case {
        const char* label;
        Type type;
        Vec2 midpoint, rate;
        float percentage;
        // Samples at (105, 135), (115, 135), (125, 135), (135, 105), (115, 105): left and middle of the
        // top row, right of the top row, bottom right, bottom middle-left.
        Color4B samples[5];
    };
    // A quarter bar from the left covers x 100 to 109, so only the sample at 105 shows. The radial
    // timer sweeps clockwise from the top: 25 percent uncovers just the top right quarter, and 75
    // percent leaves only the top left one hidden.
    const Case cases[] = {
        {"bar half from the left", Type::BAR, {0, 0}, {1, 0}, 50, {kRed, kRed, kBlack, kBlack, kBlue}},
        {"bar quarter from the left", Type::BAR, {0, 0}, {1, 0}, 25, {kRed, kBlack, kBlack, kBlack, kBlack}},
        {"bar half from the right", Type::BAR, {1, 0}, {1, 0}, 50, {kBlack, kBlack, kGreen, kWhite, kBlack}},
        {"bar half from the bottom", Type::BAR, {0, 0}, {0, 1}, 50, {kBlack, kBlack, kBlack, kWhite, kBlue}},
        {"bar full", Type::BAR, {0, 0}, {1, 0}, 100, {kRed, kRed, kGreen, kWhite, kBlue}},
        {"bar empty", Type::BAR, {0, 0}, {1, 0}, 0, {kBlack, kBlack, kBlack, kBlack, kBlack}},
        {"radial quarter", Type::RADIAL, {0.5f, 0.5f}, {1, 1}, 25, {kBlack, kBlack, kGreen, kBlack, kBlack}},
        {"radial three quarters",
         Type::RADIAL,
         {0.5f, 0.5f},
         {1, 1},
         75,
         {kBlack, kBlack, kGreen, kWhite, kBlue}},
        {"radial full", Type::RADIAL, {0.5f, 0.5f}, {1, 1}, 100, {kRed, kRed, kGreen, kWhite, kBlue}},
    };
    // One timer serves all the cases, so each case sets all four properties, and a change must
    // show even after the timer was drawn with other values, including the switch from bar to
    // radial.
    ProgressTimer* progress = timer();
    const int xs[5] = {105, 115, 125, 135, 115};
    const int ys[5] = {135, 135, 135, 105, 105};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        progress->setType(c.type);
        progress->setMidpoint(c.midpoint);
        progress->setBarChangeRate(c.rate);
        progress->setPercentage(c.percentage);
        drawFrame();
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(pixelNear(xs[i], ys[i], c.samples[i])) << "sample " << i;
    }
}

// Checks that the texture coordinates are cut together with the quad. If only the quad shrank, the
// whole picture would be squeezed into the left half and column 119 would show green or white.
TEST_F(ProgressTimerDraw, HalfABarCoversHalfTheWidthExactly) {
    ProgressTimer* progress = timer();
    progress->setType(ProgressTimer::Type::BAR);
    progress->setMidpoint(Vec2(0, 0));
    progress->setBarChangeRate(Vec2(1, 0));
    progress->setPercentage(50);
    drawFrame();
    // These are the first and last rows of the blue and red halves. In each, column 119 is the
    // last one visible and 120 the first one hidden.
    for (int y : {100, 119, 120, 139}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(pixelNear(119, y, y < 120 ? kBlue : kRed));
        EXPECT_TRUE(pixelNear(120, y, kBlack));
    }
    // The picture's top left pixel, followed by the one just above it, which must stay empty.
    EXPECT_TRUE(pixelNear(100, 139, kRed));
    EXPECT_TRUE(pixelNear(100, 140, kBlack));
}

TEST_F(ProgressTimerDraw, PercentageIsClampedAndTakesTheSpritesTint) {
    ProgressTimer* progress = timer();
    progress->setType(ProgressTimer::Type::BAR);
    // Values outside 0 to 100 are stored clamped, so the getter returns the limit and not the
    // value passed in.
    progress->setPercentage(150);
    EXPECT_EQ(progress->getPercentage(), 100);
    progress->setPercentage(-5);
    EXPECT_EQ(progress->getPercentage(), 0);
    progress->setPercentage(100);
    // The colour is set on the inner sprite and the opacity on the timer; both have to reach the
    // drawn pixels.
    progress->getSprite()->setColor(engine::Color3B(0, 255, 255));
    progress->setOpacity(128);
    drawFrame();
    // The white quarter is probed because it shows the tint unchanged: (0, 255, 255) at opacity
    // 128 over black gives (0, 128, 128).
    EXPECT_TRUE(pixelNear(135, 105, Color4B(0, 128, 128, 255)));
    // The timer takes its content size from the sprite's picture.
    EXPECT_EQ(progress->getContentSize(), engine::Size(40, 40));
}

}  // namespace
