// The offscreen view: a GL context of the frame size, no display needed (a hidden window, which needs
// one, is in tests/engine/window).

#include "DrawTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/GLContext.h"
#include "support/GraphicsDriver.h"

namespace {

// Uses no fixture, so the test creates and ends its own view without a director.
TEST(OffscreenView, HasAGlContextOfTheFrameSizeUntilItEnds) {
    engine::OffscreenView* view = engine::OffscreenView::create("probe", 120, 200);
    ASSERT_NE(view, nullptr);
    wexolo_test::keepGraphicsDriverResident();
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(view->getFrameSize(), engine::Size(120, 200));
    EXPECT_EQ(view->getContext()->getDrawableWidth(), 120);
    EXPECT_EQ(view->getViewName(), "probe");
    view->end();
    EXPECT_FALSE(view->isOpenGLReady());
    // Comes after the last use of `view`, because clearing the pool may release it.
    engine::AutoreleasePool::current().clear();

    wexolo_test::LogCapture log;
    // A zero width is refused with a null view and one logged error.
    EXPECT_EQ(engine::OffscreenView::create("empty", 0, 10), nullptr);
    EXPECT_EQ(log.errors().size(), 1u);
}

// This process's video runs SDL's offscreen driver: a window of it would be the offscreen surface under
// another name, so a hidden window is refused rather than handed out.
TEST(OffscreenView, RefusesAHiddenWindowWhereThereIsNoDisplayDriver) {
    wexolo_test::LogCapture log;
    EXPECT_EQ(engine::OffscreenView::create("hidden", 120, 200, engine::OffscreenView::Surface::HiddenWindow),
              nullptr);
    EXPECT_EQ(log.count("no display for a hidden window", engine::LogLevel::Error), 1u);
}

}  // namespace
