// The textured polygon drawn by the director into an offscreen view: the pattern repeats in node space,
// upright, at the texture's own resolution, only inside the outline, tinted by the node's colour, in
// one draw call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/FilledPolygon/PRFilledPolygon.h"
#include "engine/app/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "support/GraphicsDriver.h"

using engine::Color4B;
using engine::Vec2;

namespace {

const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kBlack{0, 0, 0, 255};

class FilledPolygonDrawTest : public testing::Test {
protected:
    void TearDown() override {
        if (_texture)
            _texture->release();
        director()->end();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // A frame of `framePixels` square showing 64 × 64 window units.
    void open(int framePixels, float contentScale) {
        ASSERT_NE(wexolo_test::openOffscreenView("geometry", framePixels, framePixels, 64, 64), nullptr)
            << "no offscreen GLES2 context";
        director()->setContentScaleFactor(contentScale);
        ASSERT_NE(director()->getRenderer(), nullptr);
        _scene = engine::Scene::create();
        director()->runWithScene(_scene);
    }

    // 4 × 4 texels, rows top-down: the top half green, the bottom half white on the left, blue on the right.
    engine::Texture2D* quadrantTexture() {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const Color4B c = y < 2 ? kGreen : (x < 2 ? kWhite : kBlue);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        _texture = new engine::Texture2D();
        EXPECT_TRUE(_texture->initWithData(rgba.data(), 4, 4, true));
        return _texture;
    }

    struct Probe {
        const char* label;
        int x, y;  // frame pixels, origin lower-left
        Color4B expected;
    };
    static void expectPixels(const std::vector<Probe>& probes) {
        for (const Probe& p : probes) {
            SCOPED_TRACE(std::string(p.label) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                         ")");
            std::vector<uint8_t> rgba;
            ASSERT_TRUE(engine::GLContext::readPixels(p.x, p.y, 1, 1, rgba));
            const Color4B got{rgba[0], rgba[1], rgba[2], rgba[3]};
            EXPECT_EQ(got, p.expected) << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                       << ", " << int(got.a) << ")";
        }
    }

    engine::Scene* _scene = nullptr;
    engine::Texture2D* _texture = nullptr;
};

TEST_F(FilledPolygonDrawTest, RepeatsTheTextureInsideTheOutline) {
    open(64, 1);
    // A clockwise L; the notch (32..56, 32..56) stays empty.
    FilledPolygon* polygon = FilledPolygon::create(
        quadrantTexture(), {{8, 8}, {8, 56}, {32, 56}, {32, 32}, {56, 32}, {56, 8}}, false);
    ASSERT_NE(polygon, nullptr);
    _scene->addChild(polygon);
    director()->mainLoop();
    EXPECT_EQ(director()->getRenderer()->getDrawnBatches(), 1u);

    // One texel per point from the node origin: pixel column x shows texel column x mod 4, and rows
    // with y mod 4 below 2 show the picture's bottom half.
    expectPixels({
        {"bottom-left texel", 8, 8, kWhite},
        {"bottom-right texel", 10, 9, kBlue},
        {"top half", 9, 10, kGreen},
        {"repeated far along x", 49, 13, kWhite},
        {"repeated far along x, right texel", 51, 13, kBlue},
        {"upper arm", 20, 51, kGreen},
        {"upper arm, bottom row", 21, 49, kWhite},
        {"notch", 44, 44, kBlack},
        {"below the outline", 20, 4, kBlack},
        {"left of the outline", 4, 20, kBlack},
        {"right of the outline", 60, 20, kBlack},
    });

    // The node's colour multiplies the texture: white becomes red, blue and green become black.
    polygon->setColor(engine::Color3B(255, 0, 0));
    director()->mainLoop();
    expectPixels(
        {{"tinted white", 8, 8, kRed}, {"tinted blue", 10, 9, kBlack}, {"tinted green", 9, 10, kBlack}});
}

TEST_F(FilledPolygonDrawTest, PatternFollowsTheNodeNotTheScreen) {
    open(64, 1);
    FilledPolygon* polygon =
        FilledPolygon::create(quadrantTexture(), {{0, 0}, {32, 0}, {32, 32}, {0, 32}}, false);
    ASSERT_NE(polygon, nullptr);
    polygon->setPosition(Vec2(18, 16));  // two texels right of a repeat boundary on screen
    _scene->addChild(polygon);
    director()->mainLoop();
    expectPixels({
        {"node origin texel", 18, 16, kWhite},
        {"screen repeat boundary", 16, 16, kBlack},
        {"next texel column", 20, 16, kBlue},
        {"beyond the moved square", 52, 20, kBlack},
        {"inside the moved square", 49, 44, kBlue},
    });
}

TEST_F(FilledPolygonDrawTest, ShowsOneTexelPerDevicePixelAtContentScaleTwo) {
    // Two frame pixels per window unit, as on the phones: the texture repeats every 2 units.
    open(128, 2);
    FilledPolygon* polygon =
        FilledPolygon::create(quadrantTexture(), {{0, 0}, {32, 0}, {32, 32}, {0, 32}}, false);
    ASSERT_NE(polygon, nullptr);
    _scene->addChild(polygon);
    director()->mainLoop();
    expectPixels({
        {"first texel", 0, 0, kWhite},
        {"third column", 2, 0, kBlue},
        {"third row", 0, 2, kGreen},
        {"far corner", 62, 60, kBlue},
        {"past the square", 70, 10, kBlack},
    });
}

TEST_F(FilledPolygonDrawTest, NeighboursOfOneTextureAndColourAreOneDrawCall) {
    open(64, 1);
    engine::Texture2D* texture = quadrantTexture();
    FilledPolygon* left = FilledPolygon::create(texture, {{0, 0}, {32, 0}, {32, 32}, {0, 32}}, false);
    FilledPolygon* right = FilledPolygon::create(texture, {{32, 0}, {64, 0}, {64, 32}, {32, 32}}, false);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    _scene->addChild(left);
    _scene->addChild(right);
    director()->mainLoop();
    EXPECT_EQ(director()->getRenderer()->getDrawnBatches(), 1u);
    // The pattern runs on across the seam: both lie at the same node origin.
    expectPixels({{"left", 28, 0, kWhite}, {"right", 32, 0, kWhite}, {"right, blue texel", 34, 0, kBlue}});

    right->setColor(engine::Color3B(255, 0, 0));
    director()->mainLoop();
    EXPECT_EQ(director()->getRenderer()->getDrawnBatches(), 2u);
    expectPixels({{"left keeps its colour", 28, 0, kWhite}, {"right tinted", 32, 0, kRed}});
}

}  // namespace
