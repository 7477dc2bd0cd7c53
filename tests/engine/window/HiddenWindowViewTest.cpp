// The offscreen view on a window never shown, on the display the window tests use (SdlWindowViewTest.cpp
// points DISPLAY at it): the context the peers' benchmark compares on beside programs that draw only
// there.

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/platform/OffscreenView.h"
#include "engine/render/GLContext.h"
#include "support/GraphicsDriver.h"
#include "support/Requirement.h"

namespace {

TEST(HiddenWindowView, DrawsAFrameOfItsSizeIntoAWindowNeverShownOnTheDisplaysDriver) {
    engine::OffscreenView* view =
        engine::OffscreenView::create("hidden test", 120, 90, engine::OffscreenView::Surface::HiddenWindow);
    wexolo_test::keepGraphicsDriverResident();
    if (!view)
        WEXOLO_SKIP_WITHOUT("a display: SDL cannot open a window here");
    view->retain();
    EXPECT_NE(SDL_GetWindowFlags(view->getContext()->getWindow()) & SDL_WINDOW_HIDDEN, 0u);
    const char* driver = SDL_GetCurrentVideoDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_NE(std::strcmp(driver, "offscreen"), 0);
    EXPECT_EQ(view->getFrameSize(), engine::Size(120, 90));

    // The frame ends finished and not swapped: what was drawn is still there to read.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view->swapBuffers();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(engine::GLContext::readPixels(0, 0, 120, 90, pixels));
    size_t red = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        red += pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 0 ? 1 : 0;
    EXPECT_EQ(red, 120u * 90u);
    view->end();
    EXPECT_FALSE(view->isOpenGLReady());
    view->release();
}

}  // namespace
