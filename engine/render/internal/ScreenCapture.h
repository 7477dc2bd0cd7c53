#pragma once
// Saving what was just drawn: the current framebuffer to a PNG file.

#include <string>

namespace engine {

// Reads the lower-left w×h pixels of the current context's framebuffer (call after drawing, before
// swapping) and writes them to `path` as an opaque RGB PNG, top row first. False and one error line
// when the pixels cannot be read or the file cannot be written.
bool captureFramebufferToPng(int w, int h, const std::string& path);

}  // namespace engine
