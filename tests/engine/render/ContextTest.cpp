/*
 * Checks the offscreen context the render tests draw to: its size, that it is current, its stencil
 * bits, and pixel reads in both row orders. Two clears paint the halves in different colours, and
 * the same column strip is then read bottom-up and top-down, so that the first row of one must
 * match the last of the other.
 */
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/GLContext.h"

namespace {

class Context : public render_test::RendererTest {};

TEST_F(Context, OffscreenDrawableHasTheRequestedPixelsAndReadsBackBothWays) {
    engine::GLContext* gl = render_test::context();
    EXPECT_TRUE(gl->isOffscreen());
    EXPECT_EQ(gl->getDrawableWidth(), render_test::kFrameSize);
    EXPECT_EQ(gl->getDrawableHeight(), render_test::kFrameSize);
    EXPECT_EQ(engine::GLContext::getCurrent(), gl);
    EXPECT_TRUE(engine::GLContext::isAnyContextCurrent());
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(stencilBits, 8);

    // Lower half red, upper half blue, drawn with the scissor so that nothing else is involved.
    renderer.setClearColor(engine::Color4F(0, 0, 1, 1));
    renderer.clear();
    // The scissor limits a clear, so the blue one has to cover the whole frame before this is
    // enabled.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, render_test::kFrameSize, render_test::kFrameSize / 2);
    renderer.setClearColor(engine::Color4F(1, 0, 0, 1));
    renderer.clear();
    glDisable(GL_SCISSOR_TEST);

    std::vector<uint8_t> bottomUp;
    std::vector<uint8_t> topDown;
    ASSERT_TRUE(engine::GLContext::readPixels(0, 0, 2, render_test::kFrameSize, bottomUp));
    ASSERT_TRUE(engine::GLContext::readPixelsTopDown(0, 0, 2, render_test::kFrameSize, topDown));
    ASSERT_EQ(bottomUp.size(), 2u * render_test::kFrameSize * 4);
    ASSERT_EQ(topDown.size(), bottomUp.size());
    // Byte offset of the last row of a strip two pixels wide: 63 * 2 * 4 = 504 for a 64-pixel
    // frame. Adding 2 picks the blue channel.
    const size_t lastRow = (render_test::kFrameSize - 1) * 2 * 4;
    EXPECT_EQ(bottomUp[0], 255);            // first row read is the bottom one: red
    EXPECT_EQ(bottomUp[lastRow + 2], 255);  // last is the top: blue
    EXPECT_EQ(topDown[2], 255);
    EXPECT_EQ(topDown[lastRow], 255);
    EXPECT_FALSE(engine::GLContext::readPixels(0, 0, 0, 4, bottomUp));
}

}  // namespace
