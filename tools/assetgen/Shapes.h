// The game's look: its palette and the pictures that several frames share (ball, bomb, walls, floor,
// goal, buttons, icons, headings), drawn in one flat-vector style.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Color.h"
#include "Fonts.h"

namespace assetgen::art {

constexpr Rgba kInk = Rgba::hex(0x1F2A44);  // outlines and dark text
constexpr Rgba kWhite = Rgba::hex(0xFFFFFF);
constexpr Rgba kOrange = Rgba::hex(0xFF9A2E);
constexpr Rgba kYellow = Rgba::hex(0xFFD23F);
constexpr Rgba kBlue = Rgba::hex(0x3D8BF2);
constexpr Rgba kSky = Rgba::hex(0x34B6E8);
constexpr Rgba kGreen = Rgba::hex(0x3CC46A);
constexpr Rgba kPink = Rgba::hex(0xFF6FA8);
constexpr Rgba kViolet = Rgba::hex(0x9B6CF0);
constexpr Rgba kRed = Rgba::hex(0xF0454F);
constexpr Rgba kGrey = Rgba::hex(0xAEB8C4);
// The floor of an NG area is multiplied by this (255, 178, 178), as the game tints it.
constexpr Rgba kNoBombTint = Rgba::hex(0xFFB2B2);

// One wall colour: the under-layer (darker) and the top layer, named as in the wall frame names.
struct WallColor {
    std::string name;
    Rgba under;
    Rgba top;
};
const std::vector<WallColor>& wallColors();  // blue, lightblue, green, yellow, pink, violet, red
const WallColor& wallColor(const std::string& name);

// Small deterministic generator (xorshift32), so every run draws the same speckles.
class Random {
public:
    explicit Random(uint32_t seed) : _state(seed ? seed : 1) {}
    uint32_t next();
    double uniform(double lo, double hi);  // in [lo, hi)

private:
    uint32_t _state;
};

// Glossy white ball of radius r (pixels) centred on (cx, cy), with a light shadow to the lower right.
void ball(Canvas& c, double cx, double cy, double r);
// Round black bomb, body of radius r centred on (cx, cy), its fuse rising to the upper left;
// `lit` draws the spark burning, otherwise a glowing ember.
void bomb(Canvas& c, double cx, double cy, double r, bool lit);
// The floor pattern (soft grid), repeating every 256 pixels, drawn over the whole canvas from (ox, oy).
void floorPattern(Canvas& c, int ox = 0, int oy = 0);
// Goal checks of `cell` pixels starting at (x, y) over w x h.
void checks(cairo_t* cr, double x, double y, double w, double h, double cell);
// Walls along a polyline as the game shows them: every under-layer below every top layer.
struct Point {
    double x, y;
};
void walls(cairo_t* cr, const std::vector<Point>& points, bool closed, const WallColor& color, double width);

// A bright rounded button filling the canvas: body, darker lip below, bold white label.
void button(Canvas& c, const Fonts& fonts, const std::string& label, const Rgba& base);
// A round white icon button filling the canvas; returns the centre and radius for the glyph.
struct IconFace {
    double cx, cy, r;
};
IconFace roundIcon(Canvas& c);
// A square rounded button (HUD), returns the face like roundIcon.
IconFace squareIcon(Canvas& c);
// A rounded arrow pointing left or right, white with an ink outline, filling the canvas.
void arrow(Canvas& c, bool pointsLeft);
// Large outlined text centred in the canvas: fill colour, ink outline, soft shadow below.
void heading(Canvas& c, const Fonts& fonts, const std::string& text, const Rgba& fill, double maxSize,
             double outlineWidth);
// A white card with an ink border and a soft shadow, inset `margin` pixels from the canvas sides; its
// top lies at `top`, its bottom `bottomMargin` above the canvas bottom; the shadow is drawn `shadowDrop`
// pixels lower with a blur of `blur` pixels.
struct CardStyle {
    double margin, top, bottomMargin, radius, shadowDrop, shadowDy;
    int blur;
    double whiteAlpha;
};
void card(Canvas& c, const CardStyle& style);
// A small speaker glyph (sound icons) centred on (cx, cy) with size s.
void speaker(cairo_t* cr, double cx, double cy, double s, bool on);
// A little bird glyph (sharing) centred on (cx, cy) with size s.
void bird(cairo_t* cr, double cx, double cy, double s, const Rgba& color);
// A five-pointed star.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation);

}  // namespace assetgen::art
