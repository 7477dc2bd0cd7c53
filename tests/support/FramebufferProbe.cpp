/*
 * Reads colours back from GL so that tests can compare them. Screen pixels come through
 * GLContext::readPixels, and pixelNear adds a tolerance to them and a message with both colours.
 * Texture texels take another path, through a temporary framebuffer that is gone again on return.
 * Both need a current GL context.
 */
#include "support/FramebufferProbe.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/GLContext.h"

namespace wexolo_test {

engine::Color4B pixelAt(int x, int y) {
    std::vector<uint8_t> rgba;
    if (!engine::GLContext::readPixels(x, y, 1, 1, rgba))
        return {0, 0, 0, 0};
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

::testing::AssertionResult pixelNear(int x, int y, const engine::Color4B& expected, int tolerance) {
    const engine::Color4B got = pixelAt(x, y);
    // As ints the channels print as numbers, and a difference may be negative: 10 against 12 gives
    // -2, which passes a tolerance of 2, while 9 against 12 fails.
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

std::vector<uint8_t> textureTexels(const engine::Texture2D& texture) {
    const GLuint name = texture.getName();
    GLint previous = 0;
    // The binding is put back below, as the view being tested may itself draw into a framebuffer
    // other than 0.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    std::vector<uint8_t> texels(static_cast<size_t>(texture.getPixelsWide()) *
                                static_cast<size_t>(texture.getPixelsHigh()) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Row 0 of the attachment is the first row uploaded, so the texels need no flipping.
    glReadPixels(0, 0, texture.getPixelsWide(), texture.getPixelsHigh(), GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return texels;
}

}  // namespace wexolo_test
