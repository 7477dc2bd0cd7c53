// Drawing helpers every picture shares: colours, rounded shapes, outlined text, soft shadows.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "Canvas.h"
#include "Color.h"

namespace assetgen::draw {

void setColor(cairo_t* cr, const Rgba& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void circle(cairo_t* cr, double cx, double cy, double r);
// Adds a colour stop (offset 0..1) to a gradient.
void addStop(cairo_pattern_t* pattern, double offset, const Rgba& c);
// A vertical linear gradient from `top` at y0 to `bottom` at y1, set as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);

struct TextStyle {
    cairo_font_face_t* face = nullptr;
    double size = 20;  // font size in pixels
    Rgba fill = Rgba::hex(0xFFFFFF);
    Rgba outline{0, 0, 0, 0};  // drawn outside the fill when outlineWidth > 0
    double outlineWidth = 0;   // pixels beyond the glyph edge (beyond the emboldened edge)
    double embolden = 0;       // pixels the fill grows by, for a heavier weight than the face has
    Rgba shadow{0, 0, 0, 0};   // a copy of the outlined text, drawn shadowDy pixels lower
    double shadowDy = 0;
};

// Largest size up to style.size at which every line of `text` ('\n' separates lines), outline included,
// is at most maxWidth wide and all lines together at most maxHeight high.
double fitSize(cairo_t* cr, const std::string& text, const TextStyle& style, double maxWidth,
               double maxHeight);

// Draws `text` with each line's ink centred on cx and the block's cap height centred on cy.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// Draws one line whose ink starts at x, its cap height centred on cy.
void leftText(cairo_t* cr, const std::string& text, double x, double cy, const TextStyle& style);

// Fills `shape` (a path-building function) with `color` onto the canvas, offset and blurred.
void softShadow(Canvas& canvas, const std::function<void(cairo_t*)>& shape, double dx, double dy, int blur,
                const Rgba& color);

}  // namespace assetgen::draw
