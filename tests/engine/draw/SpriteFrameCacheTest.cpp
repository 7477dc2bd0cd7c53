// The sprite-frame cache: sheets in, frames by name, removal, bad input; sprites from frames.

#include <filesystem>
#include <fstream>
#include <string>

#include "DrawTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "support/TempDir.h"

using draw_test::fixture;
using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {

// Checks the sprite-frame cache through small fixture sheets that share frame names, so one sheet
// can replace or outlive another's entries. A test loads a sheet by path, looks frames up by name
// and compares rects, sizes or the frame pointers themselves, where an equal pointer means the
// entry was not rebuilt. The cache is a singleton reached through cache(), so its contents carry
// over within a test unless the test clears them or ends the director. Later tests separate
// prefetching, which registers no frames, from adding, which does, and count logged errors for bad
// input.
SpriteFrameCache* cache() {
    return SpriteFrameCache::getInstance();
}

class SpriteFrameCacheTest : public draw_test::DrawTest {};

TEST_F(SpriteFrameCacheTest, SheetFramesCarryTheirGeometryInPoints) {
    // Expected values are in points, the sheet's pixels divided by the content scale: trimmed.png
    // is 17 pixels wide, so 17 at scale 1 and 8.5 at scale 2. A rotated frame keeps its upright
    // width and height: tall.png is expected as 10 by 20 with the flag set, not 20 by 10.
    struct Case {
        const char* label;
        float contentScale;
        const char* frame;
        Rect rect;  // points
        bool rotated;
        Vec2 offset;
        Size original;
    };
    const Case cases[] = {
        {"trimmed", 1, "trimmed.png", {1, 1, 17, 11}, false, {-0.5f, 0.5f}, {24, 16}},
        {"rotated", 1, "tall.png", {1, 14, 10, 20}, true, {0, 0}, {10, 20}},
        {"rotated and trimmed", 1, "both.png", {24, 1, 9, 7}, true, {-1, -1}, {13, 9}},
        {"trimmed at scale 2", 2, "trimmed.png", {0.5f, 0.5f, 8.5f, 5.5f}, false, {-0.25f, 0.25f}, {12, 8}},
        {"rotated at scale 2", 2, "both.png", {12, 0.5f, 4.5f, 3.5f}, true, {-0.5f, -0.5f}, {6.5f, 4.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The scale has to be set before the sheet is added, because the frames' point geometry is
        // worked out from it.
        director()->setContentScaleFactor(c.contentScale);
        // A sheet already loaded is not read again, so without this the later cases would still
        // find frames made at an earlier case's scale.
        cache()->removeSpriteFrames();
        cache()->addSpriteFramesWithFile(fixture("sheet2.plist"));
        SpriteFrame* frame = cache()->getSpriteFrameByName(c.frame);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), c.rect);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOffset(), c.offset);
        EXPECT_EQ(frame->getOriginalSize(), c.original);
        // Multiplying back by the scale must give the sheet's own pixels again: 8.5 points at
        // scale 2 is 17 pixels.
        EXPECT_EQ(frame->getRectInPixels().size, c.rect.size * c.contentScale);
        ASSERT_NE(frame->getTexture(), nullptr);
        // The texture's pixel width stays 64 at both scales; only sizes in points shrink.
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 64);

        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(sprite, nullptr);
        // The sprite takes the untrimmed size, 24 by 16 for trimmed.png at scale 1, not the 17 by
        // 11 that is left in the sheet.
        EXPECT_EQ(sprite->getContentSize(), c.original);
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
        EXPECT_EQ(sprite->getSpriteFrame(), frame);
        // Choosing a rect by hand detaches the sprite from its frame: it then reports no frame,
        // and its content size becomes that of the rect.
        sprite->setTextureRect(Rect(0, 0, 4, 5));
        EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(4, 5));
    }
}

TEST_F(SpriteFrameCacheTest, ASheetIsReadOnceAndAliasesNameTheSameImage) {
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(fixture("sheet3.plist")));
    cache()->addSpriteFramesWithFile(fixture("sheet3.plist"));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(fixture("sheet3.plist")));
    // Three pictures plus one alias; an alias counts as an entry of its own.
    EXPECT_EQ(cache()->getSpriteFrameCount(), 4u);
    SpriteFrame* first = cache()->getSpriteFrameByName("tall.png");
    cache()->addSpriteFramesWithFile(fixture("sheet3.plist"));
    // The same pointer after the second add shows that the existing frames were kept, so sprites
    // holding them stay in step with the cache.
    EXPECT_EQ(cache()->getSpriteFrameByName("tall.png"), first);

    SpriteFrame* both = cache()->getSpriteFrameByName("both.png");
    SpriteFrame* alias = cache()->getSpriteFrameByName("both_alias.png");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->getRect(), both->getRect());
    EXPECT_EQ(alias->getTexture(), both->getTexture());
    EXPECT_TRUE(alias->isRotated());
}

TEST_F(SpriteFrameCacheTest, AMissingFrameIsNullWithOneErrorNamingIt) {
    cache()->addSpriteFramesWithFile(fixture("sheet2.plist"));
    // Capturing starts after the sheet is loaded, so the count below covers the lookup alone.
    wexolo_test::LogCapture log;
    EXPECT_EQ(cache()->getSpriteFrameByName("nope.png"), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("nope.png"), std::string::npos);

    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("gone.png"), nullptr);
    EXPECT_TRUE(log.contains("gone.png"));

    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("tall.png");
    // An unknown name leaves the sprite as it was, with the frame and the 10 by 20 size of
    // tall.png.
    sprite->setSpriteFrame("missing.png");
    EXPECT_EQ(sprite->getSpriteFrame(), cache()->getSpriteFrameByName("tall.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 20));
}

TEST_F(SpriteFrameCacheTest, RemovingASheetKeepsFramesOthersReplacedOrAdded) {
    cache()->addSpriteFramesWithFile(fixture("sheet2.plist"));
    // Shares the sheet's texture but is a separate frame object, so the pointer comparisons below
    // can tell it from the sheet's own tall.png.
    SpriteFrame* own = SpriteFrame::createWithTexture(cache()->getSpriteFrameByName("tall.png")->getTexture(),
                                                      Rect(0, 0, 4, 4));
    cache()->addSpriteFrame(own, "own.png");
    cache()->addSpriteFrame(own, "tall.png");  // replaces the sheet's frame of that name
    // Removal by file drops only the entries that still belong to that sheet. The name tall.png is
    // in the sheet too, but now leads to another frame and so must survive.
    cache()->removeSpriteFramesFromFile(fixture("sheet2.plist"));
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(fixture("sheet2.plist")));
    EXPECT_FALSE(cache()->hasSpriteFrame("trimmed.png"));
    EXPECT_FALSE(cache()->hasSpriteFrame("both.png"));
    EXPECT_EQ(cache()->getSpriteFrameByName("tall.png"), own);
    EXPECT_EQ(cache()->getSpriteFrameByName("own.png"), own);

    // A later sheet with the same names takes them over; removing the earlier one leaves them.
    cache()->addSpriteFramesWithFile(fixture("sheet2.plist"));
    cache()->addSpriteFramesWithFile(fixture("sheet3.plist"));
    cache()->removeSpriteFramesFromFile(fixture("sheet2.plist"));
    ASSERT_TRUE(cache()->hasSpriteFrame("trimmed.png"));
    // The origin tells which sheet the frame came from: (40, 30) is the later sheet's place for
    // trimmed.png, while the first sheet has it at (1, 1).
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png")->getRect().origin, Vec2(40, 30));
}

TEST_F(SpriteFrameCacheTest, RemovingUnusedFramesKeepsThoseInUse) {
    cache()->addSpriteFramesWithFile(fixture("sheet2.plist"));
    // This sprite, kept alive by the scene, is what holds both.png in use; the sheet's other
    // frames have no user besides the cache.
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("both.png");
    scene()->addChild(sprite);
    drawFrame();  // the autorelease pool lets go of everything nobody kept
    cache()->removeUnusedSpriteFrames();
    EXPECT_TRUE(cache()->hasSpriteFrame("both.png"));
    EXPECT_FALSE(cache()->hasSpriteFrame("tall.png"));
    EXPECT_FALSE(cache()->hasSpriteFrame("trimmed.png"));
    // Partly gone: asking again reads the sheet again.
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(fixture("sheet2.plist")));
    cache()->addSpriteFramesWithFile(fixture("sheet2.plist"));
    EXPECT_TRUE(cache()->hasSpriteFrame("tall.png"));
}

TEST_F(SpriteFrameCacheTest, BadSheetsLogOneErrorAndAddNothing) {
    wexolo_test::TempDir dir;
    auto write = [&dir](const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name)) << text;
        return dir.file(name);
    };
    // A well-formed sheet with one frame, a.png, whose texture file does not exist, so that the
    // texture is the only thing that can fail.
    const std::string frames =
        "<plist version=\"1.0\"><dict><key>frames</key><dict><key>a.png</key><dict>"
        "<key>frame</key><string>{{0,0},{4,4}}</string></dict></dict>"
        "<key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>absent.png</string></dict></dict></plist>";
    std::string garbled = frames;
    // The 10 is the length of "absent.png"; the replacement may be longer, as the string grows.
    garbled.replace(garbled.find("absent.png"), 10, "garbled.png");
    // This picture exists but cannot be decoded, which sets the unreadable case apart from the
    // missing one.
    write("garbled.png", "not a picture");
    struct Case {
        const char* label;
        std::string path;
        const char* expected;  // in the error line
    };
    const Case cases[] = {
        {"missing sheet", dir.file("nothing.plist"), "nothing.plist"},
        {"malformed sheet", write("broken.plist", "<plist><dict><key>frames</key>"), "broken.plist"},
        {"missing texture", write("lonely.plist", frames), "absent.png"},
        {"unreadable texture", write("garbled.plist", garbled), "garbled.png"},
    };
    // The second pass goes over the same paths again, which works because a failed sheet is never
    // marked as loaded.
    for (bool prefetched : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (prefetched ? ", prefetched" : ""));
            // Opened before the prefetch, so prefetch and add together may log one error, not one
            // each.
            wexolo_test::LogCapture log;
            if (prefetched)
                cache()->prefetchSpriteFramesWithFiles({c.path});
            cache()->addSpriteFramesWithFile(c.path);
            ASSERT_EQ(log.errors().size(), 1u);
            EXPECT_NE(log.errors()[0].find(c.expected), std::string::npos) << log.errors()[0];
            EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
            EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(c.path));
        }
    }
}

TEST_F(SpriteFrameCacheTest, APrefetchedSheetAddsTheFramesOfItsDecodedTexture) {
    cache()->prefetchSpriteFramesWithFiles({fixture("sheet3.plist")});
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(fixture("sheet3.plist")));
    // Prefetching alone leaves the cache as it was: no frames, and the sheet not reported as
    // loaded until it is added.
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);

    cache()->addSpriteFramesWithFiles({fixture("sheet3.plist")});

    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(fixture("sheet3.plist")));
    EXPECT_EQ(cache()->getSpriteFrameCount(), 4u);
    SpriteFrame* tall = cache()->getSpriteFrameByName("tall.png");
    ASSERT_NE(tall, nullptr);
    ASSERT_NE(tall->getTexture(), nullptr);
    // A non-zero name means that a GL texture exists behind the frame.
    EXPECT_NE(tall->getTexture()->getName(), 0u);
}

TEST_F(SpriteFrameCacheTest, PrefetchingALoadedSheetDecodesItsTextureAheadOfItsFirstDraw) {
    // The sheet's picture is replaced after the prefetch: the texels drawn tell which decode they came from.
    for (const bool prefetched : {true, false}) {
        // Each pass starts from a fresh director and view, so nothing decoded or cached in the
        // first pass can answer for the second.
        director()->end();
        open(320, 480, 320, 480, 1.0f);
        SCOPED_TRACE(prefetched ? "prefetched" : "not prefetched");
        wexolo_test::TempDir dir;
        std::filesystem::copy_file(fixture("sheet3.plist"), dir.file("sheet3.plist"));
        std::filesystem::copy_file(fixture("sheet3.png"), dir.file("sheet3.png"));
        engine::Image original;
        // Decoded before the file is overwritten, to keep the reference texels for the prefetched
        // pass.
        ASSERT_TRUE(original.initWithImageFile(dir.file("sheet3.png")));
        cache()->addSpriteFramesWithFile(dir.file("sheet3.plist"));
        SpriteFrame* frame = cache()->getSpriteFrameByName("tall.png");
        ASSERT_NE(frame, nullptr);
        engine::Texture2D* texture = frame->getTexture();
        // A frame that does not draw it: what its load decoded ahead is dropped.
        drawFrame();
        EXPECT_TRUE(texture->isDecodePending());

        if (prefetched)
            cache()->prefetchSpriteFramesWithFiles({dir.file("sheet3.plist")});
        // As many bytes as the original picture, all 255, so the two possible decodes have equal
        // length and differ only in content.
        const std::vector<uint8_t> white(original.getDataLen(), 255);
        // The overwrite must come after the prefetch and before the texels are read; in any other
        // order both passes would see the same picture.
        ASSERT_TRUE(engine::Image::savePng(dir.file("sheet3.png"), white.data(), original.getWidth(),
                                           original.getHeight(), true));
        const std::vector<uint8_t> texels = wexolo_test::textureTexels(*texture);
        const std::vector<uint8_t> before(original.getData(), original.getData() + original.getDataLen());
        // With the prefetch the texels come from the file as it was before the overwrite; without
        // it the decode is left until now and finds white.
        EXPECT_TRUE(texels == (prefetched ? before : white));
    }
}

TEST_F(SpriteFrameCacheTest, WithoutRenderingSpritesStillTakeTheirSizeFromTheFrame) {
    // The view opened by the fixture has to go first, since this test puts one without a renderer
    // in its place.
    director()->end();
    engine::NoRenderView* view = engine::NoRenderView::create("logic", 320, 480);
    director()->setOpenGLView(view);
    EXPECT_EQ(director()->getRenderer(), nullptr);
    cache()->addSpriteFramesWithFile(fixture("sheet3.plist"));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("both.png");
    ASSERT_NE(sprite, nullptr);
    // The size comes from the sheet's data, the untrimmed 13 by 9 and not the trimmed 9 by 7, so
    // layout logic gets the same numbers as with rendering.
    EXPECT_EQ(sprite->getContentSize(), Size(13, 9));
    // Name 0 is GL's "no texture": the texture object exists, but nothing was uploaded.
    EXPECT_EQ(sprite->getTexture()->getName(), 0u);
    engine::Sprite* plain = engine::Sprite::create(fixture("tall.png"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(10, 20));
    engine::Scene* logic = engine::Scene::create();
    logic->addChild(sprite);
    director()->runWithScene(logic);
    // A whole frame must run through with a sprite in the scene and no renderer.
    director()->mainLoop();
}

}  // namespace
