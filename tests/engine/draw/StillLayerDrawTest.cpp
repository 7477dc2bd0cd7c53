// A still layer shows what its children would draw: the same scene drawn directly on the left and
// through the layer on the right, a whole number of pixels apart, compared pixel by pixel; after
// children are added above and below, removed, reordered and redrawn; opaque and blended; under a
// part-pixel placement and scale, and panned by whole and part pixels.

#include <functional>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/render/GLObjectOwner.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/StillLayer.h"

using engine::Color4B;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::StillLayer;
using engine::Vec2;

namespace {

constexpr int kSide = 120;
constexpr float kLeft = 20;
constexpr float kRight = 170;
constexpr float kBottom = 40;

engine::Texture2D* groundTexture() {
    return draw_test::makeTexture("still-ground", kSide, kSide, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2),
                       static_cast<uint8_t>((x ^ y) & 0xff), 255};
    });
}

// A soft-edged 9-pixel disc of colour (r, g, b), premultiplied as every loaded texture is, that comes
// back after a lost context as a texture read from a file does.
engine::Texture2D* markTexture(const std::string& key, uint8_t r, uint8_t g, uint8_t b) {
    auto texel = [=](int x, int y) {
        const int dx = x - 4;
        const int dy = y - 4;
        const int d = dx * dx + dy * dy;
        const int a = d <= 9 ? 255 : d <= 16 ? 128 : 0;
        auto times = [a](uint8_t c) { return static_cast<uint8_t>(c * a / 255); };
        return Color4B{times(r), times(g), times(b), static_cast<uint8_t>(a)};
    };
    engine::Texture2D* texture = draw_test::makeTexture(key, 9, 9, texel);
    texture->setRestorer([texel](engine::Texture2D& lost) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const Color4B c = texel(x, y);
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        }
        return lost.initWithData(pixels.data(), 9, 9, true);
    });
    return texture;
}

struct Piece {
    engine::Texture2D* texture;
    Vec2 position;
    float scale;
    int z;
};

Sprite* makeSprite(const Piece& piece) {
    Sprite* sprite = Sprite::createWithTexture(piece.texture);
    sprite->setPosition(piece.position);
    sprite->setScale(piece.scale);
    return sprite;
}

class StillLayerDrawTest : public draw_test::DrawTest {
public:
    // Under both sides a coloured layer, so that blending with what lies under the picture shows.
    void build(bool opaque, float fraction = 0, float scale = 1) {
        auto* under = engine::LayerColor::create(engine::Color4B{30, 60, 90, 255});
        scene()->addChild(under, -1);
        _direct = Node::create();
        _layer = StillLayer::create();
        _layer->getPicture().setOpaque(opaque);
        const Vec2 at[] = {{kLeft + fraction, kBottom + fraction}, {kRight + fraction, kBottom + fraction}};
        Node* sides[] = {_direct, _layer};
        for (int i = 0; i < 2; ++i) {
            sides[i]->setAnchorPoint(Vec2::ZERO);
            sides[i]->setPosition(at[i]);
            sides[i]->setScale(scale);
            scene()->addChild(sides[i]);
        }
    }
    void add(const Piece& piece) {
        _direct->addChild(makeSprite(piece), piece.z);
        _layer->addChild(makeSprite(piece), piece.z);
    }
    std::vector<Piece> marks(engine::Texture2D* texture, int count, int z, float scale = 1) {
        std::vector<Piece> result;
        for (int i = 0; i < count; ++i)
            result.push_back(
                {texture, Vec2(7.0f + static_cast<float>((i * 37) % 106), 7.0f + (i * 53) % 106), scale, z});
        return result;
    }
    void moveBoth(const Vec2& by) {
        _direct->setPosition(_direct->getPosition() + by);
        _layer->setPosition(_layer->getPosition() + by);
    }
    // The sides' lower-left frame pixels, content scale 1: the whole part of their positions. Within one
    // level: blending over a picture and then over the frame rounds apart from blending over the frame.
    ::testing::AssertionResult sidesMatch(int extent = kSide) {
        const int ax = static_cast<int>(_direct->getPosition().x);
        const int bx = static_cast<int>(_layer->getPosition().x);
        const int y = static_cast<int>(_direct->getPosition().y);
        return draw_test::regionsMatch(ax, y, bx, y, extent, extent, 1);
    }
    void reset() { scene()->removeAllChildren(); }

    Node* _direct = nullptr;
    StillLayer* _layer = nullptr;
};

TEST_F(StillLayerDrawTest, ShowsWhatItsChildrenDraw) {
    struct Case {
        const char* name;
        bool opaque;
        bool ground;
        float markScale;
        float fraction;
        float scale;
        int marks = 40;
    };
    const Case cases[] = {
        {"opaque: a ground and marks over it", true, true, 1, 0, 1},
        {"blended: marks alone, over what lies under the layer", false, false, 1, 0, 1},
        {"blended: a ground and scaled-down marks", false, true, 0.7f, 0, 1},
        {"opaque, placed a part pixel off and scaled", true, true, 0.7f, 0.37f, 0.83f},
        {"blended, placed a part pixel off", false, false, 0.7f, 0.61f, 1},
        {"blended: more marks than reach the driver in one part", false, true, 0.7f, 0, 1,
         static_cast<int>(engine::Renderer::kPartVertices)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.opaque, c.fraction, c.scale);
        if (c.ground)
            add({groundTexture(), Vec2(kSide / 2.0f, kSide / 2.0f), 1, 0});
        for (const Piece& piece : marks(markTexture("still-mark", 200, 40, 40), c.marks, 1, c.markScale))
            add(piece);
        // The first frame draws the children directly, the next one the picture, the third draws it
        // from the picture alone.
        for (int frame = 0; frame < 3; ++frame) {
            drawFrame();
            EXPECT_TRUE(sidesMatch(static_cast<int>(kSide * c.scale))) << "frame " << frame;
        }
        EXPECT_EQ(_layer->getPicture().getDrawnCount(), _layer->getChildrenCount());
        EXPECT_NE(_layer->getPicture().getRenderTarget(), nullptr);
        reset();
    }
}

TEST_F(StillLayerDrawTest, FollowsChangesToItsChildrenAndItsPlace) {
    struct Case {
        const char* name;
        std::function<void(StillLayerDrawTest&, engine::Texture2D*)> change;
    };
    const Case cases[] = {
        {"marks laid above the last one, drawn over the picture",
         [](StillLayerDrawTest& t, engine::Texture2D* mark) {
             for (const Piece& piece : t.marks(mark, 25, 2))
                 t.add(piece);
         }},
        {"a mark laid outside the picture",
         [](StillLayerDrawTest& t, engine::Texture2D* mark) {
             t.add({mark, Vec2(60, -1), 1, 2});
         }},
        {"a mark added below the others",
         [](StillLayerDrawTest& t, engine::Texture2D* mark) {
             t.add({mark, Vec2(60, 60), 2.0f, 0});
         }},
        {"a mark removed",
         [](StillLayerDrawTest& t, engine::Texture2D*) {
             t._direct->removeChild(t._direct->getChildren().back());
             t._layer->removeChild(t._layer->getChildren().back());
         }},
        {"a mark reordered below the others",
         [](StillLayerDrawTest& t, engine::Texture2D*) {
             t._direct->reorderChild(t._direct->getChildren().back(), -1);
             t._layer->reorderChild(t._layer->getChildren().back(), -1);
         }},
        {"a drawn mark moved, then the picture redrawn",
         [](StillLayerDrawTest& t, engine::Texture2D*) {
             t._direct->getChildren().back()->setPosition(Vec2(100, 20));
             t._layer->getChildren().back()->setPosition(Vec2(100, 20));
             t._layer->getPicture().redraw();
         }},
        {"panned by whole pixels",
         [](StillLayerDrawTest& t, engine::Texture2D*) { t.moveBoth(Vec2(-7, 3)); }},
        {"panned by part of a pixel",
         [](StillLayerDrawTest& t, engine::Texture2D*) { t.moveBoth(Vec2(0.4f, -0.3f)); }},
        {"scaled",
         [](StillLayerDrawTest& t, engine::Texture2D*) {
             t._direct->setScale(0.9f);
             t._layer->setScale(0.9f);
         }},
        {"the context's objects lost and made again",
         [](StillLayerDrawTest&, engine::Texture2D*) {
             engine::GLObjectOwner::forgetAll();
             engine::GLObjectOwner::recreateAll();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(false, 0.25f);
        engine::Texture2D* red = markTexture("still-red", 220, 30, 30);
        engine::Texture2D* green = markTexture("still-green", 30, 220, 30);
        for (const Piece& piece : marks(red, 30, 1))
            add(piece);
        drawFrame();
        drawFrame();
        ASSERT_TRUE(sidesMatch());
        c.change(*this, green);
        // A move draws directly for a frame, then a picture again.
        for (int frame = 0; frame < 2; ++frame) {
            drawFrame();
            EXPECT_TRUE(sidesMatch()) << "frame " << frame;
        }
        EXPECT_EQ(_layer->getPicture().getDrawnCount(), _layer->getChildrenCount());
        reset();
    }
}

// A clip drawn into the picture keeps its stencil: the picture has one of its own.
TEST_F(StillLayerDrawTest, KeepsTheClipsOfItsChildren) {
    build(true);
    add({groundTexture(), Vec2(kSide / 2.0f, kSide / 2.0f), 1, 0});
    engine::Texture2D* mark = markTexture("still-mark", 240, 240, 40);
    Node* sides[] = {_direct, _layer};
    for (Node* side : sides) {
        Sprite* stencil = Sprite::createWithTexture(groundTexture());
        stencil->setAnchorPoint(Vec2::ZERO);
        stencil->setScale(0.25f);
        engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
        ASSERT_NE(clip, nullptr);
        clip->setAlphaThreshold(0);
        clip->setPosition(Vec2(40, 40));
        for (const Piece& piece : marks(mark, 40, 0, 3.0f))
            clip->addChild(makeSprite(piece));
        side->addChild(clip, 1);
    }
    drawFrame();
    drawFrame();
    ASSERT_NE(_layer->getPicture().getRenderTarget(), nullptr);
    EXPECT_TRUE(sidesMatch());
    // Outside the clip's 30-pixel square, the ground alone.
    const Color4B ground = draw_test::pixelAt(static_cast<int>(kLeft) + 100, static_cast<int>(kBottom) + 100);
    EXPECT_TRUE(
        draw_test::pixelNear(static_cast<int>(kRight) + 100, static_cast<int>(kBottom) + 100, ground, 0));
}

}  // namespace
