/*
 * Compares framebuffer regions, builds textures from a texel function, and sets up the director,
 * view and scene that a drawing test runs on. open() comes first: it ends the director, forgets
 * the old scene and puts up a new offscreen view. scene() then creates and runs a scene on its
 * first call and returns the same one until the next open(). Textures from makeTexture live in the
 * texture cache, so they must not be used after the director ends.
 */
#include "DrawTestSupport.h"

#include <cstdlib>

#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "support/GraphicsDriver.h"

namespace draw_test {

namespace {

// The views come and go per test, and loading the driver again each time costs time.
[[maybe_unused]] ::testing::Environment* const gVideo =
    ::testing::AddGlobalTestEnvironment(new wexolo_test::ResidentVideo("offscreen"));

}  // namespace

::testing::AssertionResult regionsMatch(int ax, int ay, int bx, int by, int w, int h, int tolerance) {
    std::vector<uint8_t> a, b;
    if (!engine::GLContext::readPixels(ax, ay, w, h, a) || !engine::GLContext::readPixels(bx, by, w, h, b)) {
        return ::testing::AssertionFailure() << "cannot read the framebuffer";
    }
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    int differences = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(int(a[i]) - int(b[i])) <= tolerance)
            continue;
        // Done at the first difference only, since assigning again would throw away the text
        // gathered so far.
        if (differences == 0)
            result = ::testing::AssertionFailure();
        if (++differences <= 5) {
            // Each pixel is four bytes. With w = 12, byte 149 is channel 1 of pixel 37, reported
            // as (1, 3).
            const size_t pixel = i / 4;
            result << "(" << pixel % w << ", " << pixel / w << ") channel " << i % 4 << ": " << int(a[i])
                   << " vs " << int(b[i]) << "; ";
        }
    }
    if (differences > 5)
        result << differences << " channels differ in all";
    return result;
}

engine::Texture2D* makeTexture(const std::string& key, int w, int h,
                               const std::function<engine::Color4B(int x, int y)>& texel) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = texel(x, y);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    engine::Image image;
    image.initWithRawData(pixels.data(), w, h, true);
    return engine::TextureCache::getInstance()->addImage(image, key);
}

std::string fixture(const std::string& name) {
    return std::string(WEXOLO_FIXTURES_DIR) + "/draw/" + name;
}

void DrawTest::open(int frameW, int frameH, float designW, float designH, float contentScale) {
    director()->end();
    // Ending the director lets go of the running scene; a kept pointer would make scene() return
    // it instead of creating a new one.
    _scene = nullptr;
    _view = wexolo_test::openOffscreenView("draw", frameW, frameH, designW, designH);
    // A fatal failure leaves open() before the renderer is used; when it is raised from SetUp,
    // GoogleTest also skips the test body.
    ASSERT_NE(_view, nullptr) << "no offscreen GLES2 context";
    director()->setContentScaleFactor(contentScale);
    ASSERT_NE(director()->getRenderer(), nullptr);
}

engine::Scene* DrawTest::scene() {
    if (!_scene) {
        _scene = engine::Scene::create();
        director()->runWithScene(_scene);
    }
    return _scene;
}

}  // namespace draw_test
