/*
 * Puts a view and an empty scene on the director, steps its main loop by hand, and reads a drawn
 * frame back as pixels. One of the open methods has to run before any frame is stepped, since it
 * supplies the view and the running scene. A drawn frame travels through a PNG in the writable
 * folder into a Frame, whose pixel queries all go through one lookup that turns lower-left
 * coordinates into an offset in the bytes.
 */
#include "support/DirectorTest.h"

#include <algorithm>

#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/platform/OffscreenView.h"
#include "engine/render/Image.h"
#include "support/GraphicsDriver.h"

namespace wexolo_test {

// The bytes start with the top row, so y is flipped: in a frame 3 wide and 4 high, (1, 0) is pixel
// (4 - 1 - 0) * 3 + 1 = 10, at byte 40. The coordinates must lie inside the frame; they are not
// checked.
engine::Color4B Frame::at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Frame::inked(int x, int y, int threshold) const {
    const engine::Color4B c = at(x, y);
    return c.r > threshold || c.g > threshold || c.b > threshold;
}

engine::Rect Frame::inkBounds(int threshold) const {
    // Starts inside out, so the first inked pixel sets all four bounds; maxX still at -1 after the
    // scan means no ink was found.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!inked(x, y, threshold))
                continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0)
        return engine::Rect::ZERO;
    // Both end pixels count: ink from x 2 to x 5 is 5 - 2 + 1 = 4 wide.
    return engine::Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
}

void DirectorTest::openOffscreen(const std::string& name, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A failed ASSERT returns from this method only: the calling test goes on, with no scene set
    // here, unless it checks for the fatal failure itself.
    ASSERT_NE(openOffscreenView(name, width, height, w, h), nullptr) << "no offscreen GLES2 context";
    ASSERT_NE(director()->getRenderer(), nullptr);
    _scene = engine::Scene::create();
    director()->runWithScene(_scene);
}

void DirectorTest::openNoRender(const std::string& name, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    engine::NoRenderView* view = engine::NoRenderView::create(name, w, h);
    view->setDesignResolutionSize(w, h);
    director()->setOpenGLView(view);
    _scene = engine::Scene::create();
    director()->runWithScene(_scene);
}

void DirectorTest::runFrames(int n) {
    for (int i = 0; i < n; ++i)
        director()->mainLoop();
}

Frame DirectorTest::drawFrame() {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "frame.png";
    bool captured = false;
    // The request has to come before the main loop call that draws the frame. The flag stays false
    // unless the callback reports success during that call, and the test then fails and gets an
    // empty Frame.
    director()->captureNextFrame([&captured](bool ok, const std::string&) { captured = ok; }, path);
    director()->mainLoop();
    Frame frame;
    engine::Image image;
    if (!captured || !image.initWithImageFile(path)) {
        ADD_FAILURE() << "the frame was not captured";
        return frame;
    }
    frame.width = image.getWidth();
    frame.height = image.getHeight();
    frame.rgba.assign(image.getData(), image.getData() + image.getDataLen());
    return frame;
}

}  // namespace wexolo_test
