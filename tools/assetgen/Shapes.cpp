/*
 * Builds the game's art in layers with cairo: wall colours, balls, bombs, floor, buttons, icons
 * and cards. Functions that take a Canvas size or place a sprite on it and mostly start with a
 * blurred shadow, followed by a lowered base or body, then highlights and outline. Those that take
 * a bare cairo_t draw at a given spot in a larger picture; star() leaves a path there for its
 * caller to paint. Later layers cover earlier ones, so the order of the drawing calls is part of
 * the result. Wall colours are looked up by name and handed to walls(), while Random gives the
 * floor the same speckle on every run.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Draw.h"

namespace assetgen::art {

using draw::addStop;
using draw::circle;
using draw::roundedRect;
using draw::setColor;

// The table is built on the first call and lives until the program ends, so references into it
// stay valid.
const std::vector<WallColor>& wallColors() {
    static const std::vector<WallColor> colors = {
        {"blue", Rgba::hex(0x1E56B0), Rgba::hex(0x4A90F0)},
        {"lightblue", Rgba::hex(0x168AB3), Rgba::hex(0x5FD0F2)},
        {"green", Rgba::hex(0x238A45), Rgba::hex(0x63D27A)},
        {"yellow", Rgba::hex(0xC98A00), Rgba::hex(0xFFD23F)},
        {"pink", Rgba::hex(0xC93D7E), Rgba::hex(0xFF8CC2)},
        {"violet", Rgba::hex(0x6637B5), Rgba::hex(0xA97BF0)},
        // Deadly walls are far darker than every theme colour, so that they stand apart by lightness
        // too, for eyes that confuse red with green or pink (tests/tools/WallContrastTest.cpp).
        {"red", Rgba::hex(0x4E0710), Rgba::hex(0x8A1020)},
    };
    return colors;
}

// Linear search for an exact, case-sensitive match. An unknown name throws instead of falling back
// to some colour, so a typing error stops the run.
const WallColor& wallColor(const std::string& name) {
    for (const WallColor& c : wallColors()) {
        if (c.name == name) {
            return c;
        }
    }
    throw std::runtime_error("no wall colour " + name);
}

// A xorshift step: the state is scrambled by three shifts and is itself the result, so equal seeds
// give equal sequences. A state of zero would stay zero for good, so the seed must be nonzero.
uint32_t Random::next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
}

// Dividing by 2^32 maps the 32-bit value to 0 up to but not including 1, which is then stretched
// over lo to hi. For example, uniform(-1, 1) gives 0 when next() returns 2147483648.
double Random::uniform(double lo, double hi) {
    return lo + (hi - lo) * (next() / 4294967296.0);
}

namespace {

// Adds a unit circle, stretched to rx by ry and turned by angle (radians), to the current path.
// cairo keeps a path when the state is restored, so the caller can fill it afterwards, and a later
// stroke would have an even width because the scaling is gone by then. Both radii must be nonzero,
// or the scale cannot be inverted and the context enters an error state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

}  // namespace

// The shadow's offset to the lower right is built into its circle, so the offset arguments are 0.
// Its blur grows with the radius but is at least 1: r = 20 gives 2, and r = 8 would round down to
// 0 and is raised to 1.
void ball(Canvas& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    draw::softShadow(
        c, [&](cairo_t* s) { circle(s, cx + r * 0.09, cy + r * 0.12, r); }, 0, 0, std::max(1, int(r * 0.12)),
        kInk.withAlpha(0.32));
    // The gradient starts at a point up and to the left, about 0.53 r from the centre. That is
    // inside the end circle, so the colour stops cover the whole disc and the ball looks lit from
    // that side.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, 0, cx, cy, r);
    addStop(body, 0, kWhite);
    addStop(body, 0.5, Rgba::hex(0xF3F6F9));
    addStop(body, 0.85, Rgba::hex(0xD3DBE4));
    addStop(body, 1, Rgba::hex(0xB4C0CD));
    circle(cr, cx, cy, r);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    circle(cr, cx, cy, r - 0.5);
    setColor(cr, Rgba::hex(0x7F8EA0, 0.7));
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    cairo_stroke(cr);
    ellipse(cr, cx - r * 0.36, cy - r * 0.42, r * 0.3, r * 0.2, -0.6);
    setColor(cr, kWhite.withAlpha(0.95));
    cairo_fill(cr);
}

// All measures scale with k, which is 1 at a radius of 22.5. The spark sits 29k left of and 35k
// above the centre and its lit glow adds 9k, so the canvas needs about 38k to the left and 44k
// above; at r = 45 that is 76 and 88 pixels.
void bomb(Canvas& c, double cx, double cy, double r, bool lit) {
    cairo_t* cr = c.cr();
    const double k = r / 22.5;
    // Unit vector towards the upper left, as y grows downwards. The fuse start and the neck both
    // lie along it.
    const double dx = -M_SQRT1_2;
    const double dy = -M_SQRT1_2;
    const double tipX = cx + (r + 6 * k) * dx;
    const double tipY = cy + (r + 6 * k) * dy;
    const double sparkX = cx - 29 * k;
    const double sparkY = cy - 35 * k;

    // Fuse rope: a tan cord with darker twists.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // The cord starts 28.5k from the centre, while the neck drawn later ends at about 27k. The
    // round line cap, 1.7k in radius, bridges that gap.
    cairo_move_to(cr, tipX, tipY);
    cairo_curve_to(cr, tipX - 1 * k, tipY - 9 * k, sparkX + 9 * k, sparkY + 7 * k, sparkX, sparkY);
    cairo_set_line_width(cr, 3.4 * k);
    setColor(cr, Rgba::hex(0xC49358));
    cairo_stroke_preserve(cr);
    const double dash[] = {1.6 * k, 2.6 * k};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3.4 * k);
    setColor(cr, Rgba::hex(0x8C6232));
    cairo_stroke(cr);
    // The dash pattern belongs to the context and no save surrounds it here, so without this reset
    // the neck and spark outlines would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);

    // Body.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, 0, cx, cy, r);
    addStop(body, 0, Rgba::hex(0x5C6679));
    addStop(body, 0.45, Rgba::hex(0x2B313D));
    addStop(body, 1, Rgba::hex(0x13161C));
    circle(cr, cx, cy, r);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // The clip keeps the broad sheen on the body. It has to be undone by the restore, since it
    // would otherwise cut off the neck and the spark, which lie outside the circle.
    cairo_save(cr);
    circle(cr, cx, cy, r);
    cairo_clip(cr);
    ellipse(cr, cx - r * 0.3, cy - r * 0.45, r * 0.5, r * 0.3, -0.6);
    setColor(cr, kWhite.withAlpha(0.2));
    cairo_fill(cr);
    cairo_restore(cr);
    ellipse(cr, cx - r * 0.45, cy - r * 0.45, r * 0.13, r * 0.09, -0.8);
    setColor(cr, kWhite.withAlpha(0.85));
    cairo_fill(cr);

    // Neck: a metal cap on the body where the fuse enters.
    cairo_save(cr);
    // Moves the origin to just inside the body's edge and turns it so that local "up" points
    // outwards along the fuse. The rectangle and its gradient can then be given as if the cap
    // stood upright.
    cairo_translate(cr, cx + (r - 1 * k) * dx, cy + (r - 1 * k) * dy);
    cairo_rotate(cr, -M_PI / 4);
    roundedRect(cr, -6.5 * k, -5.5 * k, 13 * k, 9 * k, 2 * k);
    draw::verticalGradient(cr, -5.5 * k, 3.5 * k, Rgba::hex(0x7D879A), Rgba::hex(0x3A4150));
    cairo_fill_preserve(cr);
    setColor(cr, Rgba::hex(0x13161C));
    cairo_set_line_width(cr, 1.2 * k);
    cairo_stroke(cr);
    cairo_restore(cr);

    // Spark or ember at the end of the fuse.
    const double glowR = lit ? 9 * k : 5 * k;
    cairo_pattern_t* glow = cairo_pattern_create_radial(sparkX, sparkY, 0, sparkX, sparkY, glowR);
    addStop(glow, 0, Rgba::hex(0xFFF7C2));
    addStop(glow, 0.35, Rgba::hex(0xFFC23A, 0.9));
    // Zero alpha at the rim lets the glow fade out instead of ending in a visible edge.
    addStop(glow, 1, Rgba::hex(0xFF8C1A, 0));
    circle(cr, sparkX, sparkY, glowR);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    if (lit) {
        cairo_new_path(cr);
        // Sixteen corners, 22.5 degrees apart, alternate between radius 8k and 3.2k, which makes
        // an eight-pointed star. The added 0.2 radians tilts it slightly.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8 + 0.2;
            const double rr = (i % 2 == 0) ? 8 * k : 3.2 * k;
            const double x = sparkX + rr * std::cos(a);
            const double y = sparkY + rr * std::sin(a);
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        setColor(cr, Rgba::hex(0xFFE14D));
        cairo_fill_preserve(cr);
        setColor(cr, Rgba::hex(0xFF7A1A));
        cairo_set_line_width(cr, 1 * k);
        cairo_stroke(cr);
        circle(cr, sparkX, sparkY, 2.2 * k);
        setColor(cr, kWhite);
        cairo_fill(cr);
    } else {
        circle(cr, sparkX, sparkY, 2.4 * k);
        setColor(cr, Rgba::hex(0xFF6A1A));
        cairo_fill(cr);
    }
}

// Draws one 256-pixel tile and repeats it over the canvas with its origin at (ox, oy). The tile
// size must stay a multiple of 128, or the strong lines would break their rhythm at the seams.
void floorPattern(Canvas& c, int ox, int oy) {
    constexpr int kTile = 256;
    constexpr int kGrid = 32;
    Canvas tile(kTile, kTile);
    cairo_t* cr = tile.cr();
    setColor(cr, Rgba::hex(0xE5EEF1));
    cairo_paint(cr);
    // Faint lines every 32 pixels (16 window units), stronger every 128, both repeating with the tile.
    for (int i = 0; i < kTile; i += kGrid) {
        setColor(cr, Rgba::hex(0xD5E2E7, i % 128 == 0 ? 1.0 : 0.7));
        // Both lines of a pair go into one fill, so the spot where they cross is not blended twice
        // at 0.7 alpha.
        cairo_rectangle(cr, i, 0, 2, kTile);
        cairo_rectangle(cr, 0, i, kTile, 2);
        cairo_fill(cr);
    }
    for (int y = kGrid / 2; y < kTile; y += kGrid) {
        for (int x = kGrid / 2; x < kTile; x += kGrid) {
            // The lines take the first 2 pixels of a cell, so the open area runs from 2 to 32 and
            // its middle is 17, hence 16 + 1.
            circle(cr, x + 1, y + 1, 1.6);
        }
    }
    setColor(cr, Rgba::hex(0xD9E4E9));
    cairo_fill(cr);
    // Soft speckle for a matte surface; low amplitude so the pattern stays calm.
    tile.flush();
    // The fixed seed and the fixed row-by-row order make the speckle identical on every run.
    Random random(0x5EED);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // Gives -2 to 2. The cast comes before the subtraction because an unsigned remainder
            // of 0 or 1 would wrap round to a huge number.
            const int delta = int(random.next() % 5) - 2;
            const uint32_t p = tile.pixel(x, y);
            // Starts from full alpha and adds the three shifted colour bytes. They share one
            // delta, so lightness changes and the tint hardly does: 0xFFE5EEF1 with delta -2
            // becomes 0xFFE3ECEF.
            uint32_t out = 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch) {
                const int v = std::clamp(int((p >> (8 * ch)) & 0xFF) + delta, 0, 255);
                out |= uint32_t(v) << (8 * ch);
            }
            tile.setPixel(x, y, out);
        }
    }
    // Pixels were changed behind cairo's back, so this must come before the tile is used as a
    // source.
    tile.markDirty();
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile.surface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // A pattern matrix maps canvas positions to tile positions, which is why the offset is
    // negated. With ox = 100, canvas x = 100 reads tile column 0 and x = 90 reads -10, which
    // repeats as column 246.
    cairo_matrix_init_translate(&m, -ox, -oy);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(c.cr(), pattern);
    cairo_paint(c.cr());
    cairo_pattern_destroy(pattern);
}

// Paints the light colour over the whole rectangle, then the dark cells, starting with a dark one
// at the top left. The cell size must be above zero because it is a divisor.
void checks(cairo_t* cr, double x, double y, double w, double h, double cell) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    setColor(cr, Rgba::hex(0xF5F7FA));
    cairo_paint(cr);
    setColor(cr, Rgba::hex(0x2B3550));
    // Rounding up includes a partial last cell, and the clip trims it: w = 100 with cell = 30
    // gives 4 columns, the last showing 10 pixels.
    const int cols = int(std::ceil(w / cell));
    const int rows = int(std::ceil(h / cell));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            if ((i + j) % 2 == 0) {
                cairo_rectangle(cr, x + i * cell, y + j * cell, cell, cell);
            }
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// Strokes one path twice, wide in the under colour and then narrower in the top colour. The whole
// border is down before the top goes on, so no border line cuts across where walls meet or cross.
// An empty list draws nothing.
void walls(cairo_t* cr, const std::vector<Point>& points, bool closed, const WallColor& color, double width) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    for (const Point& p : points) {
        // With no current point yet, the first cairo_line_to acts as a move, so the first point
        // needs no special case.
        cairo_line_to(cr, p.x, p.y);
    }
    if (closed) {
        // Closing gives the first corner a proper join instead of two loose line ends.
        cairo_close_path(cr);
    }
    setColor(cr, color.under);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    setColor(cr, color.top);
    // A width of 14 gives a top of 10, leaving 2 of the under colour on either side.
    cairo_set_line_width(cr, width * 10 / 14);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The layout follows from the canvas size. A height of 100 gives a lip of 8, a body of 100 - 6 - 8
// = 86 and a corner radius of about 36. At a height of 10 or less nothing is left for the body.
void button(Canvas& c, const Fonts& fonts, const std::string& label, const Rgba& base) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    const double m = 3;
    const double lip = std::max(4.0, std::round(h * 0.08));
    const double bodyH = h - 2 * m - lip;
    const double radius = bodyH * 0.42;
    draw::softShadow(
        c, [&](cairo_t* s) { roundedRect(s, m, m + lip, w - 2 * m, bodyH, radius); }, 0, 1, 3,
        kInk.withAlpha(0.3));
    // The same shape in a darker shade, lowered by the lip. The body then covers all but a strip
    // at the bottom, which reads as the button's thickness.
    roundedRect(cr, m, m + lip, w - 2 * m, bodyH, radius);
    setColor(cr, base.darker(0.32));
    cairo_fill(cr);
    roundedRect(cr, m, m, w - 2 * m, bodyH, radius);
    draw::verticalGradient(cr, m, m + bodyH, base.lighter(0.22), base);
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, m, m, w - 2 * m, bodyH, radius);
    cairo_clip(cr);
    roundedRect(cr, m + radius * 0.35, m + 3, w - 2 * m - radius * 0.7, bodyH * 0.4, radius * 0.8);
    setColor(cr, kWhite.withAlpha(0.2));
    cairo_fill(cr);
    cairo_restore(cr);
    // Inset by 1 under a 2-pixel line, so the rim's outer edge meets the body's edge; the radius
    // shrinks by 1 to keep the corners concentric.
    roundedRect(cr, m + 1, m + 1, w - 2 * m - 2, bodyH - 2, radius - 1);
    setColor(cr, kWhite.withAlpha(0.45));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    draw::TextStyle text;
    text.face = fonts.game();
    text.size = bodyH * 0.5;
    text.fill = kWhite;
    text.outline = base.darker(0.45);
    text.outlineWidth = std::max(2.0, bodyH * 0.05);
    text.embolden = std::max(0.8, bodyH * 0.015);
    // Replaces the starting size with the fitted one. The style is passed along, so its other
    // fields are filled in first.
    text.size = draw::fitSize(cr, label, text, w - 2 * m - radius * 1.1, bodyH * 0.8);
    // Centred on the raised body and not on the canvas, so the lip does not pull the label down.
    draw::centredText(cr, label, w / 2, m + bodyH / 2, text);
}

// Sized from the width alone: w = 100 gives a lip of 6 and a face of radius 47 centred at (50,
// 50). The lowered base then ends at y = 103, so the canvas has to be taller than it is wide to
// show it whole. Returns the face's centre and radius for placing a symbol.
IconFace roundIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double lip = std::round(w * 0.06);
    const double r = w / 2 - 3;
    const double cx = w / 2;
    const double cy = 3 + r;
    draw::softShadow(
        c, [&](cairo_t* s) { circle(s, cx, cy + lip, r); }, 0, 1, 2, kInk.withAlpha(0.3));
    circle(cr, cx, cy + lip, r);
    setColor(cr, Rgba::hex(0xAAB8C7));
    cairo_fill(cr);
    circle(cr, cx, cy, r);
    draw::verticalGradient(cr, cy - r, cy + r, kWhite, Rgba::hex(0xE6ECF2));
    cairo_fill(cr);
    circle(cr, cx, cy, r - 1);
    setColor(cr, kInk.withAlpha(0.15));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return {cx, cy, r};
}

// Unlike roundIcon, the lip is taken out of the side, so everything fits a square canvas: w = 100
// gives a lip of 7, a side of 94 and a body 87 high.
IconFace squareIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double lip = std::round(w * 0.07);
    const double m = 3;
    const double side = w - 2 * m;
    const double bodyH = side - lip;
    const double radius = side * 0.28;
    draw::softShadow(
        c, [&](cairo_t* s) { roundedRect(s, m, m + lip, side, bodyH, radius); }, 0, 1, 2,
        kInk.withAlpha(0.3));
    roundedRect(cr, m, m + lip, side, bodyH, radius);
    setColor(cr, Rgba::hex(0xAAB8C7));
    cairo_fill(cr);
    roundedRect(cr, m, m, side, bodyH, radius);
    draw::verticalGradient(cr, m, m + bodyH, kWhite, Rgba::hex(0xE6ECF2));
    cairo_fill(cr);
    roundedRect(cr, m + 1, m + 1, side - 2, bodyH - 2, radius - 1);
    setColor(cr, kInk.withAlpha(0.15));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Half the height is the smaller half, so a circle of this radius stays on the face; for w =
    // 100 it is 43.5 around (50, 46.5).
    return {w / 2, m + bodyH / 2, bodyH / 2};
}

void arrow(Canvas& c, bool pointsLeft) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    const double lip = std::round(h * 0.06);
    // One outline serves the shadow, the base and the face, shifted down by dy. The inset of 6
    // leaves room for the 4 pixels by which the 8-pixel stroke reaches outwards.
    auto shape = [&](cairo_t* s, double dy) {
        const double inset = 6;
        const double tipX = pointsLeft ? inset : w - inset;
        const double backX = pointsLeft ? w - inset : inset;
        cairo_new_path(s);
        cairo_move_to(s, tipX, h / 2 - lip / 2 + dy);
        cairo_line_to(s, backX, inset + dy);
        cairo_line_to(s, backX, h - inset - lip + dy);
        cairo_close_path(s);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw::softShadow(
        c, [&](cairo_t* s) { shape(s, lip); }, 0, 1, 2, kInk.withAlpha(0.3));
    shape(cr, lip);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    shape(cr, 0);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    // Filling after the stroke covers its inner half, so 4 pixels of ink remain visible around the
    // face.
    draw::verticalGradient(cr, 0, h, kWhite, Rgba::hex(0xDDE5EE));
    cairo_fill(cr);
}

void heading(Canvas& c, const Fonts& fonts, const std::string& text, const Rgba& fill, double maxSize,
             double outlineWidth) {
    cairo_t* cr = c.cr();
    draw::TextStyle style;
    style.face = fonts.game();
    style.size = maxSize;
    style.fill = fill;
    style.outline = kInk;
    style.outlineWidth = outlineWidth;
    style.shadow = kInk.withAlpha(0.35);
    // Shadow offset and weight follow the outline but have lower limits: an outline of 4 gives 3.2
    // and 1, an outline of 2 gives 2 and 1.
    style.shadowDy = std::max(2.0, outlineWidth * 0.8);
    style.embolden = std::max(1.0, outlineWidth * 0.25);
    style.size = draw::fitSize(cr, text, style, c.width() - 8, c.height() - 6);
    draw::centredText(cr, text, c.width() / 2.0, c.height() / 2.0, style);
}

void speaker(cairo_t* cr, double cx, double cy, double s, bool on) {
    cairo_save(cr);
    // Shifts the body left to make room for the waves or the cross: its left edge lands at cx -
    // 0.5 s, and the outer wave's centre line ends at cx + 0.3 s.
    cairo_translate(cr, cx - s * 0.18, cy);
    cairo_new_path(cr);
    cairo_move_to(cr, -s * 0.32, -s * 0.14);
    cairo_line_to(cr, -s * 0.12, -s * 0.14);
    cairo_line_to(cr, s * 0.1, -s * 0.34);
    cairo_line_to(cr, s * 0.1, s * 0.34);
    cairo_line_to(cr, -s * 0.12, s * 0.14);
    cairo_line_to(cr, -s * 0.32, s * 0.14);
    cairo_close_path(cr);
    setColor(cr, kInk);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.08);
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            cairo_new_path(cr);
            // Arcs of radius 0.18 s and 0.36 s share a centre at the cone's mouth and open about
            // 46 degrees up and down.
            cairo_arc(cr, s * 0.12, 0, s * 0.18 * i, -0.8, 0.8);
            cairo_stroke(cr);
        }
    } else {
        setColor(cr, kRed);
        cairo_new_path(cr);
        cairo_move_to(cr, s * 0.22, -s * 0.14);
        cairo_line_to(cr, s * 0.5, s * 0.14);
        cairo_move_to(cr, s * 0.5, -s * 0.14);
        cairo_line_to(cr, s * 0.22, s * 0.14);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The outline is drawn in a box of 100 units around the origin and scaled to s, so s = 200 puts
// the first point (-44, 22) at cx - 88, cy + 44. s must not be zero, as the scale could not be
// inverted.
void bird(cairo_t* cr, double cx, double cy, double s, const Rgba& color) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s / 100.0, s / 100.0);
    cairo_new_path(cr);
    // Body and raised wing in one outline, head to the upper right, tail to the lower left.
    cairo_move_to(cr, -44, 22);
    cairo_curve_to(cr, -20, 30, 0, 30, 14, 20);
    cairo_curve_to(cr, 30, 10, 36, -6, 34, -18);
    cairo_line_to(cr, 46, -26);
    cairo_line_to(cr, 34, -28);
    cairo_curve_to(cr, 26, -40, 6, -38, 4, -22);
    cairo_curve_to(cr, -14, -24, -30, -32, -40, -44);
    cairo_curve_to(cr, -44, -30, -40, -20, -34, -14);
    cairo_curve_to(cr, -40, -14, -44, -16, -46, -18);
    cairo_curve_to(cr, -44, -6, -36, 2, -28, 4);
    cairo_curve_to(cr, -34, 8, -40, 8, -44, 8);
    cairo_curve_to(cr, -40, 16, -30, 20, -22, 20);
    cairo_curve_to(cr, -30, 24, -38, 24, -44, 22);
    cairo_close_path(cr);
    setColor(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Replaces the current path with a five-pointed star and paints nothing. Ten corners, 36 degrees
// apart, alternate between outer and inner radius; with rotation 0 the first points straight up,
// and positive radians turn it clockwise.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = rotation - M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// The card fills what the style's margins leave: a canvas 400 wide with a margin of 10 gives a
// card 380 wide. The 5-pixel border is centred on the edge and reaches 2.5 beyond it, so the
// margins must leave room for that.
void card(Canvas& c, const CardStyle& style) {
    cairo_t* cr = c.cr();
    const double w = c.width() - 2 * style.margin;
    const double h = c.height() - style.top - style.bottomMargin;
    draw::softShadow(
        c,
        [&](cairo_t* s) {
            draw::roundedRect(s, style.margin, style.top + style.shadowDrop, w, h, style.radius);
        },
        0, style.shadowDy, style.blur, kInk.withAlpha(0.35));
    draw::roundedRect(cr, style.margin, style.top, w, h, style.radius);
    draw::setColor(cr, kWhite.withAlpha(style.whiteAlpha));
    cairo_fill_preserve(cr);
    draw::setColor(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

}  // namespace assetgen::art
