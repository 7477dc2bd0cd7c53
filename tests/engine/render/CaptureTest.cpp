/*
 * Draws two coloured quarters over a blue clear, saves the framebuffer as a PNG and reads the file
 * back through Image to compare single pixels. GL rows run bottom-up and PNG rows top-down, so
 * opposite corners in different colours show whether the capture flips them. A second capture,
 * into a folder that does not exist, has to fail with one logged error.
 */
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Image.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/internal/ScreenCapture.h"
#include "support/TempDir.h"

using engine::Color4B;

namespace {

class Capture : public render_test::RendererTest {};

TEST_F(Capture, WritesTheFrameTopRowFirst) {
    engine::Texture2D* white = render_test::makeTexture(2, 2, [](int, int) {
        return Color4B{255, 255, 255, 255};
    });
    // Red bottom-left quarter, green top-right quarter, on blue.
    auto red = render_test::makeQuad(engine::Rect(0, 0, 32, 32), {255, 0, 0, 255});
    auto green = render_test::makeQuad(engine::Rect(32, 32, 32, 32), {0, 255, 0, 255});
    engine::QuadCommand commands[2];
    auto* program = engine::GLProgramCache::getInstance()->getGLProgram("PositionTextureColor");
    commands[0].init(0, white, program, engine::BlendFunc::ALPHA_PREMULTIPLIED, &red, 1,
                     engine::AffineTransform::IDENTITY);
    commands[1].init(0, white, program, engine::BlendFunc::ALPHA_PREMULTIPLIED, &green, 1,
                     engine::AffineTransform::IDENTITY);
    // Half alpha here lets the blue probes catch framebuffer alpha leaking into the file: it would
    // read back as about 128, not 255.
    renderer.setClearColor(engine::Color4F(0, 0, 1, 0.5f));
    renderer.addCommand(&commands[0]);
    renderer.addCommand(&commands[1]);
    drawFrame();

    wexolo_test::TempDir dir;
    const std::string path = dir.file("frame.png");
    ASSERT_TRUE(engine::captureFramebufferToPng(render_test::kFrameSize, render_test::kFrameSize, path));
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    ASSERT_EQ(image.getWidth(), render_test::kFrameSize);
    ASSERT_EQ(image.getHeight(), render_test::kFrameSize);
    struct Probe {
        int imageX, imageY;  // rows top-down
        Color4B expected;    // opaque whatever the framebuffer alpha
    };
    // In a 64-pixel frame, image row 60 is framebuffer row 63 - 60 = 3, inside the red quad, and
    // row 4 is framebuffer row 59, inside the green one. The probes at 31 and 32 sit on either
    // side of the centre, so a shift by one pixel shows.
    const Probe probes[] = {
        {4, 60, {255, 0, 0, 255}},  {31, 32, {255, 0, 0, 255}}, {60, 4, {0, 255, 0, 255}},
        {32, 31, {0, 255, 0, 255}}, {4, 4, {0, 0, 255, 255}},   {60, 60, {0, 0, 255, 255}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE("image pixel " + std::to_string(p.imageX) + ", " + std::to_string(p.imageY));
        const uint8_t* px = image.getData() + (p.imageY * image.getWidth() + p.imageX) * 4;
        EXPECT_EQ(px[0], p.expected.r);
        EXPECT_EQ(px[1], p.expected.g);
        EXPECT_EQ(px[2], p.expected.b);
        EXPECT_EQ(px[3], p.expected.a);
    }

    wexolo_test::LogCapture log;
    EXPECT_FALSE(engine::captureFramebufferToPng(64, 64, dir.file("missing/folder/frame.png")));
    EXPECT_EQ(log.errors().size(), 1u);
    white->release();
}

}  // namespace
