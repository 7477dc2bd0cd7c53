// Particle emitters with their textures, and the bitmap fonts' looks.
#include <cmath>

#include "Catalog.h"
#include "Draw.h"
#include "Shapes.h"

namespace assetgen {

using namespace art;

namespace {

// Nearly solid out to 65% of the radius, about 21 of 32 pixels at the size used below, then fading
// to nothing exactly at the rim, so the circle shows no hard edge. The radius comes from the width
// alone, so the canvas should be square.
void softDot(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
    draw::addStop(p, 0, kWhite);
    draw::addStop(p, 0.65, kWhite.withAlpha(0.9));
    draw::addStop(p, 1, kWhite.withAlpha(0));
    draw::circle(cr, r, r, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// star() only leaves a path; the fill happens here. All its measures derive from the width, so
// this too expects a square canvas.
void whiteStar(Canvas& c) {
    const double r = c.width() / 2.0;
    star(c.cr(), r, r + 1, r - 1, r * 0.45, 0);
    draw::setColor(c.cr(), kWhite);
    cairo_fill(c.cr());
}

ParticleSpec goalBurst() {
    ParticleSpec definition{
        "particle/test_particle_circles.plist", {"particle/particle_circle.png", 64, 64, softDot}, {}};
    ParticleFile& e = definition.emitter;
    e.set("configName", std::string("test_particle_circles"));
    // Has to match the file name in the texture path above, without the folder, since the picture
    // lies beside the plist.
    e.set("textureFileName", std::string("particle_circle.png"));
    e.set("emitterType", 0);
    // A short burst: about 26 circles in 0.15 s, gone 1 s later, so the system can remove itself.
    e.set("maxParticles", 120);
    // Particles appear at maxParticles / lifespan per second: 120 / 0.7 is about 171, and 0.15 s
    // of that gives the 26 circles. Changing any of the three values changes the count.
    e.set("duration", 0.15);
    e.set("particleLifespan", 0.7);
    e.set("particleLifespanVariance", 0.25);
    e.set("angle", 90.0);
    // A spread of 180 to both sides of 90 covers the full circle, so the base angle has no visible
    // effect.
    e.set("angleVariance", 180.0);
    e.set("speed", 110.0);
    e.set("speedVariance", 40.0);
    e.set("gravityx", 0.0);
    e.set("gravityy", 0.0);
    // Negative values pull circles back towards the centre. An average one slows from 110 to 110 -
    // 120 * 0.7 = 26 units per second and ends about 48 units out.
    e.set("radialAcceleration", -120.0);
    e.set("radialAccelVariance", 20.0);
    e.set("tangentialAcceleration", 0.0);
    e.set("tangentialAccelVariance", 0.0);
    e.set("sourcePositionx", 0.0);
    e.set("sourcePositiony", 0.0);
    e.set("sourcePositionVariancex", 4.0);
    e.set("sourcePositionVariancey", 4.0);
    e.set("startParticleSize", 18.0);
    e.set("startParticleSizeVariance", 8.0);
    e.set("finishParticleSize", 4.0);
    e.set("finishParticleSizeVariance", 2.0);
    e.set("rotationStart", 0.0);
    e.set("rotationStartVariance", 0.0);
    e.set("rotationEnd", 0.0);
    e.set("rotationEndVariance", 0.0);
    e.setColor("startColor", 1.0, 0.95, 0.5, 1.0);
    e.setColorVariance("startColor", 0.0, 0.05, 0.3, 0.0);
    // Alpha ends at 0 with no variance, so each circle has faded completely when its life ends.
    e.setColor("finishColor", 1.0, 0.55, 0.2, 0.0);
    e.setColorVariance("finishColor", 0.0, 0.0, 0.0, 0.0);
    e.set("blendFuncSource", 770);
    e.set("blendFuncDestination", 1);
    e.set("yCoordFlipped", 1);
    return definition;
}

ParticleSpec celebration() {
    ParticleSpec definition{
        "particle/ending_particle.plist", {"particle/particle_confetti.png", 32, 32, whiteStar}, {}};
    ParticleFile& e = definition.emitter;
    e.set("configName", std::string("ending_particle"));
    e.set("textureFileName", std::string("particle_confetti.png"));
    e.set("emitterType", 0);
    // Placed 150 units above the top edge: stars rain across the width for 3 s and fall past the bottom.
    e.set("maxParticles", 160);
    // At 160 / 6, about 27 stars per second, 3 s yield some 80, well below the limit of 160. The
    // longest-lived last 7 s, so the effect is over after about 10 s.
    e.set("duration", 3.0);
    e.set("particleLifespan", 6.0);
    e.set("particleLifespanVariance", 1.0);
    e.set("angle", 270.0);
    e.set("angleVariance", 25.0);
    e.set("speed", 90.0);
    e.set("speedVariance", 30.0);
    e.set("gravityx", 0.0);
    // Gravity adds to the downward speed. Even a slow star, with speed 60, 25 degrees off vertical
    // and a life of 5 s, drops about 272 + 375 = 647 units, enough to get from the highest start
    // at 640 to below 0.
    e.set("gravityy", -30.0);
    e.set("radialAcceleration", 0.0);
    e.set("radialAccelVariance", 0.0);
    e.set("tangentialAcceleration", 0.0);
    e.set("tangentialAccelVariance", 0.0);
    // With the variance of 170 below, stars start between x = -10 and 330.
    e.set("sourcePositionx", 160.0);
    e.set("sourcePositiony", 630.0);
    e.set("sourcePositionVariancex", 170.0);
    e.set("sourcePositionVariancey", 10.0);
    e.set("startParticleSize", 22.0);
    e.set("startParticleSizeVariance", 8.0);
    e.set("finishParticleSize", 16.0);
    e.set("finishParticleSizeVariance", 6.0);
    e.set("rotationStart", 0.0);
    // Stars begin at any angle and end between 0 and 720 degrees, so they turn by different
    // amounts and in both directions.
    e.set("rotationStartVariance", 180.0);
    e.set("rotationEnd", 360.0);
    e.set("rotationEndVariance", 360.0);
    // With 0.25 of variance each channel lies between 0.5 and 1, which gives mixed light colours
    // without leaving the valid range.
    e.setColor("startColor", 0.75, 0.75, 0.75, 1.0);
    e.setColorVariance("startColor", 0.25, 0.25, 0.25, 0.0);
    // Stars are still half visible when their life ends, so they need to have left the screen by
    // then; lifespan, speed and gravity have to be tuned together.
    e.setColor("finishColor", 0.75, 0.75, 0.75, 0.5);
    e.setColorVariance("finishColor", 0.25, 0.25, 0.25, 0.0);
    e.set("blendFuncSource", 770);
    e.set("blendFuncDestination", 771);
    e.set("yCoordFlipped", 1);
    return definition;
}

}  // namespace

// No picture is drawn here: softDot and whiteStar are stored as functions and run only when called
// with a canvas.
std::vector<ParticleSpec> allParticles() {
    return {goalBurst(), celebration()};
}

std::vector<BitmapFontSpec> allBitmapFonts() {
    BitmapFontStyle hud;
    hud.faceName = "Quibra_Basic";
    hud.size = 44;
    hud.fill = kWhite;
    hud.outline = kInk;
    hud.outlineWidth = 3.5;
    hud.embolden = 1.5;
    hud.shadow = kInk.withAlpha(0.4);
    hud.shadowDy = 3;
    hud.outlineInAlpha = true;
    // Fields not set here, such as fill, outline and shadow, keep the defaults of BitmapFontStyle.
    BitmapFontStyle time;
    time.faceName = "Quibra_Basic";
    time.size = 36;
    time.embolden = 0.8;
    return {{"fonts/main_font.fnt", hud}, {"fonts/time_font_white.fnt", time}};
}

}  // namespace assetgen
