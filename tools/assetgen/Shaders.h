// The grey-tone shader pair (GLSL ES 1.00) that greys out a sprite.
#pragma once

#include <string>

namespace assetgen {

// Writes gray.vsh and gray.fsh at the root of resourcesDir.
void writeShaders(const std::string& resourcesDir);

}  // namespace assetgen
