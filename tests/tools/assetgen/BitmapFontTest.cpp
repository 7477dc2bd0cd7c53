/*
 * Renders a font in a plain and a decorated style and checks the resulting metrics and page boxes.
 * Each glyph is first checked by itself against the page and the line, then against the others for
 * overlap. The glyph list has to be complete and ordered by code, as letters are looked up by
 * index.
 */
#include <gtest/gtest.h>

#include <set>

#include "BitmapFont.h"
#include "Fonts.h"

using assetgen::BitmapFont;
using assetgen::BitmapFontStyle;
using assetgen::BitmapGlyph;

TEST(BitmapFont, EveryPrintableCharacterHasAGlyphInsideThePageAndTheLine) {
    const assetgen::Fonts fonts(WEXOLO_TEST_FONT, WEXOLO_TEST_FONT);
    BitmapFontStyle plain;
    plain.size = 30;
    // Outline 3 plus embolden 1 spread the glyph by 4 pixels and the shadow reaches 2 further
    // down, which tests the room reserved around the ink.
    BitmapFontStyle outlined;
    outlined.size = 40;
    outlined.outline = assetgen::Rgba::hex(0x000000);
    outlined.outlineWidth = 3;
    outlined.embolden = 1;
    outlined.shadow = assetgen::Rgba::hex(0x000000, 0.5);
    outlined.shadowDy = 2;
    const struct {
        const char* label;
        BitmapFontStyle style;
    } cases[] = {{"plain", plain}, {"outlined with shadow", outlined}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const BitmapFont font(fonts.game(), c.style);
        // 126 - 32 + 1 is 95. A mismatch ends the test here, because the lookups below index by
        // code: 'H' is 72, so it sits at 40.
        ASSERT_EQ(font.glyphs().size(), size_t(126 - 32 + 1));
        EXPECT_GT(font.base(), 0);
        EXPECT_LT(font.base(), font.lineHeight());
        std::set<int> ids;
        for (const BitmapGlyph& g : font.glyphs()) {
            SCOPED_TRACE(g.id);
            EXPECT_TRUE(ids.insert(g.id).second);
            EXPECT_GT(g.xadvance, 0);
            // A space has no ink and gets no place in the page, so only its advance matters.
            if (g.id == ' ') {
                EXPECT_EQ(g.width, 0);
                continue;
            }
            ASSERT_GT(g.width, 0);
            ASSERT_GT(g.height, 0);
            EXPECT_GE(g.x, 0);
            EXPECT_GE(g.y, 0);
            EXPECT_LE(g.x + g.width, font.page().width());
            EXPECT_LE(g.y + g.height, font.page().height());
            // The glyph box, outline and shadow included, stays within the line.
            EXPECT_GE(g.yoffset, 0);
            EXPECT_LE(g.yoffset + g.height, font.lineHeight());
        }
        // Capitals share one top: the line's base sits below it by the cap height.
        const auto& h = font.glyphs()['H' - 32];
        const auto& e = font.glyphs()['E' - 32];
        EXPECT_EQ(h.yoffset, e.yoffset);
        EXPECT_LT(h.yoffset, font.base());
        // Glyph boxes never share a page pixel.
        for (const BitmapGlyph& a : font.glyphs()) {
            for (const BitmapGlyph& b : font.glyphs()) {
                // Takes each pair once and skips glyphs without a box.
                if (a.id >= b.id || a.width == 0 || b.width == 0) {
                    continue;
                }
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << char(a.id) << " and " << char(b.id);
            }
        }
    }
}
