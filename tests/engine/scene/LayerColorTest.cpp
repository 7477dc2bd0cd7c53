/*
 * Checks that a colour layer's quad keeps up with its size and with the colour it should be drawn
 * in. The tests change the layer through its setters and read the quad back with getQuad(), with
 * no frame drawn. The colour in the quad is premultiplied and includes opacity passed down from a
 * parent.
 */
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "engine/scene/LayerColor.h"

using engine::Color3B;
using engine::Color4B;
using engine::Color4F;
using engine::LayerColor;
using engine::Vec2;

namespace scene_test {
namespace {

using LayerColorTest = DirectorTest;

void expectColor(const Color4F& actual, const Color4F& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

TEST_F(LayerColorTest, QuadCoversTheContentSizeAndFollowsItsChanges) {
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255), 100, 50);
    const auto& quad = layer->getQuad();
    // Corners run bottom-left, bottom-right, top-left, top-right, so corner 3 carries both the
    // width and the height.
    EXPECT_EQ(quad.corners[0], Vec2(0, 0));
    EXPECT_EQ(quad.corners[1], Vec2(100, 0));
    EXPECT_EQ(quad.corners[2], Vec2(0, 50));
    EXPECT_EQ(quad.corners[3], Vec2(100, 50));

    layer->changeWidth(30);
    EXPECT_EQ(layer->getQuad().corners[3], Vec2(30, 50));
    layer->changeHeight(70);
    EXPECT_EQ(layer->getQuad().corners[3], Vec2(30, 70));
    EXPECT_EQ(layer->getContentSize(), engine::Size(30, 70));

    // Without a given size the layer takes the window size.
    EXPECT_EQ(LayerColor::create(Color4B::BLACK)->getContentSize(), director()->getWinSize());
}

TEST_F(LayerColorTest, QuadColourIsTheDisplayedColourPremultiplied) {
    LayerColor* layer = LayerColor::create(Color4B(255, 102, 0, 128), 10, 10);
    EXPECT_EQ(layer->getColor(), Color3B(255, 102, 0));
    EXPECT_EQ(layer->getOpacity(), 128);
    // Green is 102 / 255 = 0.4 before it is multiplied by the alpha of about 0.502.
    const float a = 128 / 255.0f;
    expectColor(layer->getQuad().color, Color4F(a, 0.4f * a, 0, a));

    layer->setOpacity(255);
    expectColor(layer->getQuad().color, Color4F(1, 0.4f, 0, 1));
    layer->setColor(Color3B(0, 0, 255));
    expectColor(layer->getQuad().color, Color4F(0, 0, 1, 1));

    // A cascading parent dims the drawn colour too.
    engine::Node* parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(51);
    parent->addChild(layer);
    // 51 / 255 = 0.2 scales the layer's full opacity, and premultiplying brings blue down to 0.2
    // as well.
    expectColor(layer->getQuad().color, Color4F(0, 0, 0.2f, 0.2f));
}

}  // namespace
}  // namespace scene_test
