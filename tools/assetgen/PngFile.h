// Deterministic PNG output: 8-bit straight-alpha RGBA, no time or text chunks, so reruns give the same bytes.
#pragma once

#include <string>

#include "Canvas.h"

namespace assetgen {

// Writes the canvas to `path` (folders are created); throws std::runtime_error on failure.
void writePng(const Canvas& canvas, const std::string& path);

}  // namespace assetgen
