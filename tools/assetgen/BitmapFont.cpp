/*
 * Draws each printable ASCII character into its own small picture, packs the pictures into one
 * page and describes the result as BMFont text. The constructor does all the drawing: it measures
 * a glyph, derives its box and metrics and paints it, but its place in the page is known only
 * after packing. Glyphs, pictures and cells are parallel lists, so each character adds one entry
 * to all three.
 */
#include "BitmapFont.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "Draw.h"
#include "PngFile.h"
#include "SheetPacker.h"
#include "SpriteSheet.h"

namespace assetgen {

namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;

// The caller owns the returned font and must destroy it. With an identity matrix one user unit is
// one pixel, so extents come back in pixels.
cairo_scaled_font_t* makeScaledFont(cairo_font_face_t* face, double size) {
    cairo_matrix_t fontMatrix, identity;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Whole-pixel advances keep the glyph boxes and the written metrics exact.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(font);
        throw std::runtime_error("bmfont: cannot scale the font");
    }
    return font;
}

}  // namespace

BitmapFont::BitmapFont(cairo_font_face_t* face, const BitmapFontStyle& style) : _style(style) {
    cairo_scaled_font_t* font = makeScaledFont(face, style.size);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(font, &fe);
    const double spread = style.outlineWidth + style.embolden;
    // Room on each side of the ink: the spread rounded up, plus one pixel. Outline 3 and embolden
    // 1 give a spread of 4 and a pad of 5.
    const int pad = int(std::ceil(spread)) + 1;
    _base = int(std::ceil(fe.ascent)) + pad;
    // With ascent 30, descent 8, pad 5 and shadowDy 2, the base is 35 and the line height 35 + 8 +
    // 5 + 2 = 50.
    _lineHeight = _base + int(std::ceil(fe.descent)) + pad + style.shadowDy;

    std::vector<Canvas> pictures;
    std::vector<PackSize> cells;
    for (int id = kFirstChar; id <= kLastChar; ++id) {
        const char utf8[2] = {char(id), 0};
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8, 1, &glyphs, &count, nullptr, nullptr,
                                             nullptr) != CAIRO_STATUS_SUCCESS ||
            count != 1) {
            cairo_glyph_free(glyphs);
            cairo_scaled_font_destroy(font);
            throw std::runtime_error("bmfont: the font has no glyph for code " + std::to_string(id));
        }
        cairo_text_extents_t e;
        cairo_scaled_font_glyph_extents(font, glyphs, 1, &e);
        BitmapGlyph g;
        g.id = id;
        // Adds the spread once, not once per side: an advance of 18 with a spread of 4 becomes 22.
        g.xadvance = int(std::lround(e.x_advance + spread));
        // A glyph without ink, such as the space, keeps only its advance. The 1 x 1 picture and
        // the empty cell hold its index in the other lists.
        if (e.width <= 0 || e.height <= 0) {
            cairo_glyph_free(glyphs);
            _glyphs.push_back(g);
            pictures.emplace_back(1, 1);
            cells.push_back({0, 0});
            continue;
        }
        // Distances from the pen, with y growing downwards: an x bearing of 2 with pad 5 gives
        // left -3, and a y bearing of -22 gives top -27, which puts yoffset at 8 when the base is
        // 35.
        const int left = int(std::floor(e.x_bearing)) - pad;
        const int top = int(std::floor(e.y_bearing)) - pad;
        const int right = int(std::ceil(e.x_bearing + e.width)) + pad;
        const int bottom = int(std::ceil(e.y_bearing + e.height)) + pad + style.shadowDy;
        g.width = right - left;
        g.height = bottom - top;
        g.xoffset = left;
        g.yoffset = _base + top;

        Canvas picture(g.width, g.height);
        cairo_t* cr = picture.cr();
        cairo_set_scaled_font(cr, font);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        glyphs[0].x = -left;
        glyphs[0].y = -top;
        // The shadow goes first so that the glyph covers it. Its stroke consumes the path, which
        // is why the path is built again below.
        if (style.shadow.a > 0 && style.shadowDy > 0) {
            cairo_save(cr);
            cairo_translate(cr, 0, style.shadowDy);
            cairo_glyph_path(cr, glyphs, 1);
            draw::setColor(cr, style.shadow);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, spread * 2);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        cairo_glyph_path(cr, glyphs, 1);
        if (style.outlineWidth > 0) {
            draw::setColor(cr, style.outline);
            // A stroke is centred on the path, so twice the spread reaches the full spread
            // outwards. The fill colour then covers the inner part: with outline 3 and embolden 1,
            // strokes of 8 and 2 leave 3 pixels of outline showing.
            cairo_set_line_width(cr, spread * 2);
            cairo_stroke_preserve(cr);
        }
        draw::setColor(cr, style.fill);
        if (style.embolden > 0) {
            cairo_set_line_width(cr, style.embolden * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        picture.flush();
        cairo_glyph_free(glyphs);

        _glyphs.push_back(g);
        // A glyph 28 wide takes a cell of 30 and is drawn one pixel in, which leaves at least two
        // clear pixels between neighbours.
        cells.push_back({g.width + kSpacing, g.height + kSpacing});
        pictures.push_back(std::move(picture));
    }
    cairo_scaled_font_destroy(font);

    const auto packing = SheetPacker::pack(cells, kMaxPage);
    if (!packing) {
        throw std::runtime_error("bmfont: glyphs do not fit one page");
    }
    _page = Canvas(packing->width, packing->height);
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        BitmapGlyph& g = _glyphs[i];
        if (g.width == 0) {
            continue;
        }
        // Each cell keeps its spacing on the right and bottom; one more pixel of the page stays clear.
        g.x = packing->positions[i].x + kSpacing / 2;
        g.y = packing->positions[i].y + kSpacing / 2;
        cairo_set_source_surface(_page.cr(), pictures[i].surface(), g.x, g.y);
        cairo_paint(_page.cr());
    }
    _page.flush();
}

std::string BitmapFont::fntText(const std::string& pageName) const {
    std::ostringstream out;
    const int outline = int(std::lround(_style.outlineWidth));
    out << "info face=\"" << _style.faceName << "\" size=" << std::lround(_style.size)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << kSpacing << "," << kSpacing << " outline=" << outline << "\n";
    // Channel codes: 0 glyph, 2 glyph and outline, 4 one.
    const int alpha = _style.outlineInAlpha ? 2 : 0;
    // The flag changes only these codes, not how the page is drawn.
    const int colour = _style.outlineInAlpha ? 0 : 4;
    out << "common lineHeight=" << _lineHeight << " base=" << _base << " scaleW=" << _page.width()
        << " scaleH=" << _page.height() << " pages=1 packed=0 alphaChnl=" << alpha << " redChnl=" << colour
        << " greenChnl=" << colour << " blueChnl=" << colour << "\n";
    out << "page id=0 file=\"" << pageName << "\"\n";
    out << "chars count=" << _glyphs.size() << "\n";
    for (const BitmapGlyph& g : _glyphs) {
        out << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width
            << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    return out.str();
}

void BitmapFont::write(const std::string& resourcesDir, const std::string& fntPath) const {
    // For fonts/big.fnt the page is fonts/big.png, but the page line holds just big.png, without
    // the folder.
    const std::filesystem::path pagePath = std::filesystem::path(fntPath).replace_extension(".png");
    writePng(_page, resourcesDir + "/" + pagePath.generic_string());
    writeTextFile(resourcesDir + "/" + fntPath, fntText(pagePath.filename().string()));
}

}  // namespace assetgen
