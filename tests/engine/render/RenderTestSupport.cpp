/*
 * Sets up what the render tests draw with. A gtest environment, registered during static
 * initialisation, creates the shared context before the first test and destroys it after the last.
 * In between, each RendererTest prepares its own renderer on that context and afterwards empties
 * the autorelease pool and the texture cache. The free functions build quads and textures with
 * matching row order.
 */
#include "RenderTestSupport.h"

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/TextureCache.h"
#include "support/GraphicsDriver.h"

namespace render_test {

namespace {

std::unique_ptr<engine::GLContext> gContext;

class OffscreenEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::GLContext::Options options;
        options.offscreen = true;
        options.width = kFrameSize;
        options.height = kFrameSize;
        gContext = engine::GLContext::create(options);
        wexolo_test::keepGraphicsDriverResident();
    }
    void TearDown() override {
        // GL objects can be deleted only while their context exists, so the pool and both caches
        // go before the context.
        engine::AutoreleasePool::current().clear();
        engine::TextureCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        gContext.reset();
    }
};

// The variable exists only so that its initialiser runs before main(). gtest takes ownership of
// the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment());

}  // namespace

engine::GLContext* context() {
    return gContext.get();
}

engine::V3F_C4B_T2F_Quad makeQuad(const engine::Rect& rect, const engine::Color4B& color, float u0, float v0,
                                  float u1, float v1) {
    engine::V3F_C4B_T2F_Quad quad;
    // Texture rows run top-down while window y runs up, so the bottom corners take v1 and the top
    // ones v0.
    quad.bl = {{rect.getMinX(), rect.getMinY(), 0}, color, {u0, v1}};
    quad.br = {{rect.getMaxX(), rect.getMinY(), 0}, color, {u1, v1}};
    quad.tl = {{rect.getMinX(), rect.getMaxY(), 0}, color, {u0, v0}};
    quad.tr = {{rect.getMaxX(), rect.getMaxY(), 0}, color, {u1, v0}};
    return quad;
}

engine::Texture2D* makeTexture(int w, int h, const std::function<engine::Color4B(int x, int y)>& texel) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = texel(x, y);
            // Four bytes a texel, row by row: in a texture 4 wide, texel (1, 2) starts at byte (2
            // * 4 + 1) * 4 = 36.
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), w, h, true);
    return texture;
}

void RendererTest::SetUp() {
    ASSERT_NE(context(), nullptr) << "no offscreen GLES2 context";
    ASSERT_TRUE(renderer.init());
    renderer.setViewport(0, 0, kFrameSize, kFrameSize);
    renderer.setProjection(engine::Renderer::orthoProjection(engine::Size(kFrameSize, kFrameSize)));
    renderer.setClearColor(engine::Color4F(0, 0, 0, 1));
}

void RendererTest::TearDown() {
    engine::AutoreleasePool::current().clear();
    // Keeps textures loaded by one test out of the next. The program cache stays, so later tests
    // reuse its programs.
    engine::TextureCache::getInstance()->removeAllTextures();
}

void RendererTest::drawFrame() {
    renderer.clear();
    renderer.render();
}

}  // namespace render_test
