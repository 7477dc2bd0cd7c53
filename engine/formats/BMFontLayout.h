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

private:
    friend class BMFontLayout;
    // Working storage, kept so that laying out again into the same result allocates nothing new.
    std::vector<uint32_t> _codePoints;
    std::vector<float> _lineWidths;  // font pixels, before alignment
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
    // The same into `result`, replacing what it held and reusing its storage: a text that needs no more
    // room than one laid out into it before allocates nothing (per-frame re-layout).
    static void layout(const BMFontData& font, const std::string& utf8, Alignment alignment,
                       float maxLineWidth, BMFontTextLayout& result);
};

}  // namespace engine
