// BitmapFont: renders printable ASCII from a TrueType face into one page and writes a BMFont text file.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Canvas.h"
#include "Color.h"

namespace assetgen {

struct BitmapFontStyle {
    std::string faceName;  // written to the info line
    double size = 32;      // font size, pixels
    Rgba fill = Rgba::hex(0xFFFFFF);
    Rgba outline{0, 0, 0, 0};
    double outlineWidth = 0;  // pixels beyond the (emboldened) glyph edge
    double embolden = 0;      // pixels the glyph grows by; outline and embolden both widen advances
    Rgba shadow{0, 0, 0, 0};
    int shadowDy = 0;             // pixels below the glyph
    bool outlineInAlpha = false;  // describes the channels on the common line
};

struct BitmapGlyph {
    int id = 0;  // code point
    int x = 0;   // top-left in the page
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;  // from the pen position to the glyph's left edge
    int yoffset = 0;  // from the line top to the glyph's top edge
    int xadvance = 0;
};

class BitmapFont {
public:
    static constexpr int kSpacing = 2;  // transparent pixels between glyphs in the page
    static constexpr int kMaxPage = 1024;

    BitmapFont(cairo_font_face_t* face, const BitmapFontStyle& style);

    // Writes fntPath (under resourcesDir) and its page, named like the .fnt with .png.
    void write(const std::string& resourcesDir, const std::string& fntPath) const;

    const Canvas& page() const { return _page; }
    int lineHeight() const { return _lineHeight; }
    int base() const { return _base; }
    const std::vector<BitmapGlyph>& glyphs() const { return _glyphs; }

private:
    std::string fntText(const std::string& pageName) const;

    BitmapFontStyle _style;
    int _lineHeight = 0;
    int _base = 0;
    std::vector<BitmapGlyph> _glyphs;
    Canvas _page{1, 1};
};

}  // namespace assetgen
