// Label layout without drawing: content sizes from the blocks fixture font, whose glyph boxes and
// advances are known exactly (see tests/fixtures/text/make_fixtures.py). At 20 px one em is 20 px:
// A advances 20, I 10, space 10, g 14, '.' 8, the pair A-I is kerned by -2; a line is 20 high.

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "TextFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/formats/BMFontLayout.h"
#include "engine/formats/BMFontReader.h"
#include "engine/render/internal/FontAtlas.h"
#include "engine/render/internal/FontAtlasCache.h"
#include "engine/scene/Label.h"
#include "support/LogCapture.h"

using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::TTFConfig;
using text_test::fixture;

namespace {

class LabelLayout : public text_test::NoRenderLabelTest {
protected:
    // EXPECT_NE records a failure but does not stop the test, so null can be returned; callers
    // that go on using the label assert on it themselves.
    Label* blocks(const std::string& text, float size = 20, const Size& dimensions = Size::ZERO) {
        Label* label = Label::createWithTTF(text, fixture("blocks.ttf"), size, dimensions);
        EXPECT_NE(label, nullptr);
        return label;
    }
};

TEST_F(LabelLayout, ContentSizeIsTheLaidOutTextBox) {
    struct Case {
        const char* label;
        std::string text;
        // A zero on an axis leaves that axis to the text, so Size::ZERO means no box at all.
        Size dimensions;
        Size expected;
        int lines;
    };
    // Widths are sums of advances: "AI" is 20 + 10 - 2 = 28. "A A" is 20 + 10 + 20 = 50, which
    // just fits a box of 50 and leaves one "A" for a second line; at 49 every "A" gets its own
    // line, 3 * 20 = 60 high. "AAAA" holds two glyphs per line, 40 wide, yet the content width
    // stays the box's 50. Both the missing glyph and the replacement character advance 10, hence
    // 20 + 10 = 30.
    const Case cases[] = {
        {"one glyph", "A", Size::ZERO, Size(20, 20), 1},
        {"kerned pair", "AI", Size::ZERO, Size(28, 20), 1},
        {"trailing space does not widen", "A ", Size::ZERO, Size(20, 20), 1},
        {"two lines, widest wins", "AI\nA", Size::ZERO, Size(28, 40), 2},
        {"trailing newline starts an empty line", "A\n", Size::ZERO, Size(20, 40), 2},
        {"empty text", "", Size::ZERO, Size(0, 0), 0},
        {"utf-8 character the font lacks takes the missing glyph's advance", "A\xC3\xA9", Size::ZERO,
         Size(30, 20), 1},
        {"a malformed byte is one replacement character", "A\xFF", Size::ZERO, Size(30, 20), 1},
        {"dimensions are the box", "A", Size(100, 50), Size(100, 50), 1},
        {"zero dimension height takes the text height", "A", Size(100, 0), Size(100, 20), 1},
        {"wraps at the last space that fits", "A A A", Size(50, 0), Size(50, 40), 2},
        {"one unit narrower wraps twice", "A A A", Size(49, 0), Size(49, 60), 3},
        {"a word without spaces breaks inside", "AAAA", Size(50, 0), Size(50, 40), 2},
        {"a glyph wider than the box still gets a line", "AA", Size(10, 0), Size(10, 40), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Label* label = blocks(c.text, 20, c.dimensions);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.expected);
        EXPECT_EQ(label->getStringNumLines(), c.lines);
    }
}

TEST_F(LabelLayout, DescenderInkBelowTheLineWidensTheBox) {
    // g reaches 4 px below the baseline, exactly the descender: the line box already holds it.
    EXPECT_EQ(blocks("g")->getContentSize(), Size(14, 20));
    // A 2 px outline around A (ink 2..18 x 4..20) reaches 22 px up: the box grows to hold it.
    TTFConfig config(fixture("blocks.ttf"), 20);
    // The stroke spreads A's ink to 0..20 x 2..22. The width still fits the 20 advance, while the
    // height grows from 20 to 22.
    config.outlineSize = 2;
    Label* outlined = Label::createWithTTF(config, "A");
    ASSERT_NE(outlined, nullptr);
    EXPECT_EQ(outlined->getContentSize(), Size(20, 22));
    // With an outline a glyph takes two quads, one for the stroke and one for the fill.
    EXPECT_EQ(outlined->getQuadCount(), 2u);
    // Spaces and control characters have nothing to stroke or fill.
    wexolo_test::LogCapture errors;
    outlined->setString("A \tI\r");
    EXPECT_EQ(outlined->getQuadCount(), 4u);
    EXPECT_EQ(outlined->getContentSize().width, 40);
    EXPECT_TRUE(errors.errors().empty());
}

TEST_F(LabelLayout, ChangesReLayTheText) {
    Label* label = blocks("AI");
    ASSERT_NE(label, nullptr);
    struct Step {
        const char* label;
        std::function<void()> change;
        Size expected;
    };
    // The steps build on each other, so their order matters: from the second on the text stays
    // "A\nAI". Size 10 halves 28 x 40 to 14 x 20, and size 40 doubles it to 56 x 80. A maximum
    // width of 40 then splits "AI", giving three lines of 40, 120 high.
    const Step steps[] = {
        {"string", [&] { label->setString("A"); }, Size(20, 20)},
        {"string with a newline", [&] { label->setString("A\nAI"); }, Size(28, 40)},
        {"system font size", [&] { label->setSystemFontSize(10); }, Size(14, 20)},
        {"TTF config size",
         [&] {
             // A copy is edited and handed back, so the label sees the new size through
             // setTTFConfig and not before.
             TTFConfig config = label->getTTFConfig();
             config.fontSize = 40;
             EXPECT_TRUE(label->setTTFConfig(config));
         },
         Size(56, 80)},
        {"dimensions", [&] { label->setDimensions(30, 100); }, Size(30, 100)},
        {"dimensions removed", [&] { label->setDimensions(0, 0); }, Size(56, 80)},
        {"max line width wraps", [&] { label->setMaxLineWidth(40); }, Size(40, 120)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change();
        EXPECT_EQ(label->getContentSize(), step.expected);
    }
}

TEST_F(LabelLayout, GlyphsAreRasterisedAtTheContentScaleFactor) {
    // Set before the label is made, so its glyphs are rasterised at the doubled size from the
    // start.
    director()->setContentScaleFactor(2);
    Label* label = blocks("AI", 20);
    ASSERT_NE(label, nullptr);
    // Points do not change with the scale...
    EXPECT_EQ(label->getContentSize(), Size(28, 20));
    EXPECT_FLOAT_EQ(label->getLineHeight(), 20);
    // ...the atlas holds 40 px glyphs: A is 800 units high, 32 px.
    engine::FontAtlas* atlas = engine::FontAtlasCache::getFontAtlasTTF(fixture("blocks.ttf"), 40, 0);
    // The atlas is looked up by pixel size, 20 points * 2 = 40, not by the label's own font size.
    ASSERT_NE(atlas, nullptr);
    const engine::FontAtlas::Letter* a = atlas->getLetter(U'A');
    ASSERT_NE(a, nullptr);
    // A's ink is 16 x 16 at 20 px, so it is 32 x 32 here. Atlas measures are in pixels, which is
    // why the advance below is 40 and not 20.
    EXPECT_EQ(a->fill.source.size, Size(32, 32));
    EXPECT_FLOAT_EQ(a->advance, 40);
}

TEST_F(LabelLayout, LabelsOfOneFontAndSizeShareAnAtlasThatDiesWithThem) {
    const size_t before = engine::FontAtlasCache::getAtlasCount();
    Label* first = blocks("A", 20);
    Label* second = blocks("I", 20);
    Label* bigger = blocks("A", 30);
    ASSERT_TRUE(first && second && bigger);
    // "A" and "I" at size 20 use one atlas and size 30 needs another, so three labels add two.
    EXPECT_EQ(engine::FontAtlasCache::getAtlasCount(), before + 2);
    // The pool holds the last references to the labels, so clearing it destroys them, and the
    // atlases go with them. The three pointers must not be used after this.
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(engine::FontAtlasCache::getAtlasCount(), before);
}

TEST_F(LabelLayout, ChangingTheFontSizeKeepsTheRestOfTheConfig) {
    // Every field is given a value the test can recognise later, so one dropped during the size
    // change would show.
    TTFConfig config(fixture("blocks.ttf"), 20, engine::GlyphCollection::CUSTOM, "AI.", true, 1);
    Label* label = Label::createWithTTF(config, "A");
    ASSERT_NE(label, nullptr);
    TTFConfig changed = label->getTTFConfig();
    // The cast cuts 25.7 to 25, so the label is given a whole size.
    changed.fontSize = static_cast<float>(static_cast<int>(25.7f));
    ASSERT_TRUE(label->setTTFConfig(changed));
    const TTFConfig& now = label->getTTFConfig();
    EXPECT_EQ(now.fontFilePath, config.fontFilePath);
    EXPECT_FLOAT_EQ(now.fontSize, 25);
    EXPECT_EQ(now.glyphs, engine::GlyphCollection::CUSTOM);
    EXPECT_EQ(now.customGlyphs, "AI.");
    EXPECT_TRUE(now.distanceFieldEnabled);
    EXPECT_EQ(now.outlineSize, 1);
}

TEST_F(LabelLayout, BitmapFontContentSizeFollowsTheLayout) {
    // The same font file is read separately, so the expected sizes come from running the layout
    // directly and the label is checked for agreement with it.
    const std::unique_ptr<engine::BMFontData> font = engine::BMFontReader::read(fixture("blocks.fnt"));
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* label;
        std::string text;
        // 0 sets no limit; with 20 the text "AB AB" has to wrap.
        int maxLineWidth;
    };
    const Case cases[] = {
        {"one line", "AB", 0},
        {"two lines", "AB\nA", 0},
        {"wrapped", "AB AB", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Label* label =
            Label::createWithBMFont(fixture("blocks.fnt"), c.text, TextHAlignment::LEFT, c.maxLineWidth);
        ASSERT_NE(label, nullptr);
        const engine::BMFontTextLayout layout = engine::BMFontLayout::layout(
            *font, c.text, engine::BMFontLayout::Alignment::Left, float(c.maxLineWidth));
        EXPECT_EQ(label->getContentSize(), layout.size);
        EXPECT_EQ(label->getStringNumLines(), layout.lineCount);
        EXPECT_EQ(label->getLabelType(), Label::LabelType::BMFONT);
        EXPECT_FLOAT_EQ(label->getLineHeight(), 16);
    }
}

TEST_F(LabelLayout, UnusableFontsGiveNullAndOneErrorLine) {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a label tries to read it. The page image it names is not written.
    std::ofstream(dir + "no_page.fnt") << "common lineHeight=16 base=13 scaleW=64 scaleH=32 pages=1\n"
                                       << "page id=0 file=\"gone.png\"\n";
    struct Case {
        const char* label;
        // Creation is put off until the loop calls it, so that the error it logs falls inside the
        // capture.
        std::function<Label*()> make;
    };
    const Case cases[] = {
        {"missing TrueType file", [] { return Label::createWithTTF("A", fixture("missing.ttf"), 20); }},
        {"text file named .ttf", [] { return Label::createWithTTF("A", fixture("not_a_font.ttf"), 20); }},
        {"zero font size", [] { return Label::createWithTTF("A", fixture("blocks.ttf"), 0); }},
        {"missing bitmap font", [] { return Label::createWithBMFont(fixture("missing.fnt"), "A"); }},
        {"TrueType file as a bitmap font",
         [] { return Label::createWithBMFont(fixture("blocks.ttf"), "A"); }},
        {"bitmap font whose page is missing",
         [dir] { return Label::createWithBMFont(dir + "no_page.fnt", "A"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A capture per case keeps the lines of one failure out of the next count.
        wexolo_test::LogCapture errors;
        EXPECT_EQ(c.make(), nullptr);
        // Exactly one line: a silent failure is as wrong as the same error reported at several
        // levels.
        EXPECT_EQ(errors.errors().size(), 1u);
    }
}

TEST_F(LabelLayout, AFailedFontSwitchLeavesTheLabelAsItWas) {
    Label* label = blocks("AI");
    ASSERT_NE(label, nullptr);
    wexolo_test::LogCapture errors;
    EXPECT_FALSE(label->setTTFConfig(TTFConfig(fixture("missing.ttf"), 40)));
    EXPECT_FALSE(label->setBMFontFilePath(fixture("missing.fnt")));
    // One error for each of the two refused switches.
    EXPECT_EQ(errors.errors().size(), 2u);
    // Type, font size and content size are checked together, because a switch that failed halfway
    // could have altered one of them: the size must still be 20, not the 40 asked for.
    EXPECT_EQ(label->getLabelType(), Label::LabelType::TTF);
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 20);
    EXPECT_EQ(label->getContentSize(), Size(28, 20));
}

}  // namespace
