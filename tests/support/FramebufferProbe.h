#pragma once
// Probes of what the current GL context last drew: framebuffer pixels, origin lower-left.

#include <gtest/gtest.h>

#include "engine/base/Color.h"

namespace wexolo_test {

// Transparent black when the pixel cannot be read.
engine::Color4B pixelAt(int x, int y);
// Every channel within `tolerance` of `expected`.
::testing::AssertionResult pixelNear(int x, int y, const engine::Color4B& expected, int tolerance = 2);

}  // namespace wexolo_test
