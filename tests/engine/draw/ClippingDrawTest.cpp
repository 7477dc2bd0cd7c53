// Clipping nodes: children drawn only where the stencil marks (or does not), with an alpha threshold.

#include "DrawTestSupport.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using draw_test::pixelNear;
using engine::ClippingNode;
using engine::Color4B;

namespace {

// Also the colour of pixels nothing was drawn to, since the tests leave the clear colour alone.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};

class ClippingDraw : public draw_test::DrawTest {
protected:
    // A 100×100 stencil at (100, 100) in the clipping node: an untextured layer, or a sprite whose left
    // half is opaque and right half fully transparent.
    engine::Node* stencil(bool halfTransparentSprite) {
        if (!halfTransparentSprite) {
            engine::LayerColor* layer = engine::LayerColor::create(Color4B(255, 255, 255, 255), 100, 100);
            layer->setPosition(100, 100);
            return layer;
        }
        // Columns 0 and 1 are opaque, 2 and 3 clear. Scaled by 25, the 4 texels span 100 pixels
        // centred on (150, 150), so the opaque part ends at x = 150.
        engine::Texture2D* texture = draw_test::makeTexture("half", 4, 4, [](int x, int) {
            return x < 2 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
        });
        // Nearest sampling keeps that edge sharp; smoothing would spread the change of alpha over
        // about 25 pixels around x = 150.
        texture->setAliasTexParameters();
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setScale(25);
        sprite->setPosition(150, 150);
        return sprite;
    }
    // The clipping node at `origin` with a red child covering the whole screen.
    ClippingNode* clip(engine::Node* stencilNode, const engine::Vec2& origin = engine::Vec2::ZERO) {
        ClippingNode* node = ClippingNode::create(stencilNode);
        node->setPosition(origin);
        engine::LayerColor* content = engine::LayerColor::create(Color4B(255, 0, 0, 255), 400, 500);
        // Cancels the node's own offset, so the red content covers the screen from (0, 0) wherever
        // the node stands, and only the stencil appears to move.
        content->setPosition(-origin);
        node->addChild(content);
        scene()->addChild(node);
        return node;
    }
};

TEST_F(ClippingDraw, ChildrenShowOnlyWhereTheStencilSaysSo) {
    struct Case {
        const char* label;
        bool spriteStencil;
        float threshold;
        bool inverted;
        Color4B left, right, outside;  // at (120, 150), (180, 150), (50, 50)
    };
    // At threshold 1 the sprite's alpha is ignored and its clear right half still counts as
    // stencil. At 0.5 the right half, with alpha 0, drops out. It drops out at 0 too, so alpha has
    // to exceed the threshold, not just reach it. Inverting swaps the shown and hidden areas of
    // the same stencil.
    const Case cases[] = {
        {"layer stencil", false, 1.0f, false, kRed, kRed, kBlack},
        {"layer stencil inverted", false, 1.0f, true, kBlack, kBlack, kRed},
        {"sprite stencil: its whole quad", true, 1.0f, false, kRed, kRed, kBlack},
        {"sprite stencil with a threshold", true, 0.5f, false, kRed, kBlack, kBlack},
        {"threshold 0 still drops fully transparent texels", true, 0.0f, false, kRed, kBlack, kBlack},
        {"threshold and inverted", true, 0.5f, true, kBlack, kRed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene()->removeAllChildren();
        ClippingNode* node = clip(stencil(c.spriteStencil));
        // Threshold and inversion are set on a new node in each case, so nothing carries over from
        // the case before.
        node->setAlphaThreshold(c.threshold);
        node->setInverted(c.inverted);
        drawFrame();
        EXPECT_TRUE(pixelNear(120, 150, c.left));
        EXPECT_TRUE(pixelNear(180, 150, c.right));
        EXPECT_TRUE(pixelNear(50, 50, c.outside));
        // The stencil itself never shows: inside the clip with no content it stays black.
        EXPECT_TRUE(pixelNear(100, 99, c.outside == kRed ? kRed : kBlack));
    }
}

TEST_F(ClippingDraw, TheStencilMovesWithTheClippingNode) {
    // The stencil's position is relative to the clipping node: 100 + 50 and 100 + 20 give its new
    // lower-left corner.
    clip(stencil(false), engine::Vec2(50, 20));
    drawFrame();
    // The stencil now covers (150, 120)..(250, 220) on screen.
    EXPECT_TRUE(pixelNear(150, 120, kRed));
    // The covered range is half open: 100 pixels from x = 150 end at 249. This is the last pixel
    // inside, and the next two probes lie one pixel beyond the left and top edges.
    EXPECT_TRUE(pixelNear(249, 219, kRed));
    EXPECT_TRUE(pixelNear(149, 150, kBlack));
    EXPECT_TRUE(pixelNear(200, 220, kBlack));
}

// A null stencil is accepted and means no clipping, not that everything is hidden.
TEST_F(ClippingDraw, WithoutAStencilChildrenAreNotClipped) {
    clip(nullptr);
    drawFrame();
    EXPECT_TRUE(pixelNear(50, 50, kRed));
    EXPECT_TRUE(pixelNear(300, 400, kRed));
}

TEST_F(ClippingDraw, NestedClipsIntersect) {
    ClippingNode* outer = clip(stencil(false));  // (100, 100)..(200, 200)
    engine::LayerColor* inner = engine::LayerColor::create(Color4B(255, 255, 255, 255), 100, 100);
    inner->setPosition(150, 150);  // (150, 150)..(250, 250)
    ClippingNode* nested = ClippingNode::create(inner);
    engine::LayerColor* green = engine::LayerColor::create(Color4B(0, 255, 0, 255), 400, 500);
    nested->addChild(green);
    // Added after the red content, so green draws over red where both clips let it through.
    outer->addChild(nested);
    drawFrame();
    // Only the square from 150 to 200 lies in both stencils and turns green. (120, 120) is in the
    // outer one alone and stays red; (225, 225) is in the inner one alone, and the outer clip cuts
    // it away.
    EXPECT_TRUE(pixelNear(175, 175, Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(pixelNear(120, 120, kRed));
    EXPECT_TRUE(pixelNear(225, 225, kBlack));
}

}  // namespace
