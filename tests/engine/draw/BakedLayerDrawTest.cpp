// A baked layer shows what its children would draw: the same scene drawn directly on the left and
// through the layer on the right, whole-pixel apart, compared pixel by pixel; after additions above,
// below, removals and invalidation; opaque and blended; and at a resolution above one pixel a unit.

#include <functional>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/BakedLayer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using engine::BakedLayer;
using engine::Color4B;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr int kSide = 120;
constexpr int kLeft = 20;
constexpr int kRight = 170;
constexpr int kBottom = 40;

engine::Texture2D* groundTexture() {
    return draw_test::makeTexture("baked-ground", kSide, kSide, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), static_cast<uint8_t>((x ^ y) & 0xff),
                       255};
    });
}

// A soft-edged 9-pixel disc of colour (r, g, b), premultiplied as every loaded texture is.
engine::Texture2D* markTexture(const std::string& key, uint8_t r, uint8_t g, uint8_t b) {
    return draw_test::makeTexture(key, 9, 9, [=](int x, int y) {
        const int dx = x - 4;
        const int dy = y - 4;
        const int d = dx * dx + dy * dy;
        const int a = d <= 9 ? 255 : d <= 16 ? 128 : 0;
        auto times = [a](uint8_t c) { return static_cast<uint8_t>(c * a / 255); };
        return Color4B{times(r), times(g), times(b), static_cast<uint8_t>(a)};
    });
}

// One arrangement, added alike to the plain node and to the layer.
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

class BakedLayerDrawTest : public draw_test::DrawTest {
public:
    // Under both sides: a coloured layer, so that blending with what lies under the layer shows.
    void build(bool opaque, float pixelsPerUnit = 1) {
        auto* under = engine::LayerColor::create(engine::Color4B{30, 60, 90, 255});
        scene()->addChild(under, -1);
        _direct = Node::create();
        _direct->setContentSize(Size(kSide, kSide));
        _direct->setPosition(Vec2(kLeft, kBottom));
        scene()->addChild(_direct);
        _layer = BakedLayer::create(Size(kSide, kSide), pixelsPerUnit, opaque);
        ASSERT_NE(_layer, nullptr);
        _layer->setPosition(Vec2(kRight, kBottom));
        scene()->addChild(_layer);
    }
    void add(const Piece& piece) {
        _direct->addChild(makeSprite(piece), piece.z);
        _layer->addChild(makeSprite(piece), piece.z);
    }
    ::testing::AssertionResult sidesMatch() {
        return draw_test::regionsMatch(kLeft, kBottom, kRight, kBottom, kSide, kSide, 1);
    }
    std::vector<Piece> marks(engine::Texture2D* texture, int count, int z, float scale = 1) {
        std::vector<Piece> result;
        for (int i = 0; i < count; ++i)
            result.push_back({texture, Vec2(7.0f + static_cast<float>((i * 37) % 106), 7.0f + (i * 53) % 106), scale, z});
        return result;
    }

    Node* _direct = nullptr;
    BakedLayer* _layer = nullptr;
};

TEST_F(BakedLayerDrawTest, ShowsWhatItsChildrenDraw) {
    struct Case {
        const char* name;
        bool opaque;
        bool ground;
        float markScale;
    };
    const Case cases[] = {
        {"opaque: a ground and marks over it", true, true, 1},
        {"blended: marks alone, over what lies under the layer", false, false, 1},
        {"blended: a ground and scaled-down marks", false, true, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.opaque);
        if (c.ground)
            add({groundTexture(), Vec2(kSide / 2.0f, kSide / 2.0f), 1, 0});
        for (const Piece& piece : marks(markTexture("baked-mark", 200, 40, 40), 40, 1, c.markScale))
            add(piece);
        drawFrame();
        EXPECT_TRUE(sidesMatch());
        EXPECT_EQ(_layer->getDrawnChildCount(), _layer->getChildrenCount());
        // A frame with nothing new draws the same from the picture alone.
        drawFrame();
        EXPECT_TRUE(sidesMatch());
        scene()->removeAllChildren();
    }
}

TEST_F(BakedLayerDrawTest, FollowsChangesToItsChildren) {
    struct Case {
        const char* name;
        std::function<void(BakedLayerDrawTest&, engine::Texture2D*)> change;
    };
    const Case cases[] = {
        {"marks laid above the last one, drawn over the picture",
         [](BakedLayerDrawTest& t, engine::Texture2D* mark) {
             for (const Piece& piece : t.marks(mark, 25, 2))
                 t.add(piece);
         }},
        {"a mark added below the others, the whole picture drawn again",
         [](BakedLayerDrawTest& t, engine::Texture2D* mark) { t.add({mark, Vec2(60, 60), 2.0f, 0}); }},
        {"a mark removed",
         [](BakedLayerDrawTest& t, engine::Texture2D*) {
             t._direct->removeChild(t._direct->getChildren().back());
             t._layer->removeChild(t._layer->getChildren().back());
         }},
        {"a mark reordered below the others",
         [](BakedLayerDrawTest& t, engine::Texture2D*) {
             t._direct->reorderChild(t._direct->getChildren().back(), -1);
             t._layer->reorderChild(t._layer->getChildren().back(), -1);
         }},
        {"a drawn mark moved, then the layer invalidated",
         [](BakedLayerDrawTest& t, engine::Texture2D*) {
             t._direct->getChildren().back()->setPosition(Vec2(100, 20));
             t._layer->getChildren().back()->setPosition(Vec2(100, 20));
             t._layer->invalidate();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(false);
        engine::Texture2D* red = markTexture("baked-red", 220, 30, 30);
        engine::Texture2D* green = markTexture("baked-green", 30, 220, 30);
        for (const Piece& piece : marks(red, 30, 1))
            add(piece);
        drawFrame();
        ASSERT_TRUE(sidesMatch());
        c.change(*this, green);
        drawFrame();
        EXPECT_TRUE(sidesMatch());
        EXPECT_EQ(_layer->getDrawnChildCount(), _layer->getChildrenCount());
        scene()->removeAllChildren();
    }
}

// Shown at twice its size, a layer of two pixels a unit is as sharp as its children drawn directly.
TEST_F(BakedLayerDrawTest, KeepsTheSharpnessOfAScaledView) {
    build(true, 2);
    _direct->setScale(2);
    _layer->setScale(2);
    // Scaling is about the centre of a node without size; both sides are placed by their lower left.
    _direct->setAnchorPoint(Vec2::ZERO);
    _layer->setAnchorPoint(Vec2::ZERO);
    _direct->setPosition(Vec2(0, 0));
    _layer->setPosition(Vec2(0, kSide * 2));
    add({groundTexture(), Vec2(kSide / 2.0f, kSide / 2.0f), 1, 0});
    for (const Piece& piece : marks(markTexture("baked-mark", 40, 40, 200), 30, 1, 0.7f))
        add(piece);
    drawFrame();
    ASSERT_NE(_layer->getRenderTarget(), nullptr);
    EXPECT_EQ(_layer->getRenderTarget()->getPixelsWide(), kSide * 2);
    EXPECT_TRUE(draw_test::regionsMatch(0, 0, 0, kSide * 2, kSide * 2, kSide * 2, 1));
}

// A layer whose picture cannot be made is refused with a logged error.
TEST_F(BakedLayerDrawTest, RefusesASizeWithoutPixels) {
    wexolo_test::LogCapture log;
    EXPECT_EQ(BakedLayer::create(Size(0, 10), 1, true), nullptr);
    EXPECT_EQ(BakedLayer::create(Size(10, 10), 0, true), nullptr);
    EXPECT_EQ(log.count("baked layer"), 2u);
}

}  // namespace
