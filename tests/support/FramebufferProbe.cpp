/*
 * Reads single pixels back from the framebuffer and compares them with an expected colour, channel
 * by channel. The comparison returns a gtest result, so a failing expectation prints both colours
 * and the tolerance.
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
    const int g[4] = {got.r, got.g, got.b, got.a};
    const int e[4] = {expected.r, expected.g, expected.b, expected.a};
    for (int c = 0; c < 4; ++c) {
        // The tolerance is inclusive: with 2, an expected 100 accepts 98 to 102. The first channel
        // outside it ends the check, and alpha counts like the others.
        if (std::abs(g[c] - e[c]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is (" << g[0] << ", " << g[1] << ", " << g[2] << ", "
                   << g[3] << "), expected (" << e[0] << ", " << e[1] << ", " << e[2] << ", " << e[3]
                   << ") ± " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace wexolo_test
