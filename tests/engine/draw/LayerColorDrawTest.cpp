/*
 * Draws one colour layer per case over black and probes the pixels just inside and just outside
 * its edges. Each case empties the scene first, so an earlier layer cannot show through.
 */
#include "DrawTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"

using draw_test::pixelNear;
using engine::Color4B;

namespace {

class LayerColorDraw : public draw_test::DrawTest {};

TEST_F(LayerColorDraw, FillsItsRectangleWithItsPremultipliedColour) {
    struct Case {
        const char* label;
        Color4B colour;
        Color4B expected;  // over black
    };
    // Alpha 128 scales each channel by 128/255, so 200, 100, 50 come out as about 100, 50, 25 over
    // black.
    const Case cases[] = {
        {"opaque", {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"half transparent", {200, 100, 50, 128}, {100, 50, 25, 255}},
        {"invisible", {200, 100, 50, 0}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene()->removeAllChildren();
        engine::LayerColor* layer = engine::LayerColor::create(c.colour, 100, 60);
        layer->setPosition(20, 30);
        scene()->addChild(layer);
        drawFrame();
        // The layer covers x 20 to 119 and y 30 to 89, so this and the next probe are opposite
        // corners.
        EXPECT_TRUE(pixelNear(20, 30, c.expected));
        EXPECT_TRUE(pixelNear(119, 89, c.expected));
        EXPECT_TRUE(pixelNear(19, 30, Color4B(0, 0, 0, 255)));
        EXPECT_TRUE(pixelNear(120, 89, Color4B(0, 0, 0, 255)));
        EXPECT_TRUE(pixelNear(119, 90, Color4B(0, 0, 0, 255)));
    }
}

}  // namespace
