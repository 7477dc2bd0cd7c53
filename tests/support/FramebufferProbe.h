#pragma once
// Probes of what the current GL context last drew: framebuffer pixels, origin lower-left; and of what a
// texture holds on the GPU.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Texture2D.h"

namespace wexolo_test {

// Transparent black when the pixel cannot be read.
engine::Color4B pixelAt(int x, int y);
// Every channel within `tolerance` of `expected`.
::testing::AssertionResult pixelNear(int x, int y, const engine::Color4B& expected, int tolerance = 2);
// The texture's texels as uploaded (RGBA8, in upload order: rows top-down), read back through a framebuffer;
// asking for its name uploads what waits for its first use.
std::vector<uint8_t> textureTexels(const engine::Texture2D& texture);

}  // namespace wexolo_test
