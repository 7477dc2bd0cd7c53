#include "DrawTestSupport.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "support/GraphicsDriver.h"

// Under the sanitizers: the leak checker of GCC 12 misreads the dynamic TLS blocks that the GL driver
// leaves (and then crashes at exit); it finds every leak without tracking them.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

namespace draw_test {

namespace {

std::vector<std::string> gLines;

// Keeps SDL's offscreen video and its GL driver loaded for the whole process: the views come and go
// per test, and loading the driver again each time costs time.
class OffscreenVideo : public ::testing::Environment {
public:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        _video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        _library = _video && SDL_GL_LoadLibrary(nullptr) == 0;
        wexolo_test::keepGraphicsDriverResident();
    }
    void TearDown() override {
        if (_library)
            SDL_GL_UnloadLibrary();
        if (_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

private:
    bool _video = false;
    bool _library = false;
};

[[maybe_unused]] ::testing::Environment* const gVideo =
    ::testing::AddGlobalTestEnvironment(new OffscreenVideo());

void recordLine(engine::LogLevel level, const char* line) {
    if (level == engine::LogLevel::Error)
        gLines.emplace_back(line);
}

}  // namespace

engine::Color4B pixelAt(int x, int y) {
    std::vector<uint8_t> rgba;
    if (!engine::GLContext::readPixels(x, y, 1, 1, rgba))
        return {0, 0, 0, 0};
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

::testing::AssertionResult pixelNear(int x, int y, const engine::Color4B& expected, int tolerance) {
    const engine::Color4B got = pixelAt(x, y);
    const int g[4] = {got.r, got.g, got.b, got.a};
    const int e[4] = {expected.r, expected.g, expected.b, expected.a};
    for (int c = 0; c < 4; ++c) {
        if (std::abs(g[c] - e[c]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is (" << g[0] << ", " << g[1] << ", " << g[2] << ", "
                   << g[3] << "), expected (" << e[0] << ", " << e[1] << ", " << e[2] << ", " << e[3]
                   << ") ± " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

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
        if (differences == 0)
            result = ::testing::AssertionFailure();
        if (++differences <= 5) {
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

LogRecorder::LogRecorder() {
    gLines.clear();
    engine::setLogSink(recordLine);
}

LogRecorder::~LogRecorder() {
    engine::setLogSink(nullptr);
}

const std::vector<std::string>& LogRecorder::lines() const {
    return gLines;
}

bool LogRecorder::contains(const std::string& text) const {
    for (const std::string& line : gLines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void DrawTest::open(int frameW, int frameH, float designW, float designH, float contentScale) {
    director()->end();
    _scene = nullptr;
    _view = engine::OffscreenView::create("draw", frameW, frameH);
    ASSERT_NE(_view, nullptr) << "no offscreen GLES2 context";
    wexolo_test::keepGraphicsDriverResident();
    _view->setDesignResolutionSize(designW, designH);
    director()->setOpenGLView(_view);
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
