// Textures of image files decoded when first used: their size from the header, their pixels at the first
// draw (or from a prefetch), the same bytes as a decode at load, errors of the body reported then.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/GLObjectOwner.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/FramebufferProbe.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Image;
using engine::Texture2D;
using engine::TextureCache;
using wexolo_test::textureTexels;

namespace {

std::string fixture(const char* name) {
    return wexolo_test::fixturePath(std::string("render/") + name);
}

// What a decode at load gives.
std::vector<uint8_t> decodedNow(const std::string& path) {
    // EXPECT rather than ASSERT, because a gtest ASSERT can only return from a void function. A
    // failed load is therefore recorded and the function still returns what the image holds.
    Image image;
    EXPECT_TRUE(image.initWithImageFile(path)) << path;
    return std::vector<uint8_t>(image.getData(), image.getData() + image.getDataLen());
}

// True for an empty vector as well, so a test that needs a certain number of bytes has to check
// the size itself.
bool allZero(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) {
        if (b != 0)
            return false;
    }
    return true;
}

// Gives each test a cache of its own. The cache counts frames from its creation and keeps textures
// by path, so one left over from another test would change what counts as the first frame and what
// addImage() returns.
class FirstUseTextures : public render_test::RendererTest {
protected:
    void SetUp() override {
        render_test::RendererTest::SetUp();
        TextureCache::destroyInstance();
    }
    void TearDown() override {
        // The cache and its textures go before the base class tears down what it set up for
        // rendering. The idle setting and the content scale are static and outlive the cache, so
        // they are put back by hand for the tests that follow.
        TextureCache::destroyInstance();
        TextureCache::setDecodingWhenIdle(false);
        Texture2D::setContentScaleFactor(1.0f);
        render_test::RendererTest::TearDown();
    }
    static TextureCache* cache() { return TextureCache::getInstance(); }
};

// Runs each file with and without a prefetch. The checks on size and pending state come before
// textureTexels(), because reading the texels counts as the first use and ends the waiting.
TEST_F(FirstUseTextures, KnowTheirSizeBeforeDecodingAndShowTheBytesOfADecodeAtLoad) {
    const std::string shippedSheet = std::string(WEXOLO_RESOURCES_DIR) + "/images/main_gameimage_effect.png";
    const std::vector<std::string> files = {fixture("rgba8.png"),  fixture("palette_trns.png"),
                                            fixture("rgba16.png"), fixture("grey_alpha8.png"),
                                            fixture("grey2.png"),  shippedSheet};
    // A scale other than 1 keeps pixels and points apart: an image 10 pixels wide must report a
    // content width of 5.
    Texture2D::setContentScaleFactor(2.0f);
    for (const bool prefetched : {false, true}) {
        for (const std::string& file : files) {
            SCOPED_TRACE(file + (prefetched ? ", prefetched" : ""));
            Image header;
            ASSERT_TRUE(header.initWithImageFileSize(file));
            if (prefetched)
                cache()->prefetchImages({file});
            Texture2D* texture = cache()->addImage(file);
            ASSERT_NE(texture, nullptr);
            // Holds in the prefetched round too: pixels prepared by the cache do not make the
            // texture itself decoded, and it still counts no bytes of its own.
            EXPECT_TRUE(texture->isDecodePending());
            EXPECT_EQ(texture->getPixelBytesInMemory(), 0u);
            EXPECT_EQ(texture->getPixelsWide(), header.getWidth());
            EXPECT_EQ(texture->getPixelsHigh(), header.getHeight());
            EXPECT_EQ(texture->getContentSize(),
                      engine::Size(header.getWidth() / 2.0f, header.getHeight() / 2.0f));
            EXPECT_TRUE(texture->hasPremultipliedAlpha());

            // The vectors are compared inside EXPECT_TRUE, so a mismatch does not print the bytes
            // of a whole sheet.
            EXPECT_TRUE(textureTexels(*texture) == decodedNow(file)) << "premultiplied as a decode at load";
            EXPECT_FALSE(texture->isUploadPending());
            EXPECT_EQ(texture->getPixelBytesInMemory(), 0u) << "no copy is kept once uploaded";
        }
        // Without this the second round would get the textures already uploaded in the first, and
        // isDecodePending() would be false.
        cache()->removeAllTextures();
    }
}

TEST_F(FirstUseTextures, AMissingFileOrABrokenHeaderIsReportedWhenAdded) {
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"absent.png", "texture: absent.png: file not found"},
        {"truncated.png", "image: "},
        {"not_png.png", "image: "},
    };
    for (const bool prefetched : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (prefetched ? ", prefetched" : ""));
            // The absent file goes in by its bare name because the expected message begins with
            // the path as given; a fixture directory in front would break the match. Wrapping the
            // name in std::string compares characters, not pointers.
            const std::string path = c.file == std::string("absent.png") ? c.file : fixture(c.file);
            wexolo_test::LogCapture log;
            if (prefetched)
                cache()->prefetchImages({path});
            EXPECT_EQ(cache()->addImage(path), nullptr);
            // The log also covers the prefetch, so exactly one error means that prefetching a bad
            // file and then adding it does not report it twice.
            ASSERT_EQ(log.errors().size(), 1u);
            // rfind() with position 0 can only match at the start, so a result of 0 means the
            // message begins with c.error.
            EXPECT_EQ(log.errors()[0].rfind(c.error, 0), 0u) << log.errors()[0];
            EXPECT_NE(log.errors()[0].find(c.file), std::string::npos) << log.errors()[0];
            EXPECT_EQ(cache()->getTextureCount(), 0u);
        }
    }
}

// The header of bad_crc.png can be read, so adding it succeeds; the damage shows only when the
// pixels are decoded. That must give one error and transparent texels, whether or not a prefetch
// came first.
TEST_F(FirstUseTextures, ABodyThatFailsToDecodeIsReportedOnceAtFirstUseAndDrawsTransparent) {
    for (const bool prefetched : {false, true}) {
        SCOPED_TRACE(prefetched ? "prefetched" : "not prefetched");
        wexolo_test::LogCapture log;
        if (prefetched)
            cache()->prefetchImages({fixture("bad_crc.png")});
        Texture2D* texture = cache()->addImage(fixture("bad_crc.png"));
        ASSERT_NE(texture, nullptr) << "its header is sound";
        EXPECT_TRUE(log.errors().empty()) << "nothing is known to be wrong before the body is decoded";
        EXPECT_EQ(texture->getPixelsWide(), 2);

        const std::vector<uint8_t> texels = textureTexels(*texture);
        // 2 x 2 pixels of 4 bytes. Checked apart from allZero(), which an empty result would pass.
        EXPECT_EQ(texels.size(), 16u);
        EXPECT_TRUE(allZero(texels));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].rfind("image: ", 0), 0u) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find("bad_crc.png"), std::string::npos) << log.errors()[0];
        // Asking for the name is another use of the texture. The error count after it shows that
        // the failed decode is not tried again.
        EXPECT_NE(texture->getName(), 0u);
        EXPECT_EQ(log.errors().size(), 1u) << "not decoded again at every draw";
        // Makes the second round add the file afresh; a texture kept from the first has already
        // failed and would report nothing.
        cache()->removeAllTextures();
    }
}

TEST_F(FirstUseTextures, ASourceThatFailsOrGivesOtherPixelsLeavesTheTextureTransparentAtItsSize) {
    // 64 bytes, enough for the 4x4 image and more than the 16 that the 2x2 one needs. White, so
    // that any pixel wrongly taken from a source fails the allZero() check.
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    struct Case {
        const char* label;
        Texture2D::PixelSource source;
        const char* error;  // the texture's own line; null when the source reports
    };
    // The texture is set up as 2x2 with its alpha flag true. The second source differs only in
    // size (4x4) and the third only in the flag (false), so each reaches one check. The lambdas
    // hold white by reference, so it has to outlive the cases.
    const Case cases[] = {
        {"fails", [](Image&) { return false; }, nullptr},
        {"another size", [&white](Image& image) { return image.initWithRawData(white.data(), 4, 4, true); },
         "texture: 2x2: its pixels came as 4x4; it is transparent"},
        {"another alpha", [&white](Image& image) { return image.initWithRawData(white.data(), 2, 2, false); },
         "texture: 2x2: its pixels came as 2x2 with another alpha; it is transparent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::LogCapture log;
        Texture2D texture;
        ASSERT_TRUE(texture.initWithSourceOnFirstUse(2, 2, true, c.source));
        // Reading the texels runs the source. Afterwards the texture counts as uploaded even
        // though the source gave nothing usable, so it is not left waiting.
        EXPECT_TRUE(allZero(textureTexels(texture)));
        EXPECT_EQ(texture.getPixelsWide(), 2);
        EXPECT_FALSE(texture.isUploadPending());
        if (c.error) {
            ASSERT_EQ(log.errors().size(), 1u);
            EXPECT_EQ(log.errors()[0], c.error);
        } else {
            EXPECT_TRUE(log.errors().empty());
        }
    }
}

TEST_F(FirstUseTextures, AfterALostContextADrawnTextureIsDecodedAgainAndAnUndrawnOneStillWaits) {
    Texture2D* drawn = cache()->addImage(fixture("rgba8.png"));
    Texture2D* undrawn = cache()->addImage(fixture("palette_trns.png"));
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(undrawn, nullptr);
    // Asking for the name is the first use and uploads this texture; the other is left alone until
    // the end of the test.
    EXPECT_NE(drawn->getName(), 0u);

    // Stands in for a lost context. The order matters: the old GL objects are forgotten before new
    // ones are made.
    engine::GLObjectOwner::forgetAll();
    engine::GLObjectOwner::recreateAll();
    // Already uploaded again before anything uses it. As no pixel copy is kept after an upload,
    // the pixels have to come from decoding the file once more.
    EXPECT_FALSE(drawn->isUploadPending());
    EXPECT_EQ(drawn->getPixelBytesInMemory(), 0u);
    EXPECT_TRUE(textureTexels(*drawn) == decodedNow(fixture("rgba8.png")));
    EXPECT_TRUE(undrawn->isDecodePending()) << "a lost context decodes nothing that was never drawn";
    EXPECT_TRUE(textureTexels(*undrawn) == decodedNow(fixture("palette_trns.png")));
}

// The first frameQueued() of a new cache ends the launch's first frame and drops prefetched pixels
// that nothing has drawn. A prefetch made after that frame is kept through the next one.
TEST_F(FirstUseTextures, APrefetchServesTheFirstDrawUnlessTheLaunchsFirstFrameLeftItUndrawn) {
    // The file changes after the prefetch: the pixels drawn tell which decode they came from.
    enum class When { BeforeTheFirstFrame, AfterIt };
    struct Case {
        const char* label;
        When prefetched;
        When drawn;
        const char* shows;
    };
    // The file is rgba8.png when prefetched and rgb8.png by the end. In the second case the first
    // frame drops the unused prefetch, so the late draw decodes the file again and shows rgb8.png.
    // In the third the prefetch comes after that frame, survives the second and shows rgba8.png.
    const Case cases[] = {
        {"prefetched for the launch, drawn in its first frame", When::BeforeTheFirstFrame,
         When::BeforeTheFirstFrame, "rgba8.png"},
        {"prefetched for the launch, drawn later: decoded again", When::BeforeTheFirstFrame, When::AfterIt,
         "rgb8.png"},
        {"added first, prefetched after the first frame, drawn later", When::AfterIt, When::AfterIt,
         "rgba8.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::TempDir dir;
        const std::string path = dir.file("picture.png");
        std::filesystem::copy_file(fixture("rgba8.png"), path);
        if (c.prefetched == When::BeforeTheFirstFrame)
            cache()->prefetchImages({path});
        Texture2D* texture = cache()->addImage(path);
        ASSERT_NE(texture, nullptr);
        if (c.drawn == When::BeforeTheFirstFrame)
            texture->ensureUploaded();
        cache()->frameQueued();
        if (c.prefetched == When::AfterIt) {
            EXPECT_TRUE(texture->isDecodePending());
            cache()->prefetchImages({path});
        }
        // The texture took its size from the header of the first file, so the replacement has to
        // match it; pixels of another size would leave the texture transparent.
        std::filesystem::copy_file(fixture("rgb8.png"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        cache()->frameQueued();
        EXPECT_TRUE(textureTexels(*texture) == decodedNow(fixture(c.shows)));
        // The next case needs a new cache, whose next frameQueued() is again the launch's first.
        TextureCache::destroyInstance();
    }
}

TEST_F(FirstUseTextures, ATextureRemovedBeforeItsFirstDrawTakesItsPrefetchAlong) {
    struct Case {
        const char* label;
        std::function<void(const std::string& path, Texture2D* texture)> remove;
    };
    // Three ways out of the cache, each using only the argument it needs. The last works because
    // the test never retains the texture, so nothing but the cache holds it. Once remove has run,
    // the texture pointer must not be used.
    const Case cases[] = {
        {"by key", [](const std::string& path, Texture2D*) { cache()->removeTextureForKey(path); }},
        {"by texture", [](const std::string&, Texture2D* texture) { cache()->removeTexture(texture); }},
        {"as unused", [](const std::string&, Texture2D*) { cache()->removeUnusedTextures(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::TempDir dir;
        const std::string path = dir.file("picture.png");
        std::filesystem::copy_file(fixture("rgba8.png"), path);
        cache()->prefetchImages({path});
        Texture2D* texture = cache()->addImage(path);
        ASSERT_NE(texture, nullptr);
        c.remove(path, texture);
        EXPECT_EQ(cache()->getTextureCount(), 0u);
        // Added again, it shows the file as it is now, not what was prefetched for the texture removed.
        std::filesystem::copy_file(fixture("rgb8.png"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        // A prefetch left behind under this path would be picked up here and show the pixels of
        // rgba8.png.
        Texture2D* again = cache()->addImage(path);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(textureTexels(*again) == decodedNow(fixture("rgb8.png")));
        cache()->removeAllTextures();
    }
}

TEST_F(FirstUseTextures, DecodingWhenIdleUploadsOneWaitingTexturePerFrameFromTheSecondFrameOn) {
    const std::vector<std::string> files = {fixture("rgba8.png"), fixture("rgb8.png"), fixture("grey8.png"),
                                            fixture("grey2.png")};
    struct Case {
        bool idle;
        // After each frame: how many of the files are still waiting (the first is drawn in the first).
        std::vector<size_t> waiting;
    };
    // With idle decoding, the draw of the first file leaves 3 waiting and the first frame decodes
    // nothing more. The next three frames take one each, giving 2, 1 and 0, and the fifth finds
    // nothing to do. Without it the 3 undrawn files wait for as long as nobody uses them.
    const Case cases[] = {{true, {3, 2, 1, 0, 0}}, {false, {3, 3, 3, 3, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idle ? "decoding when idle" : "not decoding when idle");
        TextureCache::setDecodingWhenIdle(c.idle);
        std::vector<Texture2D*> textures;
        for (const std::string& file : files)
            textures.push_back(cache()->addImage(file));
        textures[0]->ensureUploaded();
        for (size_t frame = 0; frame < c.waiting.size(); ++frame) {
            cache()->frameQueued();
            size_t waiting = 0;
            for (size_t i = 0; i < textures.size(); ++i) {
                waiting += textures[i]->isUploadPending() ? 1 : 0;
                // Oldest first.
                if (i > 0 && !textures[i]->isUploadPending()) {
                    // An uploaded texture behind one that still waits would mean the order of
                    // adding was not kept. After the second frame, for example, file 1 must be
                    // done and files 2 and 3 still waiting.
                    EXPECT_FALSE(textures[i - 1]->isUploadPending()) << "frame " << frame << ", file " << i;
                }
            }
            EXPECT_EQ(waiting, c.waiting[frame]) << "frame " << frame;
        }
        // With idle decoding off, this is the first use of the last three files; with it on, they
        // are already uploaded. Both ways must give the same bytes.
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(textureTexels(*textures[i]) == decodedNow(files[i])) << files[i];
        // Starts the next case with an empty cache and its frame count back at the launch.
        TextureCache::destroyInstance();
    }
}

}  // namespace
