#pragma once
// Shared by the drawing tests: a director on an offscreen view (320 × 480 frame and design, content
// scale 1 unless a test picks another), frames drawn through Director::mainLoop, pixel probes in frame
// pixels (origin lower-left) and a log recorder.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/Color.h"
#include "engine/platform/OffscreenView.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "support/FramebufferProbe.h"
#include "support/LogCapture.h"

namespace draw_test {

// Frame pixels (x, y), origin lower-left, of what the last frame drew.
using wexolo_test::pixelAt;
using wexolo_test::pixelNear;

// The w×h frame-pixel regions with lower-left corners a and b agree channel by channel within `tolerance`
// (the first few differences are reported, relative to the regions' corners).
::testing::AssertionResult regionsMatch(int ax, int ay, int bx, int by, int w, int h, int tolerance = 2);

// A w×h texture whose pixel (x, y) (rows top-down) is texel(x, y), premultiplied, held by the texture
// cache under `key` (so the director's end releases it).
engine::Texture2D* makeTexture(const std::string& key, int w, int h,
                               const std::function<engine::Color4B(int x, int y)>& texel);
// A fixture file under tests/fixtures/draw.
std::string fixture(const std::string& name);

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override { open(320, 480, 320, 480, 1.0f); }
    void TearDown() override { director()->end(); }

    // Replaces the view: frame in pixels, design width and height in window units.
    void open(int frameW, int frameH, float designW, float designH, float contentScale);
    static engine::Director* director() { return engine::Director::getInstance(); }
    // The running scene (made on first use).
    engine::Scene* scene();
    // One director frame; the clear colour is black unless set on the renderer.
    void drawFrame() { director()->mainLoop(); }

    engine::OffscreenView* _view = nullptr;
    engine::Scene* _scene = nullptr;
};

}  // namespace draw_test
