/*
 * Builds paths, gradients, text and blurred shadows on a cairo context. The shape helpers only add
 * a path and leave filling to the caller, while the text functions select a font, measure the ink,
 * and hand each line to paintLine(), which layers shadow, outline and fill. fitSize() uses the
 * same font setup and line splitting as centredText(), so a size it finds can be put into the
 * style before drawing. softShadow() draws on a canvas of its own, so that the blur doesn't touch
 * what is already painted.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace assetgen::draw {

void setColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The cap keeps opposite corners from overlapping: a 100x20 box with radius 30 gets 10 and
    // becomes a pill.
    const double r = std::min({radius, w / 2, h / 2});
    // A new sub-path prevents a line from the current point to the first arc. The straight edges
    // come from cairo joining each arc to the end of the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void addStop(cairo_pattern_t* pattern, double offset, const Rgba& c) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

void verticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so only the local one is dropped here.
    cairo_pattern_destroy(p);
}

namespace {

// Empty text gives no lines, a blank line in the middle is kept, and a newline at the very end
// adds none.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void selectFont(cairo_t* cr, const TextStyle& style, double size) {
    cairo_set_font_face(cr, style.face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Without hinting, glyph shapes and advances scale evenly with the size instead of snapping to
    // whole pixels.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double capHeight(cairo_t* cr) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, "H", &e);
    // y_bearing runs from the baseline up to the top of the ink and is negative there, hence the
    // sign.
    return -e.y_bearing;
}

double lineGap(double size) {
    return size * 1.2;
}

// Outline and shadow first, then the fill, for the path of one line with its baseline at (x, y).
void paintLine(cairo_t* cr, const std::string& line, double x, double y, const TextStyle& style) {
    auto path = [&](double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + dy);
        cairo_text_path(cr, line.c_str());
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A stroke lies half inside the glyph edge, so widths are doubled to reach this far outside.
    // Outline 3.5 and embolden 1.5 give a spread of 5 and a line width of 10.
    const double spread = style.outlineWidth + style.embolden;
    if (style.shadow.a > 0 && style.shadowDy != 0) {
        path(style.shadowDy);
        setColor(cr, style.shadow);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, spread * 2);
        // The fill above kept the path; either branch clears it.
        spread > 0 ? cairo_stroke(cr) : cairo_new_path(cr);
    }
    path(0);
    if (style.outlineWidth > 0 && style.outline.a > 0) {
        setColor(cr, style.outline);
        cairo_set_line_width(cr, spread * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.fill);
    // This stroke covers the inner part of the outline, leaving just outlineWidth of it visible
    // around the heavier glyph.
    if (style.embolden > 0) {
        cairo_set_line_width(cr, style.embolden * 2);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
}

}  // namespace

double fitSize(cairo_t* cr, const std::string& text, const TextStyle& style, double maxWidth,
               double maxHeight) {
    const std::vector<std::string> lines = splitLines(text);
    double size = style.size;
    if (lines.empty()) {
        return size;
    }
    // Sizes are tried downwards in half pixels. When none above 4 fits, the size at which the loop
    // stops is returned without a test. The context keeps the last font tried, as nothing is saved
    // here.
    for (; size > 4; size -= 0.5) {
        selectFont(cr, style, size);
        double widest = 0;
        for (const std::string& line : lines) {
            cairo_text_extents_t e;
            cairo_text_extents(cr, line.c_str(), &e);
            widest = std::max(widest, e.width + 2 * (style.outlineWidth + style.embolden));
        }
        const double tall = capHeight(cr) * 1.3 + lineGap(size) * double(lines.size() - 1) +
                            2 * (style.outlineWidth + style.embolden) + std::abs(style.shadowDy);
        if (widest <= maxWidth && tall <= maxHeight) {
            break;
        }
    }
    return size;
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style, style.size);
    const std::vector<std::string> lines = splitLines(text);
    if (lines.empty()) {
        cairo_restore(cr);
        return;
    }
    const double cap = capHeight(cr);
    const double block = cap + lineGap(style.size) * double(lines.size() - 1);
    // Half the shadow offset is taken off so that text and shadow are centred together. With no
    // shadow, cy = 50, cap height 14, size 20 and two lines, the block is 38 high and the
    // baselines fall at 45 and 69: capitals start at 31, and 31 to 69 is centred on 50.
    double baseline = cy - block / 2 + cap - style.shadowDy / 2;
    for (const std::string& line : lines) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, line.c_str(), &e);
        // Ink starts x_bearing to the right of the pen position, so subtracting it centres the
        // visible glyphs and not their advance.
        paintLine(cr, line, cx - e.x_bearing - e.width / 2, baseline, style);
        baseline += lineGap(style.size);
    }
    cairo_restore(cr);
}

void leftText(cairo_t* cr, const std::string& text, double x, double cy, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style, style.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The text is passed on unsplit, and unlike centredText() the baseline isn't raised for a
    // shadow.
    paintLine(cr, text, x - e.x_bearing, cy + capHeight(cr) / 2, style);
    cairo_restore(cr);
}

void softShadow(Canvas& canvas, const std::function<void(cairo_t*)>& shape, double dx, double dy, int blur,
                const Rgba& color) {
    Canvas layer(canvas.width(), canvas.height());
    // The offset must be set before shape() runs, because path points are transformed as they are
    // added. shape() should only build the path; colour and fill follow here.
    cairo_translate(layer.cr(), dx, dy);
    shape(layer.cr());
    setColor(layer.cr(), color);
    cairo_fill(layer.cr());
    layer.blur(blur);
    cairo_save(canvas.cr());
    cairo_set_source_surface(canvas.cr(), layer.surface(), 0, 0);
    cairo_paint(canvas.cr());
    cairo_restore(canvas.cr());
}

}  // namespace assetgen::draw
