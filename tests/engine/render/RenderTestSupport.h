#pragma once
// Shared by the render tests: one offscreen GLES2 context per test process, a renderer fixture with a
// 64×64 window-unit projection over a 64×64 framebuffer, pixel probes and a log recorder.

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VertexTypes.h"
#include "support/FramebufferProbe.h"
#include "support/LogCapture.h"

namespace render_test {

constexpr int kFrameSize = 64;

// The process's offscreen context (null when it could not be created).
engine::GLContext* context();

// Framebuffer pixels (x, y), origin lower-left.
using wexolo_test::pixelAt;
using wexolo_test::pixelNear;

// A quad covering `rect` (window units) with one colour; uv (u0, v0) is the top-left texel.
engine::V3F_C4B_T2F_Quad makeQuad(const engine::Rect& rect, const engine::Color4B& color, float u0 = 0,
                                  float v0 = 0, float u1 = 1, float v1 = 1);

// A w×h texture whose pixel (x, y), rows top-down, is texel(x, y), stored as given (premultiplied).
// Retained: the caller releases it.
engine::Texture2D* makeTexture(int w, int h, const std::function<engine::Color4B(int x, int y)>& texel);

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Clears to the clear colour, draws the queue.
    void drawFrame();

    engine::Renderer renderer;
};

}  // namespace render_test
