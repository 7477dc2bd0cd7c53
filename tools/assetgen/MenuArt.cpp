// The screens' sheets: title, help, stage select, loading and clear screen, and the loose picture files.
#include <cmath>
#include <string>

#include "Catalog.h"
#include "Draw.h"
#include "Shapes.h"

namespace assetgen {

using namespace art;
using draw::addStop;
using draw::circle;
using draw::roundedRect;
using draw::setColor;

namespace {

// The sky-blue backdrop of the title and stage select, 640 x 960 (the 320 x 480 base at 2x).
void titleBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    draw::verticalGradient(cr, 0, c.height(), Rgba::hex(0xA6DBF1), Rgba::hex(0xE6F6FB));
    cairo_paint(cr);
    Random random(0x717E);
    for (int i = 0; i < 7; ++i) {
        circle(cr, random.uniform(0, c.width()), random.uniform(0, c.height()), random.uniform(70, 170));
        setColor(cr, kWhite.withAlpha(0.12));
        cairo_fill(cr);
    }
    // Odd rows move right by 40, half the 80 px pitch, which staggers the dots. The extra 60 and
    // 80 in the limits carry the grid to the far edges: at 640 x 960 the last row is 16 (y = 960)
    // and the last column 8 (x = 640). All dots form one path, filled once.
    for (int row = 0; row * 60 < c.height() + 60; ++row) {
        for (int col = 0; col * 80 < c.width() + 80; ++col) {
            circle(cr, col * 80 + (row % 2) * 40, row * 60, 7);
        }
    }
    setColor(cr, kWhite.withAlpha(0.22));
    cairo_fill(cr);
}

// A stage seen from above: floor, blue walls, a red area, the goal, balls with a trail and a bomb.
void titleBoard(Canvas& c) {
    cairo_t* cr = c.cr();
    const std::vector<Point> outline = {{40, 70}, {300, 36}, {566, 74}, {548, 392}, {316, 414}, {34, 380}};
    // Serves both as the shadow's shape and as the floor's clip, so it takes the context to build
    // on. It starts with an empty path, since leftover points would join the outline.
    auto shape = [&](cairo_t* s) {
        cairo_new_path(s);
        for (const Point& p : outline) {
            cairo_line_to(s, p.x, p.y);
        }
        cairo_close_path(s);
    };
    draw::softShadow(c, shape, 6, 10, 8, kInk.withAlpha(0.35));
    // The clip keeps the floor inside the slanted outline. It has to be lifted before the walls,
    // which follow the same outline and would lose whatever lies outside it.
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    floorPattern(c);
    cairo_restore(cr);
    checks(cr, 448, 96, 72, 72, 18);
    walls(cr, outline, true, wallColor("blue"), 14);
    walls(cr, {{250, 220}, {330, 200}, {350, 270}, {262, 292}}, true, wallColor("red"), 14);
    // The dots run from the ball at (400, 318) towards (470, 132) on the checks. The sine term
    // adds up to 40 to y, which bends the trail downwards: halfway, the straight line would pass y
    // = 225 and the curve passes 265. The last t is 8/9, so the end point gets no dot, and the
    // ball drawn afterwards covers the first one.
    for (int i = 0; i < 9; ++i) {
        const double t = i / 9.0;
        circle(cr, 400 + 70 * t, 318 - 186 * t + 40 * std::sin(t * M_PI), 4);
    }
    setColor(cr, Rgba::hex(0x6F819C, 0.6));
    cairo_fill(cr);
    ball(c, 400, 318, 20);
    ball(c, 160, 150, 20);
    ball(c, 196, 312, 20);
    // The glow is clear up to 40 px from its centre, strongest at 58 (0.6 of the way from 40 to
    // 70) and clear again at 70, where the circle ends, so no hard edge shows.
    cairo_pattern_t* ring = cairo_pattern_create_radial(110, 300, 40, 110, 300, 70);
    addStop(ring, 0, Rgba::hex(0xFFE45C, 0));
    addStop(ring, 0.6, Rgba::hex(0xFF9A2E, 0.45));
    addStop(ring, 1, Rgba::hex(0xFF7A1A, 0));
    circle(cr, 110, 300, 70);
    cairo_set_source(cr, ring);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    bomb(c, 116, 306, 24, true);
}

// "WEXOLO": each letter in a wall colour, one thick ink outline around the word, a soft shadow below.
void logo(Canvas& c, const Fonts& fonts) {
    cairo_t* cr = c.cr();
    const std::string word = "WEXOLO";
    const Rgba colors[] = {kBlue, kGreen, kOrange, kPink, kViolet, kSky};
    const double outline = 12;
    const double spacing = 8;
    cairo_set_font_face(cr, fonts.game());
    double size = 160;
    cairo_text_extents_t e;
    // Steps the font size down until the word, its five gaps and the outline on both sides fit. In
    // the 560 x 180 title picture that means ink at most 480 wide and 134 high. The size found
    // stays set on the context and e keeps its measurements; the code below relies on both.
    for (;; size -= 2) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, word.c_str(), &e);
        if (e.width + spacing * (word.size() - 1) + 2 * outline <= c.width() - 16 &&
            -e.y_bearing + 2 * outline + 10 <= c.height() - 12) {
            break;
        }
    }
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "W", &cap);
    const double total = e.width + spacing * (word.size() - 1);
    double x = (c.width() - total) / 2 - e.x_bearing;
    // y_bearing is negative, so subtracting half of it sets the baseline half a cap height below
    // the middle. The 4 px lift balances the shadow's 8 px drop: caps 100 high in a 180 px picture
    // get baseline 136 and centre 86, their shadow centre 94.
    const double baseline = c.height() / 2 - cap.y_bearing / 2 - 4;
    std::vector<double> xs;
    for (char ch : word) {
        xs.push_back(x);
        const char s[2] = {ch, 0};
        cairo_text_extents_t ce;
        cairo_text_extents(cr, s, &ce);
        x += ce.x_advance + spacing;
    }
    // Only adds a letter to the current path. With all letters in one path the outline is a single
    // stroke, so the translucent shadow does not darken where neighbouring letters overlap. The
    // fill loop starts a new path per letter instead, because each has its own colour.
    auto letterPath = [&](size_t i, double dy) {
        const char s[2] = {word[i], 0};
        cairo_move_to(cr, xs[i], baseline + dy);
        cairo_text_path(cr, s);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    for (size_t i = 0; i < word.size(); ++i) {
        letterPath(i, 8);
    }
    setColor(cr, kInk.withAlpha(0.3));
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    for (size_t i = 0; i < word.size(); ++i) {
        letterPath(i, 0);
    }
    setColor(cr, kInk);
    // A stroke is centred on the letter's edge, so twice the outline width leaves 12 px outside.
    // The inner half disappears under the fills, which therefore come last.
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke(cr);
    for (size_t i = 0; i < word.size(); ++i) {
        cairo_new_path(cr);
        letterPath(i, 0);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline + cap.y_bearing, 0, baseline);
        addStop(p, 0, colors[i].lighter(0.25));
        addStop(p, 1, colors[i]);
        cairo_set_source(cr, p);
        // Keeping the path lets the same letter become the clip for the gloss, a white band over
        // the top 32% of the cap height. Clips only ever shrink, so without the save and restore
        // the second letter would be cut by the first.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, baseline + cap.y_bearing, c.width(), -cap.y_bearing * 0.32);
        setColor(cr, kWhite.withAlpha(0.3));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Any kind other than the two speakers and "twitter" falls through to a question mark, which is
// how "help" gets its icon. The symbols scale with the radius that roundIcon returns.
void iconGlyph(Canvas& c, const std::string& kind, const Fonts& fonts) {
    const IconFace f = roundIcon(c);
    cairo_t* cr = c.cr();
    if (kind == "speaker_on" || kind == "speaker_off") {
        speaker(cr, f.cx, f.cy, f.r * 1.3, kind == "speaker_on");
    } else if (kind == "twitter") {
        bird(cr, f.cx, f.cy, f.r * 1.15, kSky);
    } else {
        draw::TextStyle style;
        style.face = fonts.game();
        style.size = f.r * 1.25;
        style.fill = kInk;
        style.embolden = 1.5;
        draw::centredText(cr, "?", f.cx, f.cy, style);
    }
}

void pill(Canvas& c, const Fonts& fonts, const std::string& text, const Rgba& color) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    setColor(cr, kInk);
    cairo_fill(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
    draw::verticalGradient(cr, 4, h - 4, color.lighter(0.2), color);
    cairo_fill(cr);
    draw::TextStyle style;
    style.face = fonts.game();
    style.size = h * 0.55;
    style.fill = kWhite;
    style.outline = color.darker(0.45);
    style.outlineWidth = 2;
    // The size set above is only the upper limit. "NEW" in its 72 x 40 picture starts at 22 and
    // may fill 48 x 28 px, which keeps it clear of the round ends.
    style.size = draw::fitSize(cr, text, style, w - h * 0.6, h - 12);
    draw::centredText(cr, text, w / 2, h / 2, style);
}

// --- help picture: five short rules, each with a small drawing ---

void helpTouch(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
        circle(cr, cx, cy + 30, 6 + i * 7);
        setColor(cr, kSky.withAlpha(0.75 - i * 0.22));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    circle(cr, cx, cy + 30, 5);
    setColor(cr, kSky);
    cairo_fill(cr);
    const double dash[] = {3, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, cx, cy + 22);
    cairo_line_to(cr, cx, cy + 2);
    setColor(cr, kInk.withAlpha(0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The dash pattern belongs to the context, which the rest of the help picture goes on using,
    // so it is switched off before anything else is stroked.
    cairo_set_dash(cr, nullptr, 0, 0);
    bomb(c, cx + 5, cy - 14, 16, true);
}

void helpGoal(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.cr();
    checks(cr, cx + 12, cy - 36, 36, 36, 9);
    cairo_rectangle(cr, cx + 12, cy - 36, 36, 36);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 26, cy + 14);
    cairo_curve_to(cr, cx - 10, cy - 10, cx, cy - 14, cx + 10, cy - 18);
    setColor(cr, kOrange);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The head reuses the orange source set for the curve. Its tip lies 6 px beyond the curve's
    // end and 4 px inside the checkered square, so the arrow visibly enters the goal.
    cairo_move_to(cr, cx + 16, cy - 20);
    cairo_line_to(cr, cx + 2, cy - 26);
    cairo_line_to(cr, cx + 5, cy - 10);
    cairo_close_path(cr);
    cairo_fill(cr);
    ball(c, cx - 32, cy + 22, 14);
}

void helpRedWall(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.cr();
    walls(cr, {{cx + 26, cy - 38}, {cx + 26, cy + 38}}, false, wallColor("red"), 14);
    Random random(0x4ED);
    // Six shards sit 60 degrees apart on a 20 px ring round (cx - 6, cy), the first near (cx + 13,
    // cy + 6). Each triangle is drawn round the origin of moved and rotated axes, so it turns
    // about its own place; the restore puts the axes back for the next one.
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3 + 0.3;
        const double x = cx - 6 + 20 * std::cos(a);
        const double y = cy + 20 * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, random.uniform(0, M_PI));
        cairo_move_to(cr, -7, -4);
        cairo_line_to(cr, 7, -5);
        cairo_line_to(cr, 1, 7);
        cairo_close_path(cr);
        setColor(cr, Rgba::hex(0xF4F7FA));
        cairo_fill_preserve(cr);
        setColor(cr, Rgba::hex(0x7F8EA0));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    circle(cr, cx - 6, cy, 30);
    setColor(cr, kRed.withAlpha(0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void helpNoBomb(Canvas& c, double cx, double cy) {
    cairo_t* cr = c.cr();
    const WallColor& red = wallColor("red");
    const double x0 = cx - 40, x1 = cx + 40, y0 = cy - 34, y1 = cy + 34;
    // The save covers both the clip and the multiply operator. Without the restore, the walls,
    // bomb and sign would be cut to the rectangle and would darken the floor instead of covering
    // it.
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    floorPattern(c);
    // The tint the game gives an NG area's floor (WorldConstructor::kFillTintNG).
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    setColor(cr, kNoBombTint);
    cairo_paint(cr);
    cairo_restore(cr);
    walls(cr, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true, red, 10);
    bomb(c, cx + 4, cy + 4, 15, false);
    // Ring and slash share one path and one stroke. The slash's ends are 17 px off in x and in y,
    // about 24 px from the centre, so they just meet the ring.
    circle(cr, cx, cy, 24);
    cairo_move_to(cr, cx - 17, cy + 17);
    cairo_line_to(cr, cx + 17, cy - 17);
    setColor(cr, kRed);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void helpOneBomb(Canvas& c, const Fonts& fonts, double cx, double cy) {
    bomb(c, cx - 14, cy + 6, 20, true);
    draw::TextStyle style;
    style.face = fonts.game();
    style.size = 34;
    style.fill = kInk;
    draw::centredText(c.cr(), "x1", cx + 32, cy + 8, style);
}

void helpPicture(Canvas& c, const Fonts& fonts) {
    card(c, {6, 5, 9, 32, 3, 3, 5, 0.97});
    cairo_t* cr = c.cr();
    const double w = c.width();

    draw::TextStyle title;
    title.face = fonts.game();
    title.size = 44;
    title.fill = kOrange;
    title.outline = kInk;
    title.outlineWidth = 3;
    title.embolden = 1;
    draw::centredText(cr, "HOW TO PLAY", w / 2, 52, title);

    const char* rules[] = {"Touch to set\nthe bomb.", "Blow every ball\ninto the goal.",
                           "Red walls\nbreak the ball.", "No bombs in\nred areas.", "One bomb\nper try."};
    draw::TextStyle text;
    text.face = fonts.game();
    text.size = 32;
    text.fill = kInk;
    text.embolden = 0.7;
    // All rules share one size: each result becomes the limit for the next call, so the size can
    // only fall and ends at what the tightest rule allows. Text starting at x = 168 and at most
    // 370 wide ends by 538, inside the row's right edge at 540.
    for (const char* rule : rules) {
        text.size = std::min(text.size, draw::fitSize(cr, rule, text, 370, 92));
    }
    // Rows are 90 high and 103 apart, with centres from 146 to 558, so the last ends at 603 in the
    // 640 px picture. The case numbers follow the order of rules[]; a rule moved there has to take
    // its drawing along.
    for (int i = 0; i < 5; ++i) {
        const double cy = 146 + i * 103;
        roundedRect(cr, 20, cy - 45, w - 40, 90, 20);
        setColor(cr, i % 2 == 0 ? Rgba::hex(0xEEF4F8) : Rgba::hex(0xF8FAFC));
        cairo_fill(cr);
        const double ix = 90;
        switch (i) {
            case 0:
                helpTouch(c, ix, cy);
                break;
            case 1:
                helpGoal(c, ix, cy);
                break;
            case 2:
                helpRedWall(c, ix, cy);
                break;
            case 3:
                helpNoBomb(c, ix, cy);
                break;
            default:
                helpOneBomb(c, fonts, ix, cy);
                break;
        }
        const std::string rule = rules[i];
        // Each rule must hold a line break: without one, find gives npos, both substr calls return
        // the whole text and it is drawn twice.
        const size_t split = rule.find('\n');
        const double gap = text.size * 1.15;
        draw::leftText(cr, rule.substr(0, split), 168, cy - gap / 2, text);
        draw::leftText(cr, rule.substr(split + 1), 168, cy + gap / 2, text);
    }
}

// --- stage select ---

Rgba stageColor(int stage) {
    // Five stages share a colour and the six colours repeat: stage 5 gives index 0, stage 6 index
    // 1, stage 31 index 0 again and stage 50 index 3. Stages count from 1; stageTile picks grey
    // for 0 without calling this.
    const Rgba colors[] = {kBlue, kSky, kGreen, Rgba::hex(0xF2A81D), kPink, kViolet};
    return colors[((stage - 1) / 5) % 6];
}

// Draws a numbered tile, or for stage 0 a grey one with a padlock. The layout uses the width
// alone, so the picture has to be square. At 100 px the dark shape covers y 12 to 96 and the
// lighter body 4 to 88, which leaves an 8 px lip visible below.
void stageTile(Canvas& c, const Fonts& fonts, int stage) {
    cairo_t* cr = c.cr();
    const Rgba base = stage > 0 ? stageColor(stage) : kGrey;
    const double w = c.width();
    const double lip = 8;
    const double side = w - 8;
    const double bodyH = side - lip;
    draw::softShadow(
        c, [&](cairo_t* s) { roundedRect(s, 4, 4 + lip, side, bodyH, 20); }, 0, 1, 3, kInk.withAlpha(0.3));
    roundedRect(cr, 4, 4 + lip, side, bodyH, 20);
    setColor(cr, base.darker(0.32));
    cairo_fill(cr);
    roundedRect(cr, 4, 4, side, bodyH, 20);
    draw::verticalGradient(cr, 4, 4 + bodyH, base.lighter(0.22), base);
    cairo_fill(cr);
    roundedRect(cr, 5, 5, side - 2, bodyH - 2, 19);
    setColor(cr, kWhite.withAlpha(0.45));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double cx = w / 2;
    const double cy = 4 + bodyH / 2;
    if (stage > 0) {
        draw::TextStyle style;
        style.face = fonts.game();
        style.size = 46;
        style.fill = kWhite;
        style.outline = base.darker(0.5);
        style.outlineWidth = 3;
        // Measured with the same "50" for every tile rather than with its own number, so that
        // one-digit and two-digit stages come out in the same size.
        style.size = draw::fitSize(cr, "50", style, side - 16, bodyH - 12);
        draw::centredText(cr, std::to_string(stage), cx, cy, style);
        return;
    }
    const Rgba metal = Rgba::hex(0x56637A);
    cairo_new_path(cr);
    // With y pointing down, angles from pi to 2 pi trace the upper half circle. The right leg
    // continues from the arc's end and the left one is a separate line; both reach 4 px into the
    // lock's body, which is drawn next and hides their ends.
    cairo_arc(cr, cx, cy - 4, 13, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + 13, cy + 2);
    cairo_move_to(cr, cx - 13, cy + 2);
    cairo_line_to(cr, cx - 13, cy - 4);
    setColor(cr, metal);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    roundedRect(cr, cx - 21, cy - 2, 42, 32, 7);
    setColor(cr, metal);
    cairo_fill(cr);
    circle(cr, cx, cy + 10, 4.5);
    cairo_move_to(cr, cx - 2, cy + 12);
    cairo_line_to(cr, cx + 2, cy + 12);
    cairo_line_to(cr, cx + 3, cy + 22);
    cairo_line_to(cr, cx - 3, cy + 22);
    cairo_close_path(cr);
    setColor(cr, Rgba::hex(0xE6ECF2));
    cairo_fill(cr);
}

// --- loading ---

void gauge(Canvas& c, bool full) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    // Both variants share this rim and trough, so the full gauge lies exactly over the empty one
    // when placed at the same spot. Insets of 2 and 8 px make the rim 6 px thick.
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    setColor(cr, kInk);
    cairo_fill(cr);
    roundedRect(cr, 8, 8, w - 16, h - 16, (h - 16) / 2);
    if (!full) {
        setColor(cr, Rgba::hex(0x0F1526));
        cairo_fill(cr);
        return;
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(8, 0, w - 8, 0);
    addStop(p, 0, kGreen);
    addStop(p, 1, kYellow);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    roundedRect(cr, 16, 11, w - 32, (h - 16) * 0.3, (h - 16) * 0.15);
    setColor(cr, kWhite.withAlpha(0.45));
    cairo_fill(cr);
}

void caption(Canvas& c, const Fonts& fonts, const std::string& text) {
    draw::TextStyle style;
    style.face = fonts.game();
    style.size = 40;
    style.fill = kWhite;
    style.outline = kInk;
    style.outlineWidth = 3;
    style.size = draw::fitSize(c.cr(), text, style, c.width() - 6, c.height() - 4);
    draw::centredText(c.cr(), text, c.width() / 2.0, c.height() / 2.0, style);
}

// --- clear screen ---

void ribbon(Canvas& c, const Fonts& fonts, const std::string& text, const Rgba& color) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    // The 46 px above the band hold the stars; the 18 px below leave room for the tails, which
    // hang 10 px lower than the band. At 170 high the band gets 106.
    const double top = 46;
    const double bandH = h - top - 18;
    // The tails mirror each other, with a notch cut 20 px inwards halfway down the outer edge.
    // They are drawn before the band, which starts 40 px from the side and so hides their straight
    // inner ends at 64.
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 6 : w - 6;
        const double in = side == 0 ? 64 : w - 64;
        cairo_new_path(cr);
        cairo_move_to(cr, x, top + 14);
        cairo_line_to(cr, in, top + 14);
        cairo_line_to(cr, in, top + bandH + 10);
        cairo_line_to(cr, x, top + bandH + 10);
        cairo_line_to(cr, side == 0 ? x + 20 : x - 20, top + 14 + (bandH - 4) / 2);
        cairo_close_path(cr);
        setColor(cr, color.darker(0.3));
        cairo_fill_preserve(cr);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    roundedRect(cr, 40, top, w - 80, bandH, 18);
    draw::verticalGradient(cr, top, top + bandH, color.lighter(0.25), color);
    cairo_fill_preserve(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = -1; i <= 1; ++i) {
        star(cr, w / 2 + i * 64, 26 + std::abs(i) * 6, i == 0 ? 22 : 16, i == 0 ? 10 : 7, i * 0.2);
        setColor(cr, kYellow);
        cairo_fill_preserve(cr);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    draw::TextStyle style;
    style.face = fonts.game();
    style.size = 64;
    style.fill = kWhite;
    style.outline = kInk;
    style.outlineWidth = 4;
    style.size = draw::fitSize(cr, text, style, w - 120, bandH - 10);
    draw::centredText(cr, text, w / 2, top + bandH / 2, style);
}

void detailBack(Canvas& c) {
    card(c, {6, 5, 9, 28, 3, 2, 4, 0.95});
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    roundedRect(cr, 18, 17, w - 36, h - 38, 18);
    setColor(cr, Rgba::hex(0xF0454F, 0.08));
    cairo_fill(cr);
}

void shareButton(Canvas& c, const Fonts& fonts) {
    button(c, fonts, "", kSky);
    // The bird is centred in a body that starts 3 px down and leaves 3 px plus a strip of 8% of
    // the height, at least 4, below it. At 80 high the strip is 6, the body 68 and the bird's
    // centre at y = 37.
    const double bodyH = c.height() - 6 - std::max(4.0, std::round(c.height() * 0.08));
    bird(c.cr(), c.width() / 2.0, 3 + bodyH / 2, bodyH * 0.62, kWhite);
}

SheetSpec titleSheet(const Fonts& fonts) {
    SheetSpec sheet{"images/title_gameimage.plist", {}};
    // Adding a frame draws nothing; it stores a painter to be run later. Painters that need text
    // hold a reference to fonts, so the Fonts object must outlive the specs built from it, in this
    // sheet and in the others.
    auto add = [&](const std::string& name, int w, int h, Painter paint) {
        sheet.frames.push_back({name, w, h, std::move(paint)});
    };
    add("title_back_1.png", 640, 960, titleBackground);
    add("title_back_2.png", 600, 440, titleBoard);
    add("title_ball.png", 48, 48, [](Canvas& c) { ball(c, 23, 23, 20.5); });
    add("title_ball_mark.png", 12, 12, [](Canvas& c) {
        circle(c.cr(), 6, 6, 4);
        setColor(c.cr(), Rgba::hex(0x6F819C, 0.6));
        cairo_fill(c.cr());
    });
    add("title_title.png", 560, 180, [&fonts](Canvas& c) { logo(c, fonts); });
    add("title_btn_start.png", 260, 84, [&fonts](Canvas& c) { button(c, fonts, "START", kOrange); });
    add("title_btn_worldranking.png", 260, 84, [&fonts](Canvas& c) { button(c, fonts, "RANKING", kBlue); });
    add("title_btn_quibra.png", 260, 84, [&fonts](Canvas& c) { button(c, fonts, "OUR APPS", kPink); });
    // kind is captured by value and points to a string literal, so it stays valid after the loop
    // and this function have ended.
    for (const char* kind : {"speaker_on", "speaker_off", "twitter", "help"}) {
        add(std::string("title_icon_") + kind + ".png", 64, 64,
            [&fonts, kind](Canvas& c) { iconGlyph(c, kind, fonts); });
    }
    add("title_new.png", 72, 40, [&fonts](Canvas& c) { pill(c, fonts, "NEW", kRed); });
    return sheet;
}

SheetSpec helpSheet(const Fonts& fonts) {
    SheetSpec sheet{"images/help_gameimage.plist", {}};
    sheet.frames.push_back({"help_help.png", 560, 640, [&fonts](Canvas& c) { helpPicture(c, fonts); }});
    sheet.frames.push_back({"help_back.png", 640, 960, [](Canvas& c) {
                                setColor(c.cr(), kInk.withAlpha(0.62));
                                cairo_paint(c.cr());
                            }});
    sheet.frames.push_back({"help_btn_left.png", 64, 80, [](Canvas& c) { arrow(c, true); }});
    sheet.frames.push_back({"help_btn_right.png", 64, 80, [](Canvas& c) { arrow(c, false); }});
    sheet.frames.push_back({"help_point.png", 24, 24, [](Canvas& c) {
                                circle(c.cr(), 12, 12, 9);
                                setColor(c.cr(), kWhite);
                                cairo_fill_preserve(c.cr());
                                setColor(c.cr(), kInk);
                                cairo_set_line_width(c.cr(), 2.5);
                                cairo_stroke(c.cr());
                            }});
    return sheet;
}

SheetSpec selectSheet(const Fonts& fonts) {
    SheetSpec sheet{"images/main_select_gameimage.plist", {}};
    // The painter runs after this loop is over, so it needs its own copy of stage; a reference
    // would dangle.
    for (int stage = 1; stage <= 50; ++stage) {
        sheet.frames.push_back({"main_select_stage_" + std::to_string(stage) + ".png", 100, 100,
                                [&fonts, stage](Canvas& c) { stageTile(c, fonts, stage); }});
    }
    sheet.frames.push_back(
        {"main_select_stage_lock.png", 100, 100, [&fonts](Canvas& c) { stageTile(c, fonts, 0); }});
    sheet.frames.push_back({"main_select_title.png", 360, 72,
                            [&fonts](Canvas& c) { heading(c, fonts, "STAGE SELECT", kWhite, 56, 5); }});
    sheet.frames.push_back({"main_select_titleback.png", 280, 72,
                            [&fonts](Canvas& c) { button(c, fonts, "BACK TO TITLE", kBlue); }});
    sheet.frames.push_back({"main_select_left.png", 56, 64, [](Canvas& c) { arrow(c, true); }});
    sheet.frames.push_back({"main_select_right.png", 56, 64, [](Canvas& c) { arrow(c, false); }});
    return sheet;
}

SheetSpec loadingSheet(const Fonts& fonts) {
    SheetSpec sheet{"images/loading/main_gameimage_loading.plist", {}};
    sheet.frames.push_back({"loading_btn_gamestart.png", 240, 84,
                            [&fonts](Canvas& c) { button(c, fonts, "GAME START", kOrange); }});
    sheet.frames.push_back({"loading_gage_empty.png", 560, 44, [](Canvas& c) { gauge(c, false); }});
    sheet.frames.push_back({"loading_gage_full.png", 560, 44, [](Canvas& c) { gauge(c, true); }});
    sheet.frames.push_back(
        {"loading_text.png", 340, 48, [&fonts](Canvas& c) { caption(c, fonts, "NOW LOADING..."); }});
    return sheet;
}

SheetSpec endingSheet(const Fonts& fonts) {
    SheetSpec sheet{"images/ending_gameimage.plist", {}};
    auto add = [&](const std::string& name, int w, int h, Painter paint) {
        sheet.frames.push_back({name, w, h, std::move(paint)});
    };
    // Both clear ribbons have the same size, so a caption too long for it gets smaller type, not a
    // wider ribbon.
    add("ending_stageclear.png", 600, 170,
        [&fonts](Canvas& c) { ribbon(c, fonts, "STAGE CLEAR!", kOrange); });
    add("ending_allstageclear.png", 600, 170,
        [&fonts](Canvas& c) { ribbon(c, fonts, "ALL STAGES CLEAR!", kPink); });
    add("ending_detailback.png", 600, 170, detailBack);
    add("ending_gameover.png", 480, 120,
        [&fonts](Canvas& c) { heading(c, fonts, "GAME OVER", kRed, 84, 6); });
    add("ending_newrecord.png", 240, 72, [&fonts](Canvas& c) { pill(c, fonts, "NEW RECORD!", kPink); });
    add("ending_btn_nextstage.png", 200, 80, [&fonts](Canvas& c) { button(c, fonts, "NEXT STAGE", kGreen); });
    add("ending_btn_retry.png", 200, 80, [&fonts](Canvas& c) { button(c, fonts, "RETRY", kOrange); });
    add("ending_btn_title.png", 120, 80, [&fonts](Canvas& c) { button(c, fonts, "TITLE", kBlue); });
    add("ending_btn_twitter.png", 120, 80, [&fonts](Canvas& c) { shareButton(c, fonts); });
    add("ending_btn_stage.png", 220, 64, [&fonts](Canvas& c) { button(c, fonts, "STAGE SELECT", kViolet); });
    return sheet;
}

}  // namespace

std::vector<SheetSpec> menuSheets(const Fonts& fonts) {
    return {titleSheet(fonts), helpSheet(fonts), selectSheet(fonts), loadingSheet(fonts), endingSheet(fonts)};
}

std::vector<SheetSpec> allSheets(const Fonts& fonts) {
    std::vector<SheetSpec> sheets = gameSheets(fonts);
    // The temporary vector lives until the loop ends, so its sheets can be moved out, painters
    // included, instead of copied.
    for (SheetSpec& s : menuSheets(fonts)) {
        sheets.push_back(std::move(s));
    }
    return sheets;
}

std::vector<ImageSpec> allImages(const Fonts& fonts) {
    // The background is the same floorPattern that titleBoard and helpNoBomb paint, so a change to
    // the pattern shows in those pictures too.
    return {
        {"images/title_btn_moreapps.png", 260, 84,
         [&fonts](Canvas& c) { button(c, fonts, "MORE APPS", kGreen); }},
        // The play areas' fill: a power of two, so that it repeats across the world.
        {"images/background_texture.png", 256, 256, [](Canvas& c) { floorPattern(c); }},
    };
}

}  // namespace assetgen
