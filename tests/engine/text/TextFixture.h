#pragma once
// Label tests: a no-render director for layout, an offscreen one (frame = design resolution, one pixel
// per unit) whose frames are captured and read back, an error-line recorder and fixture paths.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/platform/OffscreenView.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace text_test {

inline std::string fixture(const std::string& name) {
    return std::string(WEXOLO_FIXTURES_DIR) + "/text/" + name;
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

class NoRenderLabelTest : public testing::Test {
protected:
    void SetUp() override {
        auto* view = engine::NoRenderView::create("text", 320, 480);
        view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(view);
    }
    void TearDown() override { director()->end(); }
    static engine::Director* director() { return engine::Director::getInstance(); }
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
    // Any channel brighter than the black background.
    bool inked(int x, int y, int threshold = 8) const {
        const engine::Color4B c = at(x, y);
        return c.r > threshold || c.g > threshold || c.b > threshold;
    }
    // The smallest rectangle of pixels holding every inked pixel; ZERO when there is none.
    engine::Rect inkBounds(int threshold = 8) const {
        int minX = width, minY = height, maxX = -1, maxY = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!inked(x, y, threshold))
                    continue;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
        if (maxX < 0)
            return engine::Rect::ZERO;
        return engine::Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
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

class OffscreenLabelTest : public testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 96;

    void SetUp() override {
        ignoreDriverLeaks(true);
        engine::OffscreenView* view = engine::OffscreenView::create("text", kWidth, kHeight);
        ASSERT_NE(view, nullptr) << "no offscreen GLES2 context";
        view->setDesignResolutionSize(kWidth, kHeight);
        director()->setOpenGLView(view);
        ASSERT_NE(director()->getRenderer(), nullptr);
        _scene = engine::Scene::create();
        director()->runWithScene(_scene);
    }
    void TearDown() override {
        director()->end();
        ignoreDriverLeaks(false);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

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

    engine::Scene* _scene = nullptr;  // held by the director
};

}  // namespace text_test
