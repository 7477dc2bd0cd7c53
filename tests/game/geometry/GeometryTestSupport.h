#pragma once
// Shared by the geometry tests: size-only textures for no-render mode.

#include <vector>

#include "engine/render/Texture2D.h"

namespace geometry_test {

// A w×h texture of one colour; without a GL context it keeps only its size. The caller releases it.
inline engine::Texture2D* makeTexture(int w, int h, bool premultiplied = true) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 255);
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), w, h, premultiplied);
    return texture;
}

}  // namespace geometry_test
