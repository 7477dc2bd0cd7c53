// The textured polygon drawn into an offscreen GLES2 framebuffer: the pattern repeats in node space,
// upright, only inside the outline, tinted by the node's colour, in one draw call.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/FilledPolygon/PRFilledPolygon.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using engine::Color4B;
using engine::Vec2;

namespace {

constexpr int kFrame = 64;
const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kBlack{0, 0, 0, 255};

// Mesa's shader compiler leaks a few hundred bytes per program and context, from a driver that is
// unloaded before the leak check can name it. Allocations during these tests are left out of the
// check; the no-render tests check the node's own memory.
class DriverLeaksIgnored {
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverLeaksIgnored() {
        __lsan_disable();
    }
    ~DriverLeaksIgnored() {
        __lsan_enable();
    }
#endif
};

class FilledPolygonDrawTest : public testing::Test {
protected:
    void SetUp() override {
        engine::GLContext::Options options;
        options.offscreen = true;
        options.width = kFrame;
        options.height = kFrame;
        _context = engine::GLContext::create(options);
        ASSERT_NE(_context, nullptr) << "no offscreen GLES2 context";
        _renderer = std::make_unique<engine::Renderer>();
        ASSERT_TRUE(_renderer->init());
        _renderer->setViewport(0, 0, kFrame, kFrame);
        _renderer->setProjection(engine::Renderer::orthoProjection(engine::Size(kFrame, kFrame)));
        _renderer->setClearColor(engine::Color4F(0, 0, 0, 1));
    }
    void TearDown() override {
        engine::AutoreleasePool::current().clear();
        if (_texture)
            _texture->release();
        _renderer.reset();
        engine::TextureCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        _context.reset();
        engine::Director::getInstance()->end();
    }

    // 4 x 4 texels, rows top-down: the top half green, the bottom half white on the left, blue on the right.
    engine::Texture2D* makeQuadrantTexture() {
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

    void drawFrame(engine::Node* node) {
        _renderer->clear();
        node->visit(_renderer.get(), engine::AffineTransform::IDENTITY, 0);
        _renderer->render();
    }

    static Color4B pixelAt(int x, int y) {
        std::vector<uint8_t> rgba;
        if (!engine::GLContext::readPixels(x, y, 1, 1, rgba))
            return {0, 0, 0, 0};
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    struct Probe {
        const char* label;
        int x, y;
        Color4B expected;
    };
    static void expectPixels(const std::vector<Probe>& probes) {
        for (const Probe& p : probes) {
            SCOPED_TRACE(std::string(p.label) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                         ")");
            const Color4B got = pixelAt(p.x, p.y);
            EXPECT_EQ(got, p.expected) << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                       << ", " << int(got.a) << ")";
        }
    }

    DriverLeaksIgnored _driverLeaksIgnored;  // first member: spans the context's whole life
    std::unique_ptr<engine::GLContext> _context;
    std::unique_ptr<engine::Renderer> _renderer;
    engine::Texture2D* _texture = nullptr;
};

TEST_F(FilledPolygonDrawTest, RepeatsTheTextureInsideTheOutline) {
    // A clockwise L; the notch (32..56, 32..56) stays empty.
    FilledPolygon* polygon = FilledPolygon::create(
        makeQuadrantTexture(), {{8, 8}, {8, 56}, {32, 56}, {32, 32}, {56, 32}, {56, 8}}, false);
    ASSERT_NE(polygon, nullptr);
    drawFrame(polygon);
    EXPECT_EQ(_renderer->getDrawnBatches(), 1u);

    // One texel per point from the node origin: pixel (x, y) shows texel column x mod 4, and world y
    // mod 4 below 2 is the picture's bottom half.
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

    // The node's colour multiplies the texture: white becomes red, blue becomes black.
    polygon->setColor(engine::Color3B(255, 0, 0));
    drawFrame(polygon);
    expectPixels(
        {{"tinted white", 8, 8, kRed}, {"tinted blue", 10, 9, kBlack}, {"tinted green", 9, 10, kBlack}});
}

TEST_F(FilledPolygonDrawTest, PatternFollowsTheNodeNotTheScreen) {
    FilledPolygon* polygon =
        FilledPolygon::create(makeQuadrantTexture(), {{0, 0}, {32, 0}, {32, 32}, {0, 32}}, false);
    ASSERT_NE(polygon, nullptr);
    polygon->setPosition(Vec2(18, 16));  // two texels right of a repeat boundary on screen
    drawFrame(polygon);
    expectPixels({
        {"node origin texel", 18, 16, kWhite},
        {"screen repeat boundary", 16, 16, kBlack},
        {"next texel column", 20, 16, kBlue},
        {"beyond the moved square", 52, 20, kBlack},
        {"inside the moved square", 49, 44, kBlue},
    });
}

}  // namespace
