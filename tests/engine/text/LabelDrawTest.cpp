// Labels drawn offscreen and read back: where their ink lands, in what colour, in how many draws.
// With the blocks fixture font at 20 px, "AI" inks x 2..26 and y 4..20 of its 28 x 20 box (A's box is
// 2..18, I's 20..26, both from the baseline at y 4 up to 16 and 14 px above it).

#include <memory>
#include <string>

#include "TextFixture.h"
#include "engine/formats/BMFontLayout.h"
#include "engine/formats/BMFontReader.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"

using engine::Color3B;
using engine::Color4B;
using engine::Label;
using engine::Rect;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;
using text_test::fixture;
using wexolo_test::Frame;

namespace {

// Adds nothing to its base but the suite's name. The tests put a label into _scene, draw with
// drawFrame() and measure the pixels read back.
class LabelDraw : public text_test::OffscreenLabelTest {};

::testing::AssertionResult colourNear(const Color4B& got, const Color3B& expected, int tolerance) {
    // Channels are subtracted as int, so 126 against 128 gives -2 and not a wrapped value. Alpha
    // is not compared.
    if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
        std::abs(got.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // The int() casts make the stream print channels as numbers, where a byte type would come out
    // as a character.
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), expected ("
           << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ") ± " << tolerance;
}

std::string resourceFont(const char* name) {
    return std::string(WEXOLO_RESOURCES_DIR) + "/fonts/" + name;
}

TEST_F(LabelDraw, InkLiesInsideTheBoundingBox) {
    struct Case {
        const char* label;
        std::string font;
        std::string text;
        float size;
        int outline;
    };
    const Case cases[] = {
        {"blocks, descender and kerning", fixture("blocks.ttf"), "AIg.A", 20, 0},
        {"blocks, two lines", fixture("blocks.ttf"), "gA\nIg", 20, 0},
        {"blocks with an outline", fixture("blocks.ttf"), "AgI", 20, 3},
        {"game font, descenders", resourceFont("Quibra_Basic.ttf"), "Wexolo gjpqy", 20, 0},
        {"game font, accents and brackets", resourceFont("Quibra_Basic.ttf"), "\xC3\x85\xC3\x89[jQ]", 28, 0},
        {"game font, outlined, two lines", resourceFont("Quibra_Basic.ttf"), "fj\nWg", 24, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::TTFConfig config(c.font, c.size);
        config.outlineSize = c.outline;
        Label* label = Label::createWithTTF(config, c.text);
        ASSERT_NE(label, nullptr);
        label->enableOutline(Color4B(255, 0, 0, 255));
        // A fractional position puts the box off the pixel grid, which is why its edges are
        // rounded outwards below: a left edge at 70.3 is floored to 70, and with the slack ink may
        // start at 69.
        label->setPosition(80.3f, 47.6f);
        _scene->addChild(label);
        const Frame frame = drawFrame();
        const Rect ink = frame.inkBounds();
        const Rect box = label->getBoundingBox();
        ASSERT_GT(ink.size.width, 0) << "no ink";
        // Edge pixels touched by anti-aliasing may lie partly outside: one pixel of slack.
        EXPECT_GE(ink.getMinX(), std::floor(box.getMinX()) - 1);
        EXPECT_GE(ink.getMinY(), std::floor(box.getMinY()) - 1);
        EXPECT_LE(ink.getMaxX(), std::ceil(box.getMaxX()) + 1);
        EXPECT_LE(ink.getMaxY(), std::ceil(box.getMaxY()) + 1);
        // And the box is not much larger than the ink.
        EXPECT_LE(box.size.width - ink.size.width, c.size * 0.5f);
        // Ink is measured over the whole frame, so a label left in the scene would count in the
        // next case too.
        label->removeFromParent();
    }
}

TEST_F(LabelDraw, AlignmentMovesTheInkInsideTheBox) {
    struct Case {
        const char* label;
        TextHAlignment h;
        TextVAlignment v;
        Vec2 inkOrigin;  // relative to the 100 x 60 box
    };
    // The text box is 28 x 20 with its ink 2 px in and 4 px up. Right is 100 - 28 + 2 = 74 and
    // centre (100 - 28) / 2 + 2 = 38; top is 60 - 20 + 4 = 44, vertical centre 20 + 4 = 24 and
    // bottom 4.
    const Case cases[] = {
        {"left top", TextHAlignment::LEFT, TextVAlignment::TOP, Vec2(2, 44)},
        {"centre top", TextHAlignment::CENTER, TextVAlignment::TOP, Vec2(38, 44)},
        {"right top", TextHAlignment::RIGHT, TextVAlignment::TOP, Vec2(74, 44)},
        {"left centre", TextHAlignment::LEFT, TextVAlignment::CENTER, Vec2(2, 24)},
        {"right bottom", TextHAlignment::RIGHT, TextVAlignment::BOTTOM, Vec2(74, 4)},
    };
    const Vec2 origin(30, 18);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Label* label = Label::createWithTTF("AI", fixture("blocks.ttf"), 20, Size(100, 60), c.h, c.v);
        ASSERT_NE(label, nullptr);
        // With the anchor at zero, the position is the lower left corner of the box, the point the
        // ink offsets are counted from.
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(origin);
        _scene->addChild(label);
        // Alignment moves the ink but must not change its size: 24 x 16 is x 2..26 and y 4..20 in
        // every case.
        EXPECT_EQ(drawFrame().inkBounds(), Rect(origin + c.inkOrigin, Size(24, 16)));
        label->removeFromParent();
    }
}

TEST_F(LabelDraw, ReAligningAnExistingLabelMovesItsInk) {
    Label* label = Label::createWithTTF("AI", fixture("blocks.ttf"), 20, Size(100, 20));
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(30, 18);
    _scene->addChild(label);
    EXPECT_FLOAT_EQ(drawFrame().inkBounds().getMinX(), 32);
    label->setAlignment(TextHAlignment::RIGHT);
    // 30 + 100 - 28 + 2 = 104: the same label has to lay its text out again after it has already
    // been drawn.
    EXPECT_FLOAT_EQ(drawFrame().inkBounds().getMinX(), 104);
    // The right alignment set before must survive the new width: 30 + 60 - 28 + 2 = 64.
    label->setDimensions(60, 20);
    EXPECT_FLOAT_EQ(drawFrame().inkBounds().getMinX(), 64);
}

TEST_F(LabelDraw, GlyphsMetAfterTheirPageIsDrawnAreInkedLikeTheFirst) {
    Label* label = Label::createWithTTF("A", fixture("blocks.ttf"), 20);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    const Vec2 origin(30, 18);
    label->setPosition(origin);
    _scene->addChild(label);
    // This draw has to come before setString(), since it is what puts the page into use with only
    // A on it.
    EXPECT_EQ(drawFrame().inkBounds(), Rect(origin + Vec2(2, 4), Size(16, 16)));
    // I joins the page A is on, which the driver already holds.
    label->setString("AI");
    const Frame frame = drawFrame();
    EXPECT_EQ(label->getBatchCount(), 1u);
    EXPECT_EQ(frame.inkBounds(), Rect(origin + Vec2(2, 4), Size(24, 16)));
    // The blocks font's I is solid: all of its box (x 20..26, y 4..18) within a pixel of its edges.
    int blank = 0;
    // Covers 4 x 12 = 48 pixels, x 21..24 and y 5..16, leaving out the outermost rows and columns,
    // where anti-aliasing may thin the ink.
    for (int y = 5; y < 17; ++y) {
        for (int x = 21; x < 25; ++x)
            blank += frame.inked(int(origin.x) + x, int(origin.y) + y) ? 0 : 1;
    }
    EXPECT_EQ(blank, 0) << "pixels of I without ink";
    EXPECT_TRUE(frame.inked(int(origin.x) + 10, int(origin.y) + 10)) << "the middle of A";
    EXPECT_FALSE(frame.inked(int(origin.x) + 19, int(origin.y) + 10)) << "between A and I";
}

TEST_F(LabelDraw, TextColourNodeColourAndOpacityTintTheInk) {
    struct Case {
        const char* label;
        Color4B textColor;
        Color3B nodeColor;
        uint8_t opacity;
        Color3B expected;
    };
    // Text and node colours multiply channel by channel: 255 x 128 / 255 = 128 for red, 128 x 255
    // / 255 = 128 for green, and blue stays 0. The two half transparent rows rely on a black
    // background, over which white at alpha 128 reads back as 128.
    const Case cases[] = {
        {"white", Color4B::WHITE, Color3B::WHITE, 255, Color3B(255, 255, 255)},
        {"red text", Color4B(255, 0, 0, 255), Color3B::WHITE, 255, Color3B(255, 0, 0)},
        {"green node", Color4B::WHITE, Color3B(0, 255, 0), 255, Color3B(0, 255, 0)},
        {"text and node multiply", Color4B(255, 128, 0, 255), Color3B(128, 255, 255), 255,
         Color3B(128, 128, 0)},
        {"half transparent text", Color4B(255, 255, 255, 128), Color3B::WHITE, 255, Color3B(128, 128, 128)},
        {"half opaque node", Color4B(0, 0, 255, 255), Color3B::WHITE, 128, Color3B(0, 0, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Label* label = Label::createWithTTF("A", fixture("blocks.ttf"), 20);
        ASSERT_NE(label, nullptr);
        label->setTextColor(c.textColor);
        label->setColor(c.nodeColor);
        label->setOpacity(c.opacity);
        label->setPosition(80, 48);
        _scene->addChild(label);
        // The middle of A's box: the label's box is 70..90 x 38..58, A's ink 72..88 x 42..58.
        EXPECT_TRUE(colourNear(drawFrame().at(80, 50), c.expected, 2));
        label->removeFromParent();
    }
}

TEST_F(LabelDraw, OutlineIsDrawnAroundAndUnderTheGlyph) {
    Label* label = Label::createWithTTF("A", fixture("blocks.ttf"), 20);
    ASSERT_NE(label, nullptr);
    label->enableOutline(Color4B(255, 0, 0, 255), 2);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(40, 30);
    _scene->addChild(label);
    // With the outline the box is 20 x 22; A's ink is x 2..18, y 4..20, its stroke 2 px around it.
    const Frame frame = drawFrame();
    // White in the middle of A shows that the glyph is drawn over its red stroke and that the
    // outline colour does not tint it.
    EXPECT_TRUE(colourNear(frame.at(40 + 10, 30 + 12), Color3B(255, 255, 255), 2));
    // These three points lie in the stroke: x 1 in its left side (0..2), x 18 in its right side
    // (18..20) and y 20 in its top (20..22).
    EXPECT_TRUE(colourNear(frame.at(40 + 1, 30 + 12), Color3B(255, 0, 0), 2));
    EXPECT_TRUE(colourNear(frame.at(40 + 18, 30 + 12), Color3B(255, 0, 0), 2));
    EXPECT_TRUE(colourNear(frame.at(40 + 10, 30 + 20), Color3B(255, 0, 0), 2));
    // The stroke ends at y 22, so a point at y 23 must be blank.
    EXPECT_FALSE(frame.inked(40 + 10, 30 + 23));
}

TEST_F(LabelDraw, AllGlyphsOfAnAtlasPageAreOneDrawCall) {
    Label* label = Label::createWithTTF("AIg.A AIg.\nIgA", fixture("blocks.ttf"), 12);
    ASSERT_NE(label, nullptr);
    label->setPosition(80, 48);
    _scene->addChild(label);
    // The picture itself is not needed here; the draw is what produces the counts read below.
    drawFrame();
    EXPECT_EQ(label->getBatchCount(), 1u);
    // The label's own count and the renderer's total are both 1, so nothing else in the scene adds
    // a draw.
    EXPECT_EQ(director()->getRenderer()->getDrawnBatches(), 1u);
}

TEST_F(LabelDraw, BitmapFontGlyphsLandWhereTheLayoutPutsThem) {
    const std::unique_ptr<engine::BMFontData> font = engine::BMFontReader::read(fixture("blocks.fnt"));
    ASSERT_NE(font, nullptr);
    const std::string text = "AB\nBA";
    // The layout is worked out here from the same font file and text as the label's, and serves as
    // the expected result.
    const engine::BMFontTextLayout layout = engine::BMFontLayout::layout(*font, text);
    // The line break makes no glyph, so five characters give four. The check also guards the use
    // of glyphs[0] below.
    ASSERT_EQ(layout.glyphs.size(), 4u);

    Label* label = Label::createWithBMFont(fixture("blocks.fnt"), text);
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B(255, 0, 0));
    label->setAnchorPoint(Vec2::ZERO);
    const Vec2 origin(20, 30);
    label->setPosition(origin);
    _scene->addChild(label);
    const Frame frame = drawFrame();

    // The union starts from the first glyph and not from an empty rect, which could stretch it to
    // the corner of the frame.
    Rect all = Rect(origin + layout.glyphs[0].destination.origin, layout.glyphs[0].destination.size);
    for (const engine::BMFontGlyphQuad& glyph : layout.glyphs) {
        SCOPED_TRACE(std::string(1, static_cast<char>(glyph.codePoint)) + " on line " +
                     std::to_string(glyph.line));
        // Destinations are relative to the label's lower left corner. The far edges of a rect lie
        // one past its last pixel, hence the - 1 below: a glyph from x 20 with a width of 10 ends
        // at 30, and its last pixel is 29.
        const Rect r(origin + glyph.destination.origin, glyph.destination.size);
        all = all.unionWithRect(r);
        // Corner pixels inside are red ink.
        for (const Vec2& p : {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX() - 1, r.getMaxY() - 1)})
            EXPECT_TRUE(colourNear(frame.at(int(p.x), int(p.y)), Color3B(255, 0, 0), 2))
                << p.x << ", " << p.y;
    }
    // Equality works both ways: no ink outside the area the glyphs span, and ink right up to each
    // of its edges.
    EXPECT_EQ(frame.inkBounds(), all);
}

}  // namespace
