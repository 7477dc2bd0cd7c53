#pragma once
// Particle tests: a no-render director for the simulation (real 1/60-s frames), an offscreen one whose
// frames are captured and read back, an error-line recorder and fixture paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/platform/OffscreenView.h"
#include "engine/render/Image.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace particles_test {

constexpr float kFrame = 1.0f / 60.0f;

inline std::string fixture(const std::string& name) {
    return std::string(WEXOLO_FIXTURES_DIR) + "/particles/" + name;
}

// Error lines logged while it lives.
class ErrorLines {
public:
    ErrorLines() {
        lines().clear();
        engine::setLogSink(&ErrorLines::sink);
    }
    ~ErrorLines() { engine::setLogSink(nullptr); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    const std::vector<std::string>& get() const { return lines(); }

private:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> recorded;
        return recorded;
    }
    static void sink(engine::LogLevel level, const char* line) {
        if (level == engine::LogLevel::Error)
            lines().emplace_back(line);
    }
};

class DirectorTest : public testing::Test {
protected:
    void TearDown() override { director()->end(); }
    static engine::Director* director() { return engine::Director::getInstance(); }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i)
            director()->mainLoop();
    }
    // A system from a fixture, added to the running scene.
    engine::ParticleSystemQuad* addSystem(const std::string& name) {
        engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create(fixture(name));
        EXPECT_NE(system, nullptr) << name;
        if (system)
            _scene->addChild(system);
        return system;
    }

    engine::Scene* _scene = nullptr;  // held by the director
};

class NoRenderParticleTest : public DirectorTest {
protected:
    void SetUp() override {
        auto* view = engine::NoRenderView::create("particles", 320, 480);
        view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(view);
        _scene = engine::Scene::create();
        director()->runWithScene(_scene);
    }
};

// RGBA pixels of one drawn frame, rows bottom-up so that (x, y) are window units.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    engine::Color4B at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    bool inked(int x, int y) const {
        const engine::Color4B c = at(x, y);
        return c.r > 8 || c.g > 8 || c.b > 8;
    }
};

// Mesa's driver leaks a few hundred bytes per context and shader program, from a module unloaded
// before the leak check can name it. Offscreen tests leave their allocations out of the check; the
// no-render tests check the nodes' own memory.
inline void ignoreDriverLeaks(bool ignore) {
#if defined(__SANITIZE_ADDRESS__)
    if (ignore) {
        __lsan_disable();
    } else {
        __lsan_enable();
    }
#else
    (void)ignore;
#endif
}

class OffscreenParticleTest : public DirectorTest {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override {
        ignoreDriverLeaks(true);
        engine::OffscreenView* view = engine::OffscreenView::create("particles", kWidth, kHeight);
        ASSERT_NE(view, nullptr) << "no offscreen GLES2 context";
        view->setDesignResolutionSize(kWidth, kHeight);
        director()->setOpenGLView(view);
        ASSERT_NE(director()->getRenderer(), nullptr);
        _scene = engine::Scene::create();
        director()->runWithScene(_scene);
    }

    void TearDown() override {
        DirectorTest::TearDown();
        ignoreDriverLeaks(false);
    }

    // Runs one frame and returns what it drew.
    Frame drawFrame() {
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "frame.png";
        bool captured = false;
        director()->captureNextFrame([&captured](bool ok, const std::string&) { captured = ok; }, path);
        director()->mainLoop();
        Frame frame;
        engine::Image image;
        if (!captured || !image.initWithImageFile(path)) {
            ADD_FAILURE() << "the frame was not captured";
            return frame;
        }
        frame.width = image.getWidth();
        frame.height = image.getHeight();
        frame.rgba.assign(image.getData(), image.getData() + image.getDataLen());
        return frame;
    }
};

}  // namespace particles_test
