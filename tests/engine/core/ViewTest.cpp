/*
 * Checks how a view maps a frame in pixels to a window in design units, and how it queues input.
 * The scale is the frame's width over the design width, and the window's height follows from it,
 * rounded up to a whole unit; viewport and point conversions all build on these two. Pinning the
 * layout frame splits it from the surface: the layout then stays as it is, and the viewport is
 * fitted into the surface and centred. Input events of both kinds share one queue that is emptied
 * in a single call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/NoRenderView.h"

using engine::GLView;
using engine::NoRenderView;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace view_test {
namespace {

// A view of the test's own, outside the director: destroyed with the helper, pool included.
class View {
public:
    View(float width, float height) : _view(NoRenderView::create("view", width, height)) {
        // Has to come before the pool is cleared. The pool then drops its own reference, and the
        // helper's is the last one, so ~View() destroys the view at once.
        _view->retain();
        engine::AutoreleasePool::current().clear();
    }
    ~View() { _view->release(); }
    // A copy would release the same view a second time.
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    NoRenderView* operator->() const { return _view; }

private:
    NoRenderView* _view;
};

struct ResolutionCase {
    float frameWidth, frameHeight;
    float windowHeight;
    // Pixels per unit, frameWidth / 320, the same for both axes.
    float scale;
};

TEST(GLView, FixedWidthPolicyRoundsTheWindowHeightUp) {
    const ResolutionCase cases[] = {
        {720, 1280, 569, 2.25f},                           // 568.9 rounded up
        {1080, 1920, 569, 3.375f}, {640, 960, 480, 2.0f},  // exact: not rounded to 481
        {1440, 2560, 569, 4.5f},   {750, 1334, 570, 2.34375f}, {320, 480, 480, 1.0f},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frameWidth << " x " << c.frameHeight);
        View view(c.frameWidth, c.frameHeight);
        // The width of 320 is kept and the 480 gives way to the frame's shape: 750 x 1334 has a
        // scale of 750 / 320 = 2.34375, and 1334 / 2.34375 = 569.2 is rounded up to 570.
        view->setDesignResolutionSize(320, 480);
        EXPECT_EQ(view->getDesignResolutionSize(), Size(320, c.windowHeight));
        EXPECT_EQ(view->getVisibleSize(), Size(320, c.windowHeight));
        EXPECT_EQ(view->getVisibleRect(), Rect(0, 0, 320, c.windowHeight));
        EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        EXPECT_FALSE(view->isOpenGLReady());
    }
}

TEST(GLView, WithoutADesignResolutionTheWindowIsTheFrame) {
    View view(450, 800);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(450, 800));
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.0f);
    view->setDesignResolutionSize(320, 480);
    view->setFrameSize(720, 1280);  // a later frame change re-applies the policy
    EXPECT_EQ(view->getDesignResolutionSize(), Size(320, 569));
    EXPECT_EQ(view->getViewName(), "view");
}

// The same point in two systems: pixels count y down from the top, window units count it up from
// the bottom.
struct CornerCase {
    const char* label;
    Vec2 framePixels;
    Vec2 window;
};

TEST(GLView, FramePixelsConvertToWindowUnitsWithYUp) {
    View exact(640, 960);
    exact->setDesignResolutionSize(320, 480);
    const CornerCase exactCases[] = {
        {"top-left", {0, 0}, {0, 480}},     {"top-right", {640, 0}, {320, 480}},
        {"bottom-left", {0, 960}, {0, 0}},  {"bottom-right", {640, 960}, {320, 0}},
        {"centre", {320, 480}, {160, 240}},
    };
    for (const CornerCase& c : exactCases) {
        SCOPED_TRACE(c.label);
        const Vec2 p = exact->convertFramePointToWindow(c.framePixels);
        EXPECT_NEAR(p.x, c.window.x, 1e-4f);
        EXPECT_NEAR(p.y, c.window.y, 1e-4f);
        // The way back multiplies by the scale, and pixel values are larger, so the tolerance is
        // wider than above.
        const Vec2 back = exact->convertWindowPointToFrame(c.window);
        EXPECT_NEAR(back.x, c.framePixels.x, 1e-3f);
        EXPECT_NEAR(back.y, c.framePixels.y, 1e-3f);
    }

    // 1280 px show 568.9 of the 569 units: the window overhangs the frame by the same amount on both ends.
    View rounded(720, 1280);
    rounded->setDesignResolutionSize(320, 480);
    // The frame shows 1280 / 2.25 = 568.889 units of 569, which leaves 0.111 units, or 0.056 at
    // each end. The frame's top edge is therefore at 568.944 and its bottom edge at 0.056, while
    // the centre stays at 569 / 2 = 284.5.
    const float overhang = (569 - 1280 / 2.25f) / 2;
    const CornerCase roundedCases[] = {
        {"top-left", {0, 0}, {0, 569 - overhang}}, {"top-right", {720, 0}, {320, 569 - overhang}},
        {"bottom-left", {0, 1280}, {0, overhang}}, {"bottom-right", {720, 1280}, {320, overhang}},
        {"centre", {360, 640}, {160, 284.5f}},
    };
    for (const CornerCase& c : roundedCases) {
        SCOPED_TRACE(c.label);
        const Vec2 p = rounded->convertFramePointToWindow(c.framePixels);
        EXPECT_NEAR(p.x, c.window.x, 1e-3f);
        EXPECT_NEAR(p.y, c.window.y, 1e-3f);
        const Vec2 back = rounded->convertWindowPointToFrame(c.window);
        EXPECT_NEAR(back.x, c.framePixels.x, 1e-2f);
        EXPECT_NEAR(back.y, c.framePixels.y, 1e-2f);
    }
    const Rect viewPort = rounded->getViewPortRect();
    EXPECT_NEAR(viewPort.size.height, 569 * 2.25f, 1e-3f);
    // In pixels the window is 569 * 2.25 = 1280.25 high, so it begins 0.125 below the frame's
    // lower edge.
    EXPECT_NEAR(viewPort.origin.y, -overhang * 2.25f, 1e-3f);
}

TEST(GLView, APinnedFrameKeepsItsLayoutAndIsLetterboxedInAnySurface) {
    // Pinned at 640 x 960 (320 x 480 units, 2 pixels a unit), then the surface changes.
    struct Case {
        const char* label;
        Size surface;
        Rect viewPort;  // from the surface's lower-left corner
    };
    // The smaller of the two ratios sets the size, and the rest is split into equal bars. 800 x
    // 480 has the ratios 800 / 640 = 1.25 and 480 / 960 = 0.5, so the viewport is 320 x 480, with
    // (800 - 320) / 2 = 240 on each side.
    const Case cases[] = {
        {"the pinned size", {640, 960}, {0, 0, 640, 960}},
        {"wider: bars left and right", {1000, 960}, {180, 0, 640, 960}},
        {"taller: bars above and below", {640, 1200}, {0, 120, 640, 960}},
        {"smaller and wide", {800, 480}, {240, 0, 320, 480}},
        {"larger", {1280, 1920}, {0, 0, 1280, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        View view(640, 960);
        view->pinLayoutFrame(640, 960);
        view->setDesignResolutionSize(320, 480);
        // With the frame pinned this changes the surface alone; getFrameSize() and the design
        // resolution must stay as they were.
        view->setFrameSize(c.surface.width, c.surface.height);
        EXPECT_TRUE(view->isLayoutFramePinned());
        EXPECT_EQ(view->getFrameSize(), Size(640, 960));
        EXPECT_EQ(view->getSurfaceSize(), c.surface);
        EXPECT_EQ(view->getDesignResolutionSize(), Size(320, 480));
        const Rect viewPort = view->getViewPortRect();
        EXPECT_NEAR(viewPort.origin.x, c.viewPort.origin.x, 1e-3f);
        EXPECT_NEAR(viewPort.origin.y, c.viewPort.origin.y, 1e-3f);
        EXPECT_NEAR(viewPort.size.width, c.viewPort.size.width, 1e-3f);
        EXPECT_NEAR(viewPort.size.height, c.viewPort.size.height, 1e-3f);
        // The game's corners land on the viewport's corners (surface pixels, y down), and back.
        const float top = c.surface.height - viewPort.getMaxY();
        // The viewport counts y from the bottom and these points count it from the top, hence the
        // turned-over top. On a 640 x 1200 surface the viewport ends at 120 + 960 = 1080, so its
        // upper edge is 1200 - 1080 = 120 pixels down.
        const CornerCase corners[] = {
            {"top-left", {viewPort.origin.x, top}, {0, 480}},
            {"bottom-right", {viewPort.getMaxX(), top + viewPort.size.height}, {320, 0}},
        };
        for (const CornerCase& corner : corners) {
            SCOPED_TRACE(corner.label);
            const Vec2 window = view->convertFramePointToWindow(corner.framePixels);
            EXPECT_NEAR(window.x, corner.window.x, 1e-3f);
            EXPECT_NEAR(window.y, corner.window.y, 1e-3f);
            const Vec2 back = view->convertWindowPointToFrame(corner.window);
            EXPECT_NEAR(back.x, corner.framePixels.x, 1e-3f);
            EXPECT_NEAR(back.y, corner.framePixels.y, 1e-3f);
        }
        // A point on a bar lies outside the window.
        if (viewPort.origin.x > 0) {
            // Points on a bar are not clamped to the window's edge: on the 1000 x 960 surface,
            // pixel 1 gives (1 - 180) / 2 = -89.5.
            EXPECT_LT(view->convertFramePointToWindow(Vec2(1, c.surface.height / 2)).x, 0);
        }
    }
}

TEST(GLView, APortraitFramePinnedInALandscapeSurfaceIsLaidOutPortrait) {
    View view(800, 450);
    view->pinLayoutFrame(253, 450);
    view->setDesignResolutionSize(320, 480);
    EXPECT_EQ(view->getFrameSize(), Size(253, 450));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(320, 570));  // ceil(450 * 320 / 253)
    const Rect viewPort = view->getViewPortRect();
    // Half of the surface's 800, so the narrow layout sits in the middle.
    EXPECT_NEAR(viewPort.getMidX(), 400, 1e-3f);
    // The rounded-up window overhangs the surface by less than a unit.
    EXPECT_GE(viewPort.size.height, 450);
    // The scale is 253 / 320 = 0.79, so 570 units are about 450.66 pixels high: 0.66 over the
    // surface, and less than one unit.
    EXPECT_LT(viewPort.size.height - 450, view->getScaleY());
}

TEST(GLView, InputQueueHandsOverEventsOldestFirst) {
    View view(640, 960);
    view->queueTouch(GLView::TouchPhase::Began, 3, 10, 20);
    // Placed between the two touches to show that both kinds of event keep one common order.
    view->queueLifecycle(GLView::Lifecycle::EnterBackground);
    view->queueTouch(GLView::TouchPhase::Ended, 3, 30, 40);
    EXPECT_EQ(view->getQueuedInputCount(), 3u);
    std::vector<GLView::InputEvent> events(5);  // stale content is replaced
    view->takeQueuedInput(events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, GLView::InputEvent::Kind::Touch);
    EXPECT_EQ(events[0].phase, GLView::TouchPhase::Began);
    EXPECT_EQ(events[0].id, 3);
    EXPECT_EQ(events[0].framePixels, Vec2(10, 20));
    EXPECT_EQ(events[1].kind, GLView::InputEvent::Kind::Lifecycle);
    EXPECT_EQ(events[1].lifecycle, GLView::Lifecycle::EnterBackground);
    EXPECT_EQ(events[2].phase, GLView::TouchPhase::Ended);
    EXPECT_EQ(view->getQueuedInputCount(), 0u);
    // Taking from an empty queue must clear the vector as well, or the three events from before
    // would be handled again.
    view->takeQueuedInput(events);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace view_test
