#pragma once
// Places the characters of a UTF-8 string with a BMFont: pure geometry for the label renderer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/formats/BMFontReader.h"

namespace engine {

struct BMFontGlyphQuad {
    uint32_t codePoint = 0;
    int page = 0;      // page id
    int line = 0;      // 0 = first line
    Rect source;       // page pixels: origin = the glyph's top-left, y down
    Rect destination;  // font pixels in the layout box: origin = the glyph's lower-left, y up
};

struct BMFontTextLayout {
    std::vector<BMFontGlyphQuad> glyphs;  // text order; characters without pixels (spaces) or glyph left out
    // The box: lower-left at (0, 0), y up, the first line's top at y = size.height. Width: the widest
    // line (cursor advance or glyph edge), or the max line width when one is set; height: lines x lineHeight.
    Size size;
    int lineCount = 0;  // 0 for empty text; a trailing newline starts one more (empty) line
};

class BMFontLayout {
public:
    enum class Alignment { Left, Center, Right };

    // Each glyph's top-left sits at (cursor + kerning + xoffset, line top - yoffset); the cursor then
    // moves by xadvance, and a newline moves the line top down by lineHeight. With maxLineWidth > 0,
    // lines wrap at the last space that keeps them within it (inside a word when it has none).
    // Alignment places each line within the box width. Characters the font lacks are skipped.
    static BMFontTextLayout layout(const BMFontData& font, const std::string& utf8,
                                   Alignment alignment = Alignment::Left, float maxLineWidth = 0);
};

}  // namespace engine
