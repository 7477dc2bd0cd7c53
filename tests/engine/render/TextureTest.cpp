/*
 * Checks how textures are created, cached, decoded, uploaded, parametrised and updated, using
 * return values, captured log lines, GL queries and pixels read back from drawn frames. Most tests
 * get a texture from the shared TextureCache or build one with new, inspect its pending state,
 * then force the upload by asking for its GL name or queueing a quad. Pending state therefore has
 * to be read before the GL name or the drawing. The tests share process-wide state: Texture2D's
 * rendering flag and content scale factor, the cache singleton and the file search paths. Whatever
 * a test changes there has to be put back for the next one.
 */
#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/internal/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Texture2D;
using engine::TextureCache;

namespace {

std::string fixture(const char* name) {
    return wexolo_test::fixturePath(std::string("render/") + name);
}

// Puts back the two static Texture2D settings that tests here change. TearDown also runs after a
// failed ASSERT has left the test body early, so restoring them here is surer than at the end of
// each test.
class Textures : public render_test::RendererTest {
protected:
    void TearDown() override {
        Texture2D::setRenderingEnabled(true);
        Texture2D::setContentScaleFactor(1.0f);
        render_test::RendererTest::TearDown();
    }
};

TEST_F(Textures, WithoutRenderingATextureKnowsItsSizeButMakesNoGLObject) {
    Texture2D::setRenderingEnabled(false);
    EXPECT_FALSE(Texture2D::isRenderingEnabled());
    Texture2D* texture = TextureCache::getInstance()->addImage(fixture("rgba8.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    Texture2D::setRenderingEnabled(true);
    // A different file is needed here: rgba8.png is already cached as a texture without a GL
    // object, and asking for it again would return that one.
    Texture2D* drawable = TextureCache::getInstance()->addImage(fixture("rgb8.png"));
    ASSERT_NE(drawable, nullptr);
    EXPECT_NE(drawable->getName(), 0u);
}

TEST_F(Textures, ContentSizeIsPixelsOverTheContentScaleFactor) {
    const uint8_t pixels[64 * 32 * 4] = {};
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(pixels, 64, 32, false));
    EXPECT_FALSE(texture.hasPremultipliedAlpha());
    struct Case {
        float factor;
        engine::Size points;
    };
    // Points are pixels divided by the factor: 64 x 32 at factor 2 gives 32 x 16, and at 0.5 gives
    // 128 x 64.
    for (const Case& c : {Case{1, {64, 32}}, Case{2, {32, 16}}, Case{0.5f, {128, 64}}}) {
        SCOPED_TRACE("factor " + std::to_string(c.factor));
        // The factor changes after the texture was made, so the size in points has to follow the
        // current factor rather than one fixed at init. The size in pixels must not move.
        Texture2D::setContentScaleFactor(c.factor);
        EXPECT_EQ(texture.getContentSize(), c.points);
        EXPECT_EQ(texture.getContentSizeInPixels(), engine::Size(64, 32));
    }
}

TEST_F(Textures, RepeatNeedsPowerOfTwoSides) {
    // Sized for the largest case, 100 x 64 texels of four bytes. The smaller cases read just the
    // front of it.
    const uint8_t pixels[100 * 64 * 4] = {};
    struct Case {
        const char* label;
        int w, h;
        GLenum expectedS, expectedT;
        size_t warnings;
    };
    // Each axis is judged by itself: 100 is no power of two, so S falls back to clamping while T,
    // with 64, keeps repeating. A texture with one such side logs one warning.
    const Case cases[] = {
        {"64 x 64 repeats", 64, 64, GL_REPEAT, GL_REPEAT, 0},
        {"100 x 64 clamps its width", 100, 64, GL_CLAMP_TO_EDGE, GL_REPEAT, 1},
        {"64 x 48 clamps its height", 64, 48, GL_REPEAT, GL_CLAMP_TO_EDGE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* texture = new Texture2D();
        ASSERT_TRUE(texture->initWithData(pixels, c.w, c.h, true));
        {
            // The inner block limits the capture to the setTexParameters call.
            wexolo_test::LogCapture log;
            texture->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
            ASSERT_EQ(log.lines(engine::LogLevel::Warning).size(), c.warnings);
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the line begins with the prefix.
            for (const std::string& line : log.lines(engine::LogLevel::Warning))
                EXPECT_EQ(line.rfind("texture: ", 0), 0u) << line;
        }
        // The getter reports the wrap modes in effect after the fallback, not the GL_REPEAT that
        // was asked for.
        EXPECT_EQ(texture->getTexParameters().wrapS, c.expectedS);
        EXPECT_EQ(texture->getTexParameters().wrapT, c.expectedT);
        GLint wrapS = 0;
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        EXPECT_EQ(static_cast<GLenum>(wrapS), c.expectedS);
        // The direct glBindTexture above went round the state cache, which would otherwise go on
        // trusting its old record of the bound texture.
        engine::GLStateCache::invalidate();
        texture->release();
    }
}

TEST_F(Textures, CacheSharesTexturesByResolvedPath) {
    TextureCache* cache = TextureCache::getInstance();
    auto* files = engine::FileUtils::getInstance();
    // FileUtils is a singleton, so the paths are saved here and put back at the end of the test.
    std::vector<std::string> savedPaths = files->getSearchPaths();
    files->setSearchPaths({wexolo_test::fixturePath("render")});

    Texture2D* byName = cache->addImage("rgba8.png");
    ASSERT_NE(byName, nullptr);
    // The bare name found through the search path and the full path lead to the same file, so they
    // must give one entry and one pointer.
    EXPECT_EQ(cache->addImage(fixture("rgba8.png")), byName);
    EXPECT_EQ(cache->getTextureForKey("rgba8.png"), byName);
    EXPECT_EQ(cache->getTextureCount(), 1u);

    // Held elsewhere: survives the sweep of unused textures; the unheld one goes.
    byName->retain();
    Texture2D* unheld = cache->addImage("rgb8.png");
    ASSERT_NE(unheld, nullptr);
    // After the sweep `unheld` may dangle, which is why the checks below look textures up by key
    // and never dereference it.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("rgba8.png"), byName);
    EXPECT_EQ(cache->getTextureForKey("rgb8.png"), nullptr);

    cache->removeTextureForKey("rgba8.png");
    EXPECT_EQ(cache->getTextureForKey("rgba8.png"), nullptr);
    // The cache has given up its reference, leaving the one from retain() above; the release that
    // follows drops it.
    EXPECT_EQ(byName->getReferenceCount(), 1u);
    byName->release();

    // Decoded images under a caller's key.
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(fixture("grey8.png")));
    // The key is not a file path here: the pixels come from the image passed in, and the string
    // serves for lookup alone.
    Texture2D* embedded = cache->addImage(image, "particles.plist#embedded");
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(cache->getTextureForKey("particles.plist#embedded"), embedded);
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);

    struct Case {
        const char* label;
        const char* file;
        const char* errorWords;
    };
    // A missing file is reported by the texture code with the name as it was asked for, a damaged
    // one by the image decoder. Either way there is one error, a null result and no cache entry.
    for (const Case& c : {Case{"missing file", "absent.png", "texture: absent.png: file not found"},
                          Case{"damaged file", "truncated.png", "image: "}}) {
        SCOPED_TRACE(c.label);
        wexolo_test::LogCapture log;
        EXPECT_EQ(cache->addImage(c.file), nullptr);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].rfind(c.errorWords, 0), 0u) << log.errors()[0];
        EXPECT_EQ(cache->getTextureCount(), 0u);
    }
    files->setSearchPaths(savedPaths);
}

}  // namespace

TEST_F(Textures, SeveralImagesAtOnceComeBackInOrderEachAsAddImageGivesIt) {
    TextureCache* cache = TextureCache::getInstance();
    // Cached before the batch, so that slot 2 can show that addImages returns an existing texture
    // instead of making another.
    Texture2D* cached = cache->addImage(fixture("rgb8.png"));
    ASSERT_NE(cached, nullptr);
    wexolo_test::LogCapture log;
    const std::vector<Texture2D*> textures =
        cache->addImages({fixture("rgba8.png"), fixture("truncated.png"), fixture("rgb8.png"),
                          fixture("grey8.png"), "absent.png"});
    // Results match requests by index, and a failed image keeps its slot as null. A caller must
    // check each slot, not just the size.
    ASSERT_EQ(textures.size(), 5u);
    ASSERT_NE(textures[0], nullptr);
    EXPECT_EQ(textures[0], cache->getTextureForKey(fixture("rgba8.png")));
    EXPECT_NE(textures[0]->getName(), 0u);
    EXPECT_EQ(textures[1], nullptr);
    EXPECT_EQ(textures[2], cached);
    ASSERT_NE(textures[3], nullptr);
    EXPECT_EQ(textures[3]->getPixelsWide(), 2);
    EXPECT_EQ(textures[4], nullptr);
    // One line each, in the order asked.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(log.errors()[0].rfind("image: ", 0), 0u) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("truncated.png"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(log.errors()[1], "texture: absent.png: file not found");
}

TEST_F(Textures, APrefetchedImageIsTheTextureAddImageGives) {
    TextureCache* cache = TextureCache::getInstance();
    wexolo_test::LogCapture log;
    cache->prefetchImages({fixture("rgba8.png"), fixture("truncated.png"), "absent.png"});
    EXPECT_EQ(cache->getTextureCount(), 0u) << "nothing is a texture before it is asked for";
    EXPECT_TRUE(log.errors().empty()) << "a prefetch reports nothing";

    Texture2D* prefetched = cache->addImage(fixture("rgba8.png"));
    ASSERT_NE(prefetched, nullptr);
    EXPECT_NE(prefetched->getName(), 0u);
    EXPECT_EQ(cache->addImage(fixture("rgba8.png")), prefetched);
    // The failures that the prefetch kept quiet about come out now, when the images are asked for.
    EXPECT_EQ(cache->addImage(fixture("truncated.png")), nullptr);
    EXPECT_EQ(cache->addImage("absent.png"), nullptr);
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("truncated.png"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(log.errors()[1], "texture: absent.png: file not found");

    // The same texture as one decoded on the spot.
    const int wide = prefetched->getPixelsWide();
    const int high = prefetched->getPixelsHigh();
    const bool premultiplied = prefetched->hasPremultipliedAlpha();
    cache->removeAllTextures();
    Texture2D* direct = cache->addImage(fixture("rgba8.png"));
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->getPixelsWide(), wide);
    EXPECT_EQ(direct->getPixelsHigh(), high);
    EXPECT_EQ(direct->hasPremultipliedAlpha(), premultiplied);
}

TEST_F(Textures, ATextureMadeForFirstUseIsDecodedAndUploadedWhenFirstQueuedWithTheParametersSetBefore) {
    // 2 × 2 texels, rows top-down: red, green over blue, white.
    const engine::Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255};
    std::vector<uint8_t> rgba;
    for (const engine::Color4B& c : {red, green, blue, white})
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    int decodes = 0;
    auto* texture = new Texture2D();
    // Size and premultiplied flag are given up front so that they can be answered without
    // decoding. The callback captures `rgba` and `decodes` by reference and runs later, so both
    // must still exist at the first use.
    ASSERT_TRUE(texture->initWithSourceOnFirstUse(2, 2, true, [&rgba, &decodes](engine::Image& image) {
        ++decodes;
        return image.initWithRawData(rgba.data(), 2, 2, true);
    }));
    EXPECT_TRUE(texture->isUploadPending());
    EXPECT_EQ(decodes, 0) << "nothing is decoded before the first use";
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    texture->setAliasTexParameters();
    EXPECT_TRUE(texture->isUploadPending()) << "setting parameters uploads nothing";

    // Magnified 16 times: nearest sampling shows each texel flat up to its edge.
    engine::V3F_C4B_T2F_Quad quad = render_test::makeQuad(engine::Rect(0, 0, 32, 32), white);
    engine::QuadCommand command;
    command.init(0, texture, engine::GLProgramCache::getInstance()->getGLProgram("PositionTextureColor"),
                 engine::BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, engine::AffineTransform::IDENTITY);
    // Queueing the command is the first use: it runs the callback and uploads, with the alias
    // parameters set earlier. The quad is passed by pointer and has to live until drawFrame.
    renderer.addCommand(&command);
    EXPECT_FALSE(texture->isUploadPending()) << "uploaded as it is queued, before the frame's draws";
    EXPECT_EQ(decodes, 1);
    drawFrame();
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(decodes, 1) << "decoded once";
    // The four samples meet at the centre of the 32 x 32 quad, where smooth filtering would blend
    // the colours. Frame rows count from the bottom, so y = 16 lies in the top texel row (red,
    // green) and y = 15 in the bottom one (blue, white).
    EXPECT_TRUE(render_test::pixelNear(15, 16, red, 0));
    EXPECT_TRUE(render_test::pixelNear(16, 16, green, 0));
    EXPECT_TRUE(render_test::pixelNear(15, 15, blue, 0));
    EXPECT_TRUE(render_test::pixelNear(16, 15, white, 0));
    texture->release();
}

TEST_F(Textures, AnImageFileIsDecodedAndUploadedOnlyWhenFirstAskedFor) {
    TextureCache* cache = TextureCache::getInstance();
    for (const bool prefetch : {true, false}) {
        SCOPED_TRACE(prefetch ? "prefetched" : "not prefetched");
        if (prefetch)
            cache->prefetchImages({fixture("rgba8.png")});
        Texture2D* texture = cache->addImage(fixture("rgba8.png"));
        ASSERT_NE(texture, nullptr);
        // Both pending flags have to be read before getName(), which decodes and uploads. They are
        // set even after a prefetch.
        EXPECT_TRUE(texture->isUploadPending());
        EXPECT_TRUE(texture->isDecodePending());
        EXPECT_NE(texture->getName(), 0u);
        EXPECT_FALSE(texture->isUploadPending());
        // Empties the cache so that the second round makes a new texture instead of getting the
        // uploaded one back.
        cache->removeAllTextures();
    }
}

namespace {

// A 4 × 4 blue texture drawn 8 times magnified, nearest sampled; after each update the 2 × 1 red
// rectangle at texel (1, 2) (rows top-down) must show, and nothing else change.
class TextureUpdates : public Textures {
protected:
    static constexpr int kSide = 4;
    static constexpr int kScale = 8;
    const engine::Color4B blue{0, 0, 255, 255};
    const engine::Color4B red{255, 0, 0, 255};

    // Gives w * h texels of one colour, four bytes each in r, g, b, a order; a 4 x 4 block is 64
    // bytes.
    std::vector<uint8_t> pixels(int w, int h, const engine::Color4B& c) const {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < w * h; ++i)
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        return rgba;
    }
    // The texel (x, y), rows top-down, as the frame shows it: the colour at its centre.
    engine::Color4B drawnTexel(int x, int y) const {
        // Texel rows run top-down but frame rows bottom-up, hence the flip. Texel (2, 0) is read
        // at x = 2 * 8 + 4 = 20 and y = 3 * 8 + 4 = 28.
        return render_test::pixelAt(x * kScale + kScale / 2, (kSide - 1 - y) * kScale + kScale / 2);
    }
    // Draws the texture and checks every texel: red where `redAt` says, blue elsewhere.
    void expectDrawn(Texture2D* texture, const std::function<bool(int x, int y)>& redAt) {
        // Nearest sampling keeps each magnified texel flat, so one pixel at its centre stands for
        // the whole texel.
        texture->setAliasTexParameters();
        engine::V3F_C4B_T2F_Quad quad =
            render_test::makeQuad(engine::Rect(0, 0, kSide * kScale, kSide * kScale), {255, 255, 255, 255});
        engine::QuadCommand command;
        command.init(0, texture, engine::GLProgramCache::getInstance()->getGLProgram("PositionTextureColor"),
                     engine::BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, engine::AffineTransform::IDENTITY);
        renderer.addCommand(&command);
        drawFrame();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const engine::Color4B got = drawnTexel(x, y);
                const engine::Color4B& expected = redAt(x, y) ? red : blue;
                // Alpha is left out of the comparison; just the three colour channels count.
                EXPECT_TRUE(got.r == expected.r && got.g == expected.g && got.b == expected.b)
                    << "texel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g) << ", "
                    << int(got.b) << ")";
            }
        }
    }
    // Matches the update calls in these tests, which pass x = 1, y = 2, width 2, height 1: texels
    // 1 and 2 of row 2.
    static bool inRedRectangle(int x, int y) { return y == 2 && (x == 1 || x == 2); }
};

TEST_F(TextureUpdates, ARectangleOfAnUploadedTextureIsReplacedAndTheRestKept) {
    auto* texture = new Texture2D();
    const std::vector<uint8_t> base = pixels(kSide, kSide, blue);
    ASSERT_TRUE(texture->initWithData(base.data(), kSide, kSide, true));
    const std::vector<uint8_t> patch = pixels(2, 1, red);
    EXPECT_TRUE(texture->updateWithData(patch.data(), 1, 2, 2, 1));
    expectDrawn(texture, inRedRectangle);
    texture->release();
}

TEST_F(TextureUpdates, ATextureMadeForFirstUseIsDecodedAndUpdatedBeforeItIsUploaded) {
    const std::vector<uint8_t> base = pixels(kSide, kSide, blue);
    auto* texture = new Texture2D();
    // `base` is captured by reference and read when the update below triggers the decode, so it
    // must outlive that call.
    ASSERT_TRUE(texture->initWithSourceOnFirstUse(kSide, kSide, true, [&base](engine::Image& image) {
        return image.initWithRawData(base.data(), kSide, kSide, true);
    }));
    const std::vector<uint8_t> patch = pixels(2, 1, red);
    // The patch goes into the decoded pixels kept in memory; the upload waits until expectDrawn
    // queues the quad. The pending checks therefore have to come before it.
    EXPECT_TRUE(texture->updateWithData(patch.data(), 1, 2, 2, 1));
    EXPECT_FALSE(texture->isDecodePending()) << "an update decodes the pixels to change them";
    EXPECT_TRUE(texture->isUploadPending()) << "an update does not upload pixels kept for first use";
    expectDrawn(texture, inRedRectangle);
    texture->release();
}

TEST_F(TextureUpdates, ARectangleOutsideTheTextureChangesNothing) {
    struct Case {
        const char* label;
        int x, y, w, h;
    };
    // On a side of 4, x = 3 with width 2 would end at 5. The other cases likewise overrun one
    // edge, start at -1, or have no width; a rectangle partly outside is refused whole, not
    // clipped.
    const Case cases[] = {
        {"past the right edge", 3, 0, 2, 1},
        {"past the bottom edge", 0, 3, 1, 2},
        {"left of the texture", -1, 0, 2, 1},
        {"above the texture", 0, -1, 1, 2},
        {"empty", 1, 1, 0, 1},
    };
    auto* texture = new Texture2D();
    const std::vector<uint8_t> base = pixels(kSide, kSide, blue);
    ASSERT_TRUE(texture->initWithData(base.data(), kSide, kSide, true));
    // A full 4 x 4 of red holds more than any case asks for, and a texel written by mistake would
    // stand out against the blue.
    const std::vector<uint8_t> patch = pixels(kSide, kSide, red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::LogCapture log;
        EXPECT_FALSE(texture->updateWithData(patch.data(), c.x, c.y, c.w, c.h));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].rfind("texture: ", 0), 0u) << log.errors()[0];
    }
    // Drawn once after all the refused updates, expecting blue everywhere.
    expectDrawn(texture, [](int, int) { return false; });
    texture->release();
}

TEST_F(TextureUpdates, ATextureMadeWithoutRenderingTakesNoUpdateOnceRenderingIsOn) {
    Texture2D::setRenderingEnabled(false);
    auto* texture = new Texture2D();
    const std::vector<uint8_t> base = pixels(kSide, kSide, blue);
    ASSERT_TRUE(texture->initWithData(base.data(), kSide, kSide, true));
    const std::vector<uint8_t> patch = pixels(2, 1, red);
    // While rendering is off an update reports success, though there are no pixels to change.
    EXPECT_TRUE(texture->updateWithData(patch.data(), 1, 2, 2, 1))
        << "without rendering only the size is kept";
    // Turning rendering on does not give an existing texture a GL object: the same update now
    // fails and the name stays 0.
    Texture2D::setRenderingEnabled(true);
    EXPECT_FALSE(texture->updateWithData(patch.data(), 1, 2, 2, 1)) << "it has no GL object to update";
    EXPECT_EQ(texture->getName(), 0u);
    texture->release();
}

}  // namespace
