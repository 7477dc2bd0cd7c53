// Nine-slice sprites: corners keep their pixels, edges and centre stretch, any size, sheet frames.

#include "DrawTestSupport.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "support/AssertionCapture.h"

using draw_test::pixelNear;
using engine::Color4B;
using engine::Rect;
using engine::Scale9Sprite;

namespace {

// nine.png: 30×30, nine uniform 10×10 regions, listed top row first.
constexpr Color4B kTopLeft{255, 0, 0, 255}, kTop{200, 200, 0, 255}, kTopRight{0, 255, 0, 255};
// All nine colours differ, so one probed pixel tells which region it was drawn from.
constexpr Color4B kLeft{0, 200, 200, 255}, kCentre{255, 255, 255, 255}, kRight{200, 0, 200, 255};
constexpr Color4B kBottomLeft{0, 0, 255, 255}, kBottom{120, 60, 0, 255}, kBottomRight{255, 255, 0, 255};

class Scale9Draw : public draw_test::DrawTest {
protected:
    Scale9Sprite* nine(const Rect& insets) {
        Scale9Sprite* sprite = Scale9Sprite::create(draw_test::fixture("nine.png"), insets);
        EXPECT_NE(sprite, nullptr);
        // Smoothing would blend neighbouring regions where they are stretched, and the tests probe
        // right at the borders.
        sprite->getSpriteFrame()->getTexture()->setAliasTexParameters();
        sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(100, 100);
        scene()->addChild(sprite);
        return sprite;
    }
};

TEST_F(Scale9Draw, StretchedThreeTimesTheCornersKeepTheirPixels) {
    struct Case {
        const char* label;
        Rect insets;
    };
    // The insets give the centre rectangle, not the margins: {10, 10, 10, 10} leaves caps of 10 on
    // each side of a 30 pixel picture. Zero insets divide 30 by 3 and reach the same layout, so
    // both cases share the probes below.
    const Case cases[] = {{"explicit insets", {10, 10, 10, 10}}, {"zero insets are thirds", Rect::ZERO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene()->removeAllChildren();
        Scale9Sprite* sprite = nine(c.insets);
        EXPECT_EQ(sprite->getContentSize(), engine::Size(30, 30));
        // The caps stay 10 wide and the middle grows from 10 to 70, so the columns are 100 to 109,
        // 110 to 179 and 180 to 189; the rows divide alike.
        sprite->setPreferredSize(engine::Size(90, 90));
        drawFrame();
        // Corners: 10×10 each, right up to their inner edge.
        EXPECT_TRUE(pixelNear(100, 189, kTopLeft));
        EXPECT_TRUE(pixelNear(109, 180, kTopLeft));
        EXPECT_TRUE(pixelNear(180, 180, kTopRight));
        EXPECT_TRUE(pixelNear(189, 189, kTopRight));
        EXPECT_TRUE(pixelNear(100, 100, kBottomLeft));
        EXPECT_TRUE(pixelNear(109, 109, kBottomLeft));
        EXPECT_TRUE(pixelNear(180, 109, kBottomRight));
        EXPECT_TRUE(pixelNear(189, 100, kBottomRight));
        // Edges stretch along themselves only, the centre both ways.
        EXPECT_TRUE(pixelNear(110, 185, kTop));
        EXPECT_TRUE(pixelNear(179, 185, kTop));
        EXPECT_TRUE(pixelNear(105, 110, kLeft));
        EXPECT_TRUE(pixelNear(105, 179, kLeft));
        EXPECT_TRUE(pixelNear(185, 145, kRight));
        EXPECT_TRUE(pixelNear(145, 105, kBottom));
        EXPECT_TRUE(pixelNear(110, 110, kCentre));
        EXPECT_TRUE(pixelNear(179, 179, kCentre));
        EXPECT_TRUE(pixelNear(190, 145, Color4B(0, 0, 0, 255)));
    }
}

TEST_F(Scale9Draw, SmallerThanItsCapsTheCornersShrinkTogether) {
    Scale9Sprite* sprite = nine(Rect(10, 10, 10, 10));
    // Only the width is too small. The height of 60 still holds both 10 pixel caps, leaving the
    // rows from 110 to 149 for the sides. The halves meet at x = 105, so the probes at 102 and 107
    // fall on either side.
    sprite->setContentSize(engine::Size(10, 60));
    drawFrame();
    // Width 10 < 20 of caps: each side cap 5 wide, no centre column.
    EXPECT_TRUE(pixelNear(102, 102, kBottomLeft));
    EXPECT_TRUE(pixelNear(107, 102, kBottomRight));
    EXPECT_TRUE(pixelNear(102, 157, kTopLeft));
    EXPECT_TRUE(pixelNear(107, 157, kTopRight));
    EXPECT_TRUE(pixelNear(102, 130, kLeft));
    EXPECT_TRUE(pixelNear(107, 130, kRight));
}

TEST_F(Scale9Draw, InsetsBeyondThePictureAreClampedToIt) {
    // Set up before the sprite is made, so that the assertion raised by the bad insets is recorded
    // and can be counted.
    wexolo_test::AssertionCapture assertions;
    Scale9Sprite* sprite = nine(Rect(10, 10, 40, 10));  // reaches 20 past the right edge
    sprite->setContentSize(engine::Size(90, 90));
    // Fatal on failure, because the next check reads the first recorded text.
    ASSERT_EQ(assertions.count(), 1u);
    EXPECT_EQ(assertions.count("cap insets must lie inside the frame's rectangle"), 1u)
        << assertions.texts()[0];
    drawFrame();
    // No right cap: the left corner keeps its 10 pixels, the rest of the row stretches texels 10..30.
    EXPECT_TRUE(pixelNear(109, 185, kTopLeft));
    // The inset width is cut from 40 to 20. Those 20 texels stretch over the 80 pixels from 110 to
    // 189, four pixels each, so the top colour runs to 149 and the top right colour fills the
    // rest.
    EXPECT_TRUE(pixelNear(120, 185, kTop));
    EXPECT_TRUE(pixelNear(185, 185, kTopRight));
    EXPECT_TRUE(pixelNear(185, 105, kBottomRight));
}

TEST_F(Scale9Draw, ColourAndOpacityTintEveryPart) {
    Scale9Sprite* sprite = nine(Rect(10, 10, 10, 10));
    sprite->setContentSize(engine::Size(60, 60));
    sprite->setColor(engine::Color3B(0, 255, 255));
    sprite->setOpacity(128);
    drawFrame();
    // The tint multiplies each region's own colour. White becomes (0, 128, 128) at opacity 128,
    // red loses its only channel and turns black, and green keeps half its strength.
    EXPECT_TRUE(pixelNear(130, 130, Color4B(0, 128, 128, 255)));
    EXPECT_TRUE(pixelNear(105, 155, Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(pixelNear(155, 155, Color4B(0, 128, 0, 255)));
}

TEST_F(Scale9Draw, ARotatedSheetFrameAtItsOwnSizeLooksLikeTheSprite) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(draw_test::fixture("sheet2.plist"));
    // The frame is 10 × 20, so this centre rectangle leaves caps of 2 at the sides and 4 at the
    // top and bottom.
    Scale9Sprite* sliced = Scale9Sprite::createWithSpriteFrameName("tall.png", Rect(2, 4, 6, 12));
    ASSERT_NE(sliced, nullptr);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("tall.png");
    sliced->getSpriteFrame()->getTexture()->setAliasTexParameters();
    sliced->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    sliced->setPosition(50, 50);
    sprite->setPosition(150, 50);
    scene()->addChild(sliced);
    scene()->addChild(sprite);
    drawFrame();
    // The regions start one pixel outside the frame and end one pixel beyond it, so drawing past
    // the edges is caught too.
    EXPECT_TRUE(draw_test::regionsMatch(49, 49, 149, 49, 12, 22));

    // Three times as large: the 2×4 corners are the sprite's corners.
    sliced->setContentSize(engine::Size(30, 60));
    drawFrame();
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 4; ++dy) {
            SCOPED_TRACE(testing::Message() << dx << ", " << dy);
            // The plain sprite, still at its own size, supplies the expected corners from the same
            // frame. Its far corners start at 10 - 2 = 8 and 20 - 4 = 16.
            const Color4B expected[4] = {
                draw_test::pixelAt(150 + dx, 50 + dy), draw_test::pixelAt(158 + dx, 50 + dy),
                draw_test::pixelAt(150 + dx, 66 + dy), draw_test::pixelAt(158 + dx, 66 + dy)};
            // In the enlarged sprite the far corners start at 30 - 2 = 28 and 60 - 4 = 56. The
            // tolerance is 0 because unstretched corners show the very same texels.
            EXPECT_TRUE(pixelNear(50 + dx, 50 + dy, expected[0], 0));
            EXPECT_TRUE(pixelNear(78 + dx, 50 + dy, expected[1], 0));
            EXPECT_TRUE(pixelNear(50 + dx, 106 + dy, expected[2], 0));
            EXPECT_TRUE(pixelNear(78 + dx, 106 + dy, expected[3], 0));
        }
    }
}

}  // namespace
