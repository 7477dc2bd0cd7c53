// Screen capture: the next drawn frame as a PNG in the writable directory.

#include <string>

#include "DrawTestSupport.h"
#include "engine/app/CaptureScreen.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"

using engine::Color4B;

namespace {

// What a capture callback has reported so far. The calls are counted rather than flagged, so a
// test can tell a request still waiting (0) from one answered twice (2).
struct Outcome {
    int calls = 0;
    bool succeeded = false;
    std::string path;
};

class CaptureDraw : public draw_test::DrawTest {
protected:
    // Red left half, blue right half, a green band over the top quarter of the window.
    void paint() {
        // The window size is in design units, so the same fractions paint the same picture
        // whatever the frame size and content scale are.
        const engine::Size win = director()->getWinSize();
        scene()->addChild(engine::LayerColor::create(Color4B(255, 0, 0, 255), win.width / 2, win.height));
        engine::LayerColor* right =
            engine::LayerColor::create(Color4B(0, 0, 255, 255), win.width / 2, win.height);
        right->setPosition(win.width / 2, 0);
        scene()->addChild(right);
        engine::LayerColor* band =
            engine::LayerColor::create(Color4B(0, 255, 0, 255), win.width, win.height / 4);
        // Node y grows upwards: in a 480 high window the band covers y 360 to 480, which is the
        // first quarter of the rows in the saved image. It is added last so that it draws over
        // both halves.
        band->setPosition(0, win.height * 3 / 4);
        scene()->addChild(band);
    }
    // The callback keeps a reference to `outcome` and may run in a later frame, so `outcome` must
    // outlive the frame or the director's end that answers the request.
    static void capture(Outcome& outcome, const std::string& name) {
        engine::utils::captureScreen(
            [&outcome](bool ok, const std::string& path) {
                ++outcome.calls;
                outcome.succeeded = ok;
                outcome.path = path;
            },
            name);
    }
    // Reads the image as four bytes a pixel in packed rows; the caller keeps x and yTopDown inside
    // it.
    static Color4B pixelOf(const engine::Image& image, int x, int yTopDown) {
        const uint8_t* p = image.getData() + (static_cast<size_t>(yTopDown) * image.getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(CaptureDraw, TheNextFrameIsWrittenAsAPngOfTheFrameSize) {
    struct Case {
        const char* label;
        int frameW, frameH;
        float contentScale;
    };
    const Case cases[] = {{"design size", 320, 480, 1.0f}, {"twice the design", 640, 960, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Reopening ends the director and drops the old scene, so paint() starts from an empty
        // scene in each case.
        open(c.frameW, c.frameH, 320, 480, c.contentScale);
        paint();
        Outcome outcome;
        capture(outcome, "shot.png");
        EXPECT_EQ(outcome.calls, 0) << "captured before a frame was drawn";
        drawFrame();
        // Fatal on failure, because the steps below read the file that the callback named.
        ASSERT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.path, engine::FileUtils::getInstance()->getWritablePath() + "shot.png");

        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(outcome.path));
        // The probes are computed from the frame size, so a smaller image would put them outside
        // the pixel data.
        ASSERT_EQ(image.getWidth(), c.frameW);
        ASSERT_EQ(image.getHeight(), c.frameH);
        const int w = c.frameW, h = c.frameH;
        struct Probe {
            int x, y;  // image pixels, rows top-down
            Color4B expected;
        };
        // The points lie two or three pixels from the borders, to catch a flipped or shifted
        // picture without touching the border itself. For 320 × 480 the band ends at row 120: row
        // 117 must be green and row 123 blue, while columns 158 and 162 straddle the middle.
        const Probe probes[] = {{2, h - 3, {255, 0, 0, 255}},
                                {w - 3, h - 3, {0, 0, 255, 255}},
                                {w / 2 - 2, h / 2, {255, 0, 0, 255}},
                                {w / 2 + 2, h / 2, {0, 0, 255, 255}},
                                {2, 2, {0, 255, 0, 255}},
                                {w - 3, h / 4 - 3, {0, 255, 0, 255}},
                                {w - 3, h / 4 + 3, {0, 0, 255, 255}}};
        for (const Probe& p : probes) {
            const Color4B got = pixelOf(image, p.x, p.y);
            EXPECT_TRUE(std::abs(got.r - p.expected.r) <= 2 && std::abs(got.g - p.expected.g) <= 2 &&
                        std::abs(got.b - p.expected.b) <= 2 && got.a == 255)
                << "(" << p.x << ", " << p.y << ") is " << int(got.r) << " " << int(got.g) << " "
                << int(got.b) << " " << int(got.a);
        }
        // Each request is served once.
        drawFrame();
        EXPECT_EQ(outcome.calls, 1);
    }
}

// A refused name is answered inside captureScreen itself: one failed call and one logged error
// before any frame is drawn, and no second answer from the next frame.
TEST_F(CaptureDraw, NamesThatLeaveTheWritableDirectoryAreRefused) {
    for (const char* name : {"../escape.png", "dir/shot.png", "/tmp/shot.png", "..", ""}) {
        SCOPED_TRACE(name);
        wexolo_test::LogCapture log;
        Outcome outcome;
        capture(outcome, name);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(log.errors().size(), 1u);
        drawFrame();
        EXPECT_EQ(outcome.calls, 1);
    }
    // The first name would have landed one level above the writable directory, so that place is
    // checked as well.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(
        engine::FileUtils::getInstance()->getWritablePath() + "../escape.png"));
}

// The callback files a new request while the first is being served. That request must wait for the
// next frame instead of being answered from the current one.
TEST_F(CaptureDraw, ACaptureAskedForInItsCallbackTakesTheFrameAfter) {
    paint();
    Outcome first, second;
    engine::utils::captureScreen(
        [&](bool ok, const std::string&) {
            first.succeeded = ok;
            ++first.calls;
            capture(second, "second.png");
        },
        "first.png");
    drawFrame();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    drawFrame();
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.succeeded);
}

// Two requests that can never yield a picture still get exactly one answer each, so callers are
// not left waiting. The first is pending when the director ends; the second meets a view without
// GL.
TEST_F(CaptureDraw, WithoutAGlViewOrWhenTheDirectorEndsTheAnswerIsNo) {
    Outcome pending;
    capture(pending, "never.png");
    director()->end();
    EXPECT_EQ(pending.calls, 1);
    EXPECT_FALSE(pending.succeeded);

    director()->setOpenGLView(engine::NoRenderView::create("logic", 320, 480));
    Outcome logic;
    capture(logic, "logic.png");
    // Recording starts after the request was made, so the single error counted comes from the
    // frame and not from captureScreen.
    wexolo_test::LogCapture log;
    director()->mainLoop();
    EXPECT_EQ(logic.calls, 1);
    EXPECT_FALSE(logic.succeeded);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(logic.path));
}

}  // namespace
