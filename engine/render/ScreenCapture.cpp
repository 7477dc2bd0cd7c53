/*
 * Reads a w by h area of the framebuffer starting at (0, 0), top row first, and saves it as a PNG;
 * a non-positive size, disabled rendering or a failed read logs an error and returns false before
 * any file is written.
 */
#include "engine/render/internal/ScreenCapture.h"

#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

bool captureFramebufferToPng(int w, int h, const std::string& path) {
    if (w <= 0 || h <= 0 || !Texture2D::isRenderingEnabled()) {
        ENGINE_LOG_ERROR("capture: %s: nothing to read (%dx%d, rendering %s)", path.c_str(), w, h,
                         Texture2D::isRenderingEnabled() ? "on" : "off");
        return false;
    }
    std::vector<uint8_t> pixels;
    if (!GLContext::readPixelsTopDown(0, 0, w, h, pixels)) {
        ENGINE_LOG_ERROR("capture: %s: cannot read the framebuffer", path.c_str());
        return false;
    }
    return Image::savePng(path, pixels.data(), w, h, false);
}

}  // namespace engine
