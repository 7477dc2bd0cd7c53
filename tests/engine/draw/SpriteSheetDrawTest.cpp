// Frames of packed sheets (rotated, trimmed, aliased) drawn pixel for pixel like the plain pictures.

#include <string>

#include "DrawTestSupport.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

using engine::Sprite;
using engine::SpriteFrameCache;

namespace {

struct Picture {
    const char* frame;  // name in the sheet
    const char* file;   // the plain picture
    int width, height;  // untrimmed size, pixels
};

const Picture kPictures[] = {
    {"trimmed.png", "trimmed.png", 24, 16},
    {"tall.png", "tall.png", 10, 20},
    {"both.png", "both.png", 13, 9},
    {"both_alias.png", "both.png", 13, 9},
};

class SheetDraw : public draw_test::DrawTest {
protected:
    // Draws the frame and the plain picture side by side (same flips) and compares every frame pixel of
    // the untrimmed area plus a one-pixel margin. `scale` = content scale factor (frame pixels per point).
    void expectSameAsPlain(const std::string& sheet, const Picture& picture, bool flipX, bool flipY,
                           int scale) {
        SCOPED_TRACE(sheet + " " + picture.frame + (flipX ? " flipX" : "") + (flipY ? " flipY" : ""));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(draw_test::fixture(sheet));
        Sprite* packed = Sprite::createWithSpriteFrameName(picture.frame);
        Sprite* plain = Sprite::create(draw_test::fixture(picture.file));
        ASSERT_NE(packed, nullptr);
        ASSERT_NE(plain, nullptr);
        const engine::Size points(static_cast<float>(picture.width) / scale,
                                  static_cast<float>(picture.height) / scale);
        EXPECT_EQ(packed->getContentSize(), points);
        EXPECT_EQ(plain->getContentSize(), points);
        const int packedX = 20, plainX = 100, y = 20;  // points
        Sprite* sprites[2] = {packed, plain};
        const int xs[2] = {packedX, plainX};
        scene()->removeAllChildren();
        for (int i = 0; i < 2; ++i) {
            // Nearest sampling: any texel taken from outside the frame (magenta in the sheets) shows.
            sprites[i]->getTexture()->setAliasTexParameters();
            sprites[i]->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
            sprites[i]->setPosition(static_cast<float>(xs[i]), static_cast<float>(y));
            sprites[i]->setFlippedX(flipX);
            sprites[i]->setFlippedY(flipY);
            scene()->addChild(sprites[i]);
        }
        drawFrame();
        EXPECT_TRUE(draw_test::regionsMatch(packedX * scale - 1, y * scale - 1, plainX * scale - 1,
                                            y * scale - 1, picture.width + 2, picture.height + 2));
        // The comparison means something only if the picture was drawn at all.
        EXPECT_GT(draw_test::pixelAt(plainX * scale + picture.width / 2, y * scale + picture.height / 2).r,
                  0);
    }
};

TEST_F(SheetDraw, RotatedAndTrimmedFramesMatchThePlainPictures) {
    for (const char* sheet : {"sheet2.plist", "sheet3.plist"}) {
        for (const Picture& picture : kPictures) {
            if (std::string(sheet) == "sheet2.plist" && std::string(picture.frame) == "both_alias.png")
                continue;
            for (int flips = 0; flips < 4; ++flips)
                expectSameAsPlain(sheet, picture, flips & 1, flips & 2, 1);
        }
    }
}

TEST_F(SheetDraw, AtContentScaleTwoAFramePixelIsATexel) {
    open(640, 960, 320, 480, 2.0f);
    for (const char* sheet : {"sheet2.plist", "sheet3.plist"}) {
        for (const Picture& picture : kPictures) {
            if (std::string(sheet) == "sheet2.plist" && std::string(picture.frame) == "both_alias.png")
                continue;
            expectSameAsPlain(sheet, picture, false, false, 2);
            expectSameAsPlain(sheet, picture, true, false, 2);
        }
    }
}

}  // namespace
