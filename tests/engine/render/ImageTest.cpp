/*
 * Checks PNG reading and writing through engine::Image. Fixture files are decoded and compared
 * pixel by pixel with premultiplied RGBA values, and pixels saved by savePng are read back the
 * same way. Broken or missing input must give false, an empty image and one logged error. Reading
 * only the size must succeed without producing pixels. Each case has its own LogCapture where
 * errors are counted, so one case's messages do not count for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"

using engine::Color4B;
using engine::Image;

namespace {

// Reads four bytes per pixel with no bounds check, so the tests assert the image size before
// calling it.
Color4B pixel(const Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Colours are compared as text so that a failed expectation prints all four channels as numbers.
std::string describe(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// The fixtures are written by tests/fixtures/render/make_png_fixtures.py; expected pixels are the
// source values with colours multiplied by alpha (rounded), rows top-down.
TEST(ImagePng, DecodesEveryColourTypeToPremultipliedRgba8) {
    struct Case {
        const char* file;
        Color4B pixels[4];
    };
    // The greys 0, 85, 170 and 255 are the four values of a two-bit sample times 85, which spreads
    // 0 to 3 over the full range. Opaque pixels keep their colours, while a fully transparent one
    // becomes all zeros.
    const Case cases[] = {
        {"rgba8.png", {{255, 0, 0, 255}, {0, 128, 0, 128}, {0, 0, 0, 0}, {50, 25, 13, 64}}},
        {"rgb8.png", {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 255}}},
        {"grey8.png", {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}},
        {"grey_alpha8.png", {{255, 255, 255, 255}, {128, 128, 128, 128}, {0, 0, 0, 0}, {40, 40, 40, 51}}},
        {"grey2.png", {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}},
        {"palette_trns.png", {{255, 0, 0, 255}, {0, 128, 0, 128}, {0, 0, 0, 0}, {255, 255, 255, 255}}},
        {"rgba16.png", {{255, 0, 0, 255}, {0, 128, 0, 128}, {0, 0, 0, 0}, {50, 25, 13, 64}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        wexolo_test::LogCapture log;
        Image image;
        ASSERT_TRUE(image.initWithImageFile(wexolo_test::fixturePath(std::string("render/") + c.file)));
        EXPECT_TRUE(log.errors().empty());
        ASSERT_EQ(image.getWidth(), 2);
        ASSERT_EQ(image.getHeight(), 2);
        ASSERT_EQ(image.getDataLen(), 16u);
        EXPECT_TRUE(image.hasPremultipliedAlpha());
        for (int i = 0; i < 4; ++i) {
            // Pixel i lies at column i % 2 and row i / 2, so i = 2 is the first pixel of the
            // bottom row.
            EXPECT_EQ(describe(pixel(image, i % 2, i / 2)), describe(c.pixels[i])) << "pixel " << i;
        }
    }
}

TEST(ImagePng, BrokenInputGivesFalseAndOneErrorNamingTheFile) {
    struct Case {
        const char* label;
        const char* file;
    };
    const Case cases[] = {
        {"cut in the middle of the image data", "truncated.png"},
        {"image data that fails its checksum", "bad_crc.png"},
        {"another format", "not_png.png"},
        {"missing file", "absent.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageFile(wexolo_test::fixturePath(std::string("render/") + c.file)));
        // A failed load leaves no size or data behind, even when the header could be read before
        // the damage was met.
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getDataLen(), 0u);
        ASSERT_EQ(log.errors().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(log.errors()[0].rfind("image: ", 0), 0u) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.file), std::string::npos) << log.errors()[0];
    }

    wexolo_test::LogCapture log;
    Image image;
    // The PNG signature and nothing after it: recognised as a PNG, but without a header to read.
    const uint8_t eightBytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_FALSE(image.initWithImageData(eightBytes, sizeof eightBytes, "signature only"));
    EXPECT_FALSE(image.initWithImageData(nullptr, 0, "nothing"));
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("signature only"), std::string::npos);
}

TEST(ImagePng, SavedPixelsDecodeBack) {
    // Straight-alpha pixels, rows top-down: what a capture or a generator hands to savePng.
    const std::vector<uint8_t> rgba = {255, 0,   0,   255, 0, 255, 0,   255, 0, 0, 255, 255,  // top row
                                       255, 255, 255, 128, 9, 99,  199, 255, 0, 0, 0,   0};
    struct Case {
        const char* label;
        bool withAlpha;
        Color4B bottomRow[3];
    };
    // White with alpha 128 is stored straight and premultiplied on reading: 255 * 128 / 255 = 128.
    // Without alpha the stored colour is kept and reads as opaque, so the transparent black pixel
    // turns into opaque black.
    const Case cases[] = {
        {"RGBA, premultiplied when read", true, {{128, 128, 128, 128}, {9, 99, 199, 255}, {0, 0, 0, 0}}},
        {"RGB, alpha dropped", false, {{255, 255, 255, 255}, {9, 99, 199, 255}, {0, 0, 0, 255}}},
    };
    wexolo_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = dir.file(c.withAlpha ? "rgba.png" : "rgb.png");
        ASSERT_TRUE(Image::savePng(path, rgba.data(), 3, 2, c.withAlpha));
        Image image;
        ASSERT_TRUE(image.initWithImageFile(path));
        ASSERT_EQ(image.getWidth(), 3);
        ASSERT_EQ(image.getHeight(), 2);
        // The top row is opaque, so it reads back the same with and without alpha; only the bottom
        // row differs between the cases.
        EXPECT_EQ(describe(pixel(image, 0, 0)), describe({255, 0, 0, 255}));
        EXPECT_EQ(describe(pixel(image, 2, 0)), describe({0, 0, 255, 255}));
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(describe(pixel(image, x, 1)), describe(c.bottomRow[x]));
    }

    wexolo_test::LogCapture log;
    EXPECT_FALSE(Image::savePng(dir.file("no/such/folder/x.png"), rgba.data(), 3, 2, true));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0].rfind("image: ", 0), 0u);
}

}  // namespace

TEST(ImagePng, ReadingTheSizeAloneChecksTheHeaderAndDecodesNoPixels) {
    struct Case {
        const char* file;
        bool read;
        // Serves as both width and height, since the readable fixtures are 2 by 2; a failed read
        // leaves both at 0.
        int size;
    };
    // Damage past the header is not seen: the pixels are never read.
    const Case cases[] = {{"rgba8.png", true, 2}, {"bad_crc.png", true, 2}, {"not_png.png", false, 0},
                          {"absent.png", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        wexolo_test::LogCapture log;
        Image image;
        EXPECT_EQ(image.initWithImageFileSize(wexolo_test::fixturePath(std::string("render/") + c.file)), c.read);
        EXPECT_EQ(image.getWidth(), c.size);
        EXPECT_EQ(image.getHeight(), c.size);
        // Stays 0 on success as well, so a width above 0 does not mean that there are pixels to
        // read.
        EXPECT_EQ(image.getDataLen(), 0u);
        EXPECT_EQ(log.errors().size(), c.read ? 0u : 1u);
    }
}
