// The in-game sheets: effects (blast, ball loss) and the main sheet (ball, bombs, walls, goal, HUD, pause).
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

// Blast frame 1..4 of 266 px: the outer edge follows the blast particles (35, 100, 123 and 133 of 133).
void blast(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0;
    const double cy = c.height() / 2.0;
    // The tables hold one entry per frame and are read at frame - 1, so frame must stay within 1
    // to 4. On the 266 px canvas the centre is at 133, so the last radius, 131, still leaves 2 px
    // before the edge.
    const double outer[] = {46, 100, 123, 131};
    const double thickness[] = {40, 34, 22, 12};
    const double alpha[] = {1.0, 1.0, 0.85, 0.6};
    const double inside[] = {0, 0.16, 0.07, 0.02};
    const int i = frame - 1;
    // The first frame is a solid fireball and returns early, so entry 0 of thickness, alpha and
    // inside is not read. Its last stop has zero alpha, which lets the rim fade out instead of
    // ending in a hard edge.
    if (i == 0) {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, outer[0]);
        addStop(p, 0, kWhite);
        addStop(p, 0.35, Rgba::hex(0xFFF3A0));
        addStop(p, 0.62, Rgba::hex(0xFFD23F));
        addStop(p, 0.85, Rgba::hex(0xFF9A2E, 0.9));
        addStop(p, 1, Rgba::hex(0xFF7A1A, 0));
        circle(cr, cx, cy, outer[0]);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return;
    }
    // From here on the blast is hollow. The inner radius grows faster than the outer one, so the
    // ring thins as it spreads: 100 - 34 = 66 for frame 2, 123 - 22 = 101 for frame 3 and 131 - 12
    // = 119 for frame 4.
    const double innerR = outer[i] - thickness[i];
    cairo_pattern_t* fill = cairo_pattern_create_radial(cx, cy, 0, cx, cy, innerR);
    addStop(fill, 0, Rgba::hex(0xFFE45C, inside[i] * 0.4));
    addStop(fill, 1, Rgba::hex(0xFFE45C, inside[i]));
    circle(cr, cx, cy, innerR);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // The ring starts at innerR with the same colour and alpha that the fill ends on. Cairo
    // gradients pad by default, so this first stop also tints the whole disc inside innerR, on top
    // of the fill. Raising inside[] therefore brightens the middle through both passes.
    cairo_pattern_t* ring = cairo_pattern_create_radial(cx, cy, innerR, cx, cy, outer[i]);
    addStop(ring, 0, Rgba::hex(0xFFE45C, inside[i]));
    addStop(ring, 0.4, Rgba::hex(0xFFD23F, alpha[i]));
    addStop(ring, 0.75, Rgba::hex(0xFF8C1A, alpha[i]));
    addStop(ring, 1, Rgba::hex(0xFF6A10, 0));
    circle(cr, cx, cy, outer[i]);
    cairo_set_source(cr, ring);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    // Sparks riding the ring.
    Random random(0xB1A5 + frame);
    for (int k = 0; k < 14; ++k) {
        // Sparks stand about 0.45 rad apart and move by at most 0.15 either way, so neighbours
        // can't swap places or bunch up. In frame 2 they lie 100 - 34 * (0.3 to 0.6), about 80 to
        // 90 px from the centre, inside the ring.
        const double a = k * 2 * M_PI / 14 + random.uniform(-0.15, 0.15);
        const double r = outer[i] - thickness[i] * random.uniform(0.3, 0.6);
        circle(cr, cx + r * std::cos(a), cy + r * std::sin(a), random.uniform(1.5, 3.5) * alpha[i]);
        setColor(cr, Rgba::hex(0xFFFBE0, alpha[i]));
        cairo_fill(cr);
    }
}

// Ball loss 1..4: the ball cracks in a red flash and flies apart in shards.
void ballLoss(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0;
    const double cy = c.height() / 2.0;
    const int i = frame - 1;
    const double ringR[] = {24, 32, 39, 45};
    const double ringA[] = {0.9, 0.65, 0.4, 0.15};
    // The flash begins at half the ring's radius with zero alpha, so the middle stays clear for
    // the ball or the shards drawn over it. The widest ring, 45 px, fits the 48 px half width of
    // the 96 px canvas.
    cairo_pattern_t* flash = cairo_pattern_create_radial(cx, cy, ringR[i] * 0.5, cx, cy, ringR[i]);
    addStop(flash, 0, Rgba::hex(0xF0454F, 0));
    addStop(flash, 0.7, Rgba::hex(0xF0454F, ringA[i]));
    addStop(flash, 1, Rgba::hex(0xF0454F, 0));
    circle(cr, cx, cy, ringR[i]);
    cairo_set_source(cr, flash);
    cairo_fill(cr);
    cairo_pattern_destroy(flash);
    // Frame 1 still shows the whole ball, with the crack stroked over it, and returns before the
    // shard tables. Their entry 0 is only a filler that keeps the index equal to frame - 1.
    if (i == 0) {
        ball(c, cx - 1, cy - 1, 17);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 4, cy - 17);
        cairo_line_to(cr, cx + 1, cy - 7);
        cairo_line_to(cr, cx - 5, cy - 1);
        cairo_line_to(cr, cx + 4, cy + 6);
        cairo_line_to(cr, cx + 1, cy + 16);
        // The second move_to starts a side branch at a corner of the main crack, so one stroke
        // call draws both lines in the same translucent ink without darkening the point where they
        // meet.
        cairo_move_to(cr, cx + 1, cy - 7);
        cairo_line_to(cr, cx + 11, cy - 10);
        setColor(cr, kInk.withAlpha(0.85));
        cairo_set_line_width(cr, 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        return;
    }
    const double spread[] = {0, 21, 31, 40};
    const double fade[] = {1, 1, 0.7, 0.35};
    const double size[] = {0, 7, 6, 5};
    // The seed doesn't depend on the frame, unlike the one in blast. Frames 2 to 4 thus draw the
    // same angles and spins, and each shard keeps to its own ray while spread carries it from 21
    // to 31 to 40 px. A seed per frame would make the shards jump about.
    Random random(0xDEAD);
    for (int k = 0; k < 7; ++k) {
        const double a = k * 2 * M_PI / 7 + random.uniform(-0.2, 0.2);
        // Adding 0.7 rad per frame turns each shard by about 40 degrees between frames. The call
        // must stay after the one for the angle and be made once per shard, or the sequence shifts
        // for all the shards that follow.
        const double spin = random.uniform(0, 2 * M_PI) + i * 0.7;
        const double x = cx + spread[i] * std::cos(a);
        const double y = cy + spread[i] * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, spin);
        cairo_new_path(cr);
        // In the last frame size is 5, so the farthest corner is about 6.1 px from the shard's own
        // centre. With spread 40 it ends near 46 of the 48 px available, before the outline is
        // added.
        cairo_move_to(cr, -size[i], -size[i] * 0.5);
        cairo_line_to(cr, size[i], -size[i] * 0.7);
        cairo_line_to(cr, size[i] * 0.2, size[i]);
        cairo_close_path(cr);
        setColor(cr, Rgba::hex(0xF4F7FA, fade[i]));
        cairo_fill_preserve(cr);
        setColor(cr, Rgba::hex(0x7F8EA0, fade[i]));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// Wall strip, 40 x 14: rounded ends in the 10-pixel caps, the middle 20 pixels stretch.
void wallStrip(Canvas& c, const WallColor& color, bool top) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    // Each wall colour gives two strips of equal size: this darker one fills the full 14 px
    // height, and the top one is inset by 2 px so that a border of it stays visible. The shading
    // runs only from top to bottom, so stretching the middle columns doesn't distort it.
    if (!top) {
        roundedRect(cr, 0, 0, w, h, h / 2);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        addStop(p, 0, color.under.darker(0.12));
        addStop(p, 0.5, color.under);
        addStop(p, 1, color.under.darker(0.12));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return;
    }
    // The inset body is 36 x 10 with radius 5, so its rounding ends at x = 7, within the 10 px
    // cap. The highlight below ends its rounding at 7.25. Larger radii or insets would push curves
    // into the part that stretches.
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    draw::verticalGradient(cr, 2, h - 2, color.top.lighter(0.18), color.top);
    cairo_fill(cr);
    roundedRect(cr, 6, 3.5, w - 12, 2.5, 1.25);
    setColor(cr, kWhite.withAlpha(0.5));
    cairo_fill(cr);
}

void tapToStart(Canvas& c, const Fonts& fonts) {
    heading(c, fonts, "TAP TO START", kWhite, 56, 6);
}

void cutIn(Canvas& c, const Fonts& fonts) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    cairo_rectangle(cr, 0, 18, w, h - 36);
    setColor(cr, kInk.withAlpha(0.88));
    cairo_fill(cr);
    // The dark band runs from y = 18 to 122 on the 140 px canvas. The two 8 px stripes start at 14
    // and 118, so each straddles an edge of the band by 4 px and covers it.
    for (double y : {14.0, h - 22}) {
        cairo_rectangle(cr, 0, y, w, 8);
        setColor(cr, kYellow);
        cairo_fill(cr);
    }
    draw::TextStyle style;
    style.face = fonts.game();
    style.size = 70;
    style.fill = kYellow;
    style.outline = Rgba::hex(0x0E1424);
    style.outlineWidth = 4;
    style.embolden = 1.5;
    // The style must be complete before this call, since it is what gets measured. The box is 560
    // x 84 on this canvas, which fits between the yellow stripes, 96 px apart.
    style.size = draw::fitSize(cr, "NEXT BOMB!", style, w - 80, h - 56);
    draw::centredText(cr, "NEXT BOMB!", w / 2, h / 2, style);
    bomb(c, 54, h / 2 + 6, 20, true);
    bomb(c, w - 40, h / 2 + 6, 20, true);
}

void panel(Canvas& c, const Fonts& fonts, const std::string& title) {
    card(c, {8, 6, 12, 30, 4, 2, 4, 0.96});
    cairo_t* cr = c.cr();
    const double w = c.width();
    draw::TextStyle style;
    style.face = fonts.game();
    style.size = 52;
    style.fill = kInk;
    draw::centredText(cr, title, w / 2, 52, style);
}

void pauseButton(Canvas& c) {
    const IconFace f = squareIcon(c);
    cairo_t* cr = c.cr();
    // The bars are centred 0.3 r to either side and are 0.26 r wide, which leaves a gap of 0.34 r.
    // Both are collected into one path, so the single fill after the loop depends on roundedRect
    // adding to the path and not clearing it.
    for (double dx : {-f.r * 0.3, f.r * 0.3}) {
        roundedRect(cr, f.cx + dx - f.r * 0.13, f.cy - f.r * 0.42, f.r * 0.26, f.r * 0.84, f.r * 0.08);
    }
    setColor(cr, kInk);
    cairo_fill(cr);
}

void restartButton(Canvas& c) {
    const IconFace f = squareIcon(c);
    cairo_t* cr = c.cr();
    const double r = f.r * 0.45;
    // A clockwise circle open at the top right, its head at the upper left end pointing into the gap.
    const double start = -M_PI / 2 + 0.55;
    // Cairo angles grow clockwise on screen because y points down. The arc starts 0.55 rad right
    // of the top and sweeps a full turn less 1 rad, so it ends 0.45 rad left of the top. Changing
    // the 1.0 changes the gap the arrow head must fit into.
    const double end = start + 2 * M_PI - 1.0;
    cairo_new_path(cr);
    cairo_arc(cr, f.cx, f.cy, r, start, end);
    setColor(cr, kInk);
    cairo_set_line_width(cr, f.r * 0.17);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    const double px = f.cx + r * std::cos(end);
    const double py = f.cy + r * std::sin(end);
    const double tx = -std::sin(end), ty = std::cos(end);  // clockwise tangent
    const double nx = std::cos(end), ny = std::sin(end);   // outward normal
    const double size = f.r * 0.34;
    // The tip lies 0.34 f.r ahead of the arc's end along the tangent, and the gap is about 0.45
    // f.r long, so the head stops short of the arc's start. The two base corners sit slightly
    // behind the end and so cover the stroke's round cap.
    cairo_new_path(cr);
    cairo_move_to(cr, px + tx * size, py + ty * size);
    cairo_line_to(cr, px - tx * size * 0.25 + nx * size * 0.8, py - ty * size * 0.25 + ny * size * 0.8);
    cairo_line_to(cr, px - tx * size * 0.25 - nx * size * 0.8, py - ty * size * 0.25 - ny * size * 0.8);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, f.r * 0.06);
    // Stroking the triangle with round joins before filling it softens its corners; the preserve
    // variant keeps the path for the fill.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void scoreFrame(Canvas& c) {
    cairo_t* cr = c.cr();
    // The 3 px inset leaves room for the outline: half of its 3 px width falls outside the path
    // and still ends 1.5 px within the canvas.
    roundedRect(cr, 3, 3, c.width() - 6, c.height() - 6, 20);
    setColor(cr, kWhite.withAlpha(0.7));
    cairo_fill_preserve(cr);
    setColor(cr, kInk.withAlpha(0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

SheetSpec effectSheet() {
    SheetSpec sheet{"images/main_gameimage_effect.plist", {}};
    for (int i = 1; i <= 4; ++i) {
        // Each painter captures i by value because it is stored in the sheet and runs after the
        // loop variable is gone.
        sheet.frames.push_back(
            {"main_effect_blast_" + std::to_string(i) + ".png", 266, 266, [i](Canvas& c) { blast(c, i); }});
        sheet.frames.push_back(
            {"main_effect_ball_" + std::to_string(i) + ".png", 96, 96, [i](Canvas& c) { ballLoss(c, i); }});
    }
    return sheet;
}

SheetSpec mainSheet(const Fonts& fonts) {
    SheetSpec sheet{"images/main_gameimage.plist", {}};
    auto add = [&](const std::string& name, int w, int h, Painter paint) {
        sheet.frames.push_back({name, w, h, std::move(paint)});
    };
    // The ball's body radius is 9 units (content width / 2 - 1): 17 px drawn plus the rim.
    add("main_ball.png", 40, 40, [](Canvas& c) { ball(c, 19.5, 19.5, 17); });
    add("main_ball_mark.png", 8, 8, [](Canvas& c) {
        circle(c.cr(), 4, 4, 2.6);
        setColor(c.cr(), Rgba::hex(0x6F819C, 0.6));
        cairo_fill(c.cr());
    });
    // Body: radius 23 px, 8 px right of and 11 px below the centre of 62 x 68 (4/31 w, 11/68 h).
    for (int i = 1; i <= 2; ++i) {
        // The body's circle reaches x = 39 + 22.5 = 61.5 and y = 45 + 22.5 = 67.5, half a pixel
        // inside the 62 x 68 frame, so it can't grow or move right or down without being cut.
        add("main_bomb_" + std::to_string(i) + ".png", 62, 68,
            [i](Canvas& c) { bomb(c, 39, 45, 22.5, i == 2); });
    }
    // Anchored at (1, 9/23): the body's centre sits 9 of 23 units above the bottom.
    add("main_icon_bomb.png", 40, 46, [](Canvas& c) { bomb(c, 24, 28, 14, true); });
    add("main_frame_score.png", 160, 80, scoreFrame);
    add("main_frame_pause.png", 72, 72, pauseButton);
    add("main_frame_restart.png", 72, 72, restartButton);
    // These painters hold a reference to fonts, not a copy, so the caller's Fonts object must live
    // until the sheet has been painted.
    add("main_taptostart.png", 440, 72, [&fonts](Canvas& c) { tapToStart(c, fonts); });
    add("main_cutin.png", 640, 140, [&fonts](Canvas& c) { cutIn(c, fonts); });
    add("main_pause.png", 560, 300, [&fonts](Canvas& c) { panel(c, fonts, "PAUSE"); });
    add("main_btn_backgame.png", 280, 80, [&fonts](Canvas& c) { button(c, fonts, "BACK TO GAME", kGreen); });
    add("main_btn_backtitle.png", 280, 80, [&fonts](Canvas& c) { button(c, fonts, "BACK TO TITLE", kBlue); });
    add("main_btn_quibra.png", 280, 80, [&fonts](Canvas& c) { button(c, fonts, "OUR APPS", kPink); });
    // 40 x 40 units, tiled edge to edge over the goal: four checks a side repeat seamlessly.
    add("goal_texture.png", 80, 80, [](Canvas& c) { checks(c.cr(), 0, 0, 80, 80, 20); });
    // Opaque everywhere: the goal's stencil and its invisible sensor sprite.
    add("background_texture.png", 64, 64, [](Canvas& c) { floorPattern(c); });
    // The colour's name becomes part of both frame names, so renaming a wall colour renames its
    // frames. Each painter copies the colour and so doesn't depend on the list it came from.
    for (const WallColor& color : wallColors()) {
        add("line_texture_" + color.name + "_1.png", 40, 14,
            [color](Canvas& c) { wallStrip(c, color, false); });
        add("line_texture_" + color.name + "_2.png", 40, 14,
            [color](Canvas& c) { wallStrip(c, color, true); });
    }
    return sheet;
}

}  // namespace

std::vector<SheetSpec> gameSheets(const Fonts& fonts) {
    // Nothing is drawn at this point: the sheets only carry names, sizes and painters, and fonts
    // must outlive them.
    return {effectSheet(), mainSheet(fonts)};
}

}  // namespace assetgen
