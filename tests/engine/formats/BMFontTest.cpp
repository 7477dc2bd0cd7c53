/*
 * Checks the text BMFont reader and the text layout that works on its result. The fixture parses
 * one two-page font before each of its tests: the first compares the fields, glyph lookups and
 * kerning that were read, the others place text with the font and compare quads. The layout
 * numbers follow from those glyph metrics, so editing the font file moves both. The reader tests
 * at the end mostly feed text from memory and look at the null result, the logged error and the
 * clamped base.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FormatsTestSupport.h"
#include "engine/formats/BMFontLayout.h"
#include "engine/formats/BMFontReader.h"
#include "support/TempDir.h"

using engine::BMFontData;
using engine::BMFontLayout;
using engine::BMFontReader;
using engine::BMFontTextLayout;
using engine::Rect;
using engine::Size;

namespace {

const std::string kFontFile = wexolo_test::fixturePath("formats/fonts/two_pages.fnt");

class BMFontFixture : public testing::Test {
protected:
    void SetUp() override {
        font = BMFontReader::read(kFontFile);
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // font without checking it again.
        ASSERT_NE(font, nullptr);
    }
    std::unique_ptr<BMFontData> font;
};

TEST_F(BMFontFixture, ReadsInfoCommonPagesCharsAndKernings) {
    EXPECT_EQ(font->face, "Wexolo Sans Bold");
    EXPECT_EQ(font->size, -32);
    EXPECT_TRUE(font->bold);
    EXPECT_FALSE(font->italic);
    EXPECT_TRUE(font->unicode);
    EXPECT_EQ(font->charset, "");
    EXPECT_EQ(std::vector<int>(font->padding, font->padding + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>(font->spacing, font->spacing + 2), (std::vector<int>{1, 1}));
    EXPECT_EQ(font->lineHeight, 40);
    EXPECT_EQ(font->base, 30);
    EXPECT_EQ(font->scaleW, 256);
    EXPECT_EQ(font->scaleH, 128);
    EXPECT_EQ(font->alphaChnl, 1);

    ASSERT_EQ(font->pages.size(), 2u);
    const std::string folder = wexolo_test::fixturePath("formats/fonts/");
    EXPECT_EQ(font->pages[0].id, 0);
    EXPECT_EQ(font->pages[0].file, "pages/two pages_0.png");
    // path joins the font file's own folder with file, whose subfolder and space survive the
    // reading.
    EXPECT_EQ(font->pages[0].path, folder + "pages/two pages_0.png");
    EXPECT_EQ(font->pages[1].path, folder + "two_pages_1.png");

    // "chars count" is advisory: the file lists six.
    EXPECT_EQ(font->chars.size(), 6u);
    struct CharCase {
        uint32_t id;
        int x, y, width, height, xoffset, yoffset, xadvance, page, chnl;
    };
    // Five of the six characters: A, space, b, the double quote and é. The sixth, V, shows up in
    // the layout tests, with a texture rectangle of 22 x 24 at 20, 0.
    const CharCase chars[] = {
        {65, 0, 0, 20, 24, 1, 6, 22, 0, 15},   {32, 0, 0, 0, 0, 0, 0, 10, 0, 15},
        {98, 0, 0, 16, 26, 2, 4, 18, 1, 15},  // chnl=0 from old tools means all channels
        {34, 44, 0, 8, 8, 1, 5, 10, 0, 15},   // letter=""" on its line
        {233, 16, 0, 16, 30, 1, 0, 18, 1, 15},
    };
    for (const CharCase& c : chars) {
        SCOPED_TRACE(c.id);
        const engine::BMFontChar* g = font->findChar(c.id);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->x, c.x);
        EXPECT_EQ(g->y, c.y);
        EXPECT_EQ(g->width, c.width);
        EXPECT_EQ(g->height, c.height);
        EXPECT_EQ(g->xoffset, c.xoffset);
        EXPECT_EQ(g->yoffset, c.yoffset);
        EXPECT_EQ(g->xadvance, c.xadvance);
        EXPECT_EQ(g->page, c.page);
        EXPECT_EQ(g->chnl, c.chnl);
    }
    EXPECT_EQ(font->findChar('Z'), nullptr);
    // Kerning depends on the order of the pair: A before V gives -3, V before A gives -2. A pair
    // without an entry gives 0.
    EXPECT_EQ(font->getKerning('A', 'V'), -3);
    EXPECT_EQ(font->getKerning('V', 'A'), -2);
    EXPECT_EQ(font->getKerning('A', 'A'), 0);
}

// One expected quad. line counts from 0 at the top, source is the glyph's rectangle in the texture
// of its page, and destination is its place in a text box whose y axis points up.
struct GlyphCase {
    uint32_t codePoint;
    int page;
    int line;
    Rect source;
    Rect destination;
};

void expectLayout(const BMFontTextLayout& layout, Size size, int lines,
                  const std::vector<GlyphCase>& glyphs) {
    EXPECT_EQ(layout.size, size);
    EXPECT_EQ(layout.lineCount, lines);
    // Returns from this helper before the loop can index past a shorter list; the calling test
    // still goes on.
    ASSERT_EQ(layout.glyphs.size(), glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.glyphs[i].codePoint, glyphs[i].codePoint);
        EXPECT_EQ(layout.glyphs[i].page, glyphs[i].page);
        EXPECT_EQ(layout.glyphs[i].line, glyphs[i].line);
        EXPECT_EQ(layout.glyphs[i].source, glyphs[i].source);
        EXPECT_EQ(layout.glyphs[i].destination, glyphs[i].destination);
    }
}

// The \r\n counts as one break and yields no glyph. With yoffset 6 for A and 4 for b, the bottoms
// are 80 - 6 - 24 = 50 and 40 - 4 - 26 = 10.
TEST_F(BMFontFixture, LaysOutTwoLinesWithKerningFromTheLineTop) {
    // Line 1 "AV": A at 0 + xoffset 1; kerning A-V -3 puts V at 22 - 3 = 19; width 41.
    // Line 2 "bA": b at 2 (page 1); A at 18 + 1 = 19; width max(40, 39) = 40. Box 41 x 80.
    // y up: line tops at 80 and 40; a glyph's bottom = line top - yoffset - height.
    const Rect aSource(0, 0, 20, 24);
    const Rect vSource(20, 0, 22, 24);
    const Rect bSource(0, 0, 16, 26);
    struct AlignCase {
        const char* label;
        BMFontLayout::Alignment alignment;
        // The box is as wide as its widest line, 41, so the first line stays put under the three
        // alignments. The second line is 40 wide and leaves 1 unit free: it moves by nothing, by
        // half or by the whole of it. The half is not rounded to a full pixel.
        float secondLineShift;
    };
    const AlignCase cases[] = {
        {"left", BMFontLayout::Alignment::Left, 0},
        {"centre", BMFontLayout::Alignment::Center, 0.5f},
        {"right", BMFontLayout::Alignment::Right, 1},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.label);
        const float s = c.secondLineShift;
        expectLayout(BMFontLayout::layout(*font, "AV\r\nbA", c.alignment), Size(41, 80), 2,
                     {{'A', 0, 0, aSource, Rect(1, 50, 20, 24)},
                      {'V', 0, 0, vSource, Rect(19, 50, 22, 24)},
                      {'b', 1, 1, bSource, Rect(2 + s, 10, 16, 26)},
                      {'A', 0, 1, aSource, Rect(19 + s, 10, 20, 24)}});
    }
}

// In "A Zé" the A advances 22 and the space 10, so é starts at 32 + 1 = 33 and the line ends at 32
// + 18 = 50. In the malformed text the '(' is missing from the font too, so A still starts at x =
// 1.
TEST_F(BMFontFixture, LayoutEdgeCases) {
    const Rect aSource(0, 0, 20, 24);
    // A space has no quad but moves the cursor; unknown characters are skipped.
    expectLayout(
        BMFontLayout::layout(*font, "A Zé"), Size(50, 40), 1,
        {{'A', 0, 0, aSource, Rect(1, 10, 20, 24)}, {233, 1, 0, Rect(16, 0, 16, 30), Rect(33, 10, 16, 30)}});
    // A trailing newline starts an empty line that still takes its height.
    expectLayout(BMFontLayout::layout(*font, "A\n"), Size(22, 80), 2,
                 {{'A', 0, 0, aSource, Rect(1, 50, 20, 24)}});
    // Empty text has no line and no height, whereas a text that ends in a newline counts the empty
    // line after it.
    expectLayout(BMFontLayout::layout(*font, ""), Size(0, 0), 0, {});
    // A malformed UTF-8 byte becomes U+FFFD, which the font lacks.
    expectLayout(BMFontLayout::layout(*font, "\xC3(A"), Size(22, 40), 1,
                 {{'A', 0, 0, aSource, Rect(1, 10, 20, 24)}});
}

TEST_F(BMFontFixture, WrapsAtSpacesOrInsideLongWords) {
    struct WrapCase {
        const char* label;
        const char* text;
        float maxWidth;
        // One entry per quad, so the space has none.
        std::vector<int> linesOfGlyphs;
        float boxHeight;
    };
    // A advances 22, so in "AAAA" two take 44 of the 50 and a third would reach 66, which starts a
    // new line. In a width of 10 even the first A is too wide, but it is placed anyway and the
    // second one moves down.
    const WrapCase cases[] = {
        // "AV" is 41 wide; the space may hang past 45, the next A may not.
        {"at the space", "AV AV", 45, {0, 0, 1, 1}, 80},
        {"no wrap when it fits", "AV AV", 92, {0, 0, 0, 0}, 40},
        {"inside a word longer than the line", "AAAA", 50, {0, 0, 1, 1}, 80},
        {"a glyph wider than the line stays alone", "AA", 10, {0, 1}, 80},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.label);
        BMFontTextLayout layout =
            BMFontLayout::layout(*font, c.text, BMFontLayout::Alignment::Left, c.maxWidth);
        std::vector<int> lines;
        for (const auto& glyph : layout.glyphs)
            lines.push_back(glyph.line);
        EXPECT_EQ(lines, c.linesOfGlyphs);
        // Given a maximum width, the box takes that width and not that of the text: 45 here,
        // although "AV" covers 41.
        EXPECT_EQ(layout.size, Size(c.maxWidth, c.boxHeight));
    }
    // The second line starts again at x = xoffset, with no kerning carried over the break.
    BMFontTextLayout wrapped = BMFontLayout::layout(*font, "AV AV", BMFontLayout::Alignment::Left, 45);
    ASSERT_EQ(wrapped.glyphs.size(), 4u);
    EXPECT_EQ(wrapped.glyphs[2].destination, Rect(1, 10, 20, 24));
    EXPECT_EQ(wrapped.glyphs[3].destination, Rect(19, 10, 22, 24));
}

TEST_F(BMFontFixture, LayingOutAgainIntoOneResultReplacesWhatItHeld) {
    // Longer, shorter, empty and wrapped texts in turn: nothing of an earlier layout (glyphs, line
    // widths that align the lines, line count) may carry over.
    struct Case {
        const char* label;
        const char* text;
        BMFontLayout::Alignment alignment;
        float maxWidth;
    };
    const Case cases[] = {
        {"two lines, centred", "AV\nbA", BMFontLayout::Alignment::Center, 0},
        {"one short line, right", "b", BMFontLayout::Alignment::Right, 0},
        {"empty in a box", "", BMFontLayout::Alignment::Left, 30},
        {"wrapped, centred", "AV AV", BMFontLayout::Alignment::Center, 45},
        {"trailing newline", "A\n", BMFontLayout::Alignment::Right, 0},
    };
    // Must live outside the loop: declared inside, it would start out new for each row and have
    // nothing to carry over.
    BMFontTextLayout reused;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BMFontLayout::layout(*font, c.text, c.alignment, c.maxWidth, reused);
        // The reference is a result that held nothing before. This compares the two overloads with
        // each other; the tests above settle whether the numbers are right.
        const BMFontTextLayout fresh = BMFontLayout::layout(*font, c.text, c.alignment, c.maxWidth);
        std::vector<GlyphCase> expected;
        for (const auto& glyph : fresh.glyphs)
            expected.push_back({glyph.codePoint, glyph.page, glyph.line, glyph.source, glyph.destination});
        expectLayout(reused, fresh.size, fresh.lineCount, expected);
    }
}

TEST(BMFontReader, MalformedFontsGiveNullAndOneError) {
    const std::string common = "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1\n";
    const std::string page = "page id=0 file=\"a.png\"\n";
    struct Case {
        const char* label;
        // A std::string because the binary row contains zero bytes: it passes its length, 7, where
        // a plain literal would end at the first zero.
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "\n\r\n", "the file is empty"},
        {"XML variant", "<?xml version=\"1.0\"?>\n<font><common lineHeight=\"40\"/></font>\n", "XML BMFont"},
        {"binary variant", std::string("BMF\x03\x01\x00\x00", 7), "binary BMFont"},
        {"not a font", "hello world\nthis is text\n", "not a text BMFont file"},
        {"no common line", "info face=\"x\"\n" + page, "has no common line"},
        {"no page", "info face=\"x\"\n" + common + "char id=65 x=0 y=0 width=1 height=1 page=0\n",
         "has no page"},
        {"char on a missing page", common + page + "char id=66 x=0 y=0 width=1 height=1 page=1\n",
         "char 66 uses missing page 1"},
        {"zero line height", "common lineHeight=0 base=0\n" + page, "lineHeight must be positive"},
        {"bad number", common + page + "char id=65 x=abc\n", "line 3: bad char x=abc"},
        {"page without file", common + "page id=0\n", "page needs an id and a file"},
        {"page listed twice", common + page + page, "page 0 listed twice"},
        {"bad padding list", "info padding=1,2,3\n" + common + page, "bad info padding=1,2,3"},
    };
    wexolo_test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        EXPECT_EQ(BMFontReader::readFromMemory(c.text, "fonts/bad.fnt"), nullptr);
        ASSERT_EQ(log.errors().size(), 1u);
        // rfind from position 0 can match only at the start, so this checks the prefix, which
        // carries the name handed to the reader.
        EXPECT_EQ(log.errors()[0].rfind("fnt: fonts/bad.fnt: ", 0), 0u) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.reason), std::string::npos) << log.errors()[0];
    }
    log.clear();
    EXPECT_EQ(BMFontReader::read("missing.fnt"), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "fnt: missing.fnt: cannot read the file");
}

// A base outside the range 0 to lineHeight is moved to the nearer end, not refused. The text also
// shows that a font loads without an info line or chars.
TEST(BMFontReader, ClampsABaseOutsideTheLine) {
    struct Case {
        const char* label;
        const char* base;
        int expected;
    };
    const Case cases[] = {{"negative", "-5", 0}, {"below the line", "90", 40}, {"inside", "31", 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string text =
            std::string("common lineHeight=40 base=") + c.base + "\npage id=0 file=\"a.png\"\n";
        std::unique_ptr<BMFontData> font = BMFontReader::readFromMemory(text, "base.fnt");
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->base, c.expected);
    }
}

}  // namespace
