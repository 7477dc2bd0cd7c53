// The deadly (red) wall stands apart from every stage's wall colour for every player: its lightness
// alone differs, and the colours stay apart for eyes without red or without green cones. Measured on
// the committed wall frames, as the game draws them.
//
// Colour-vision deficiency is simulated with the matrices of Machado, Oliveira and Fernandes, "A
// Physiologically-based Model for Simulation of Color Vision Deficiency" (IEEE TVCG 15(6), 2009),
// severity 1.0, applied to linear sRGB. Colour difference is CIE 1976 ΔE*ab in CIELAB (D65 white).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

using engine::Director;
using engine::FileUtils;
using engine::SpriteFrameCache;

using Rgb = std::array<double, 3>;  // sRGB components, 0 to 1
using Matrix = std::array<Rgb, 3>;

constexpr Matrix kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};

constexpr double kLightnessGap = 20;
constexpr double kDifferenceGap = 20;

double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double toGamma(double c) {
    c = std::fmin(1.0, std::fmax(0.0, c));
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

Rgb simulate(const Matrix& m, const Rgb& srgb) {
    const Rgb linear = {toLinear(srgb[0]), toLinear(srgb[1]), toLinear(srgb[2])};
    Rgb out;
    for (int i = 0; i < 3; ++i)
        out[i] = toGamma(m[i][0] * linear[0] + m[i][1] * linear[1] + m[i][2] * linear[2]);
    return out;
}

Rgb toLab(const Rgb& srgb) {
    const double r = toLinear(srgb[0]);
    const double g = toLinear(srgb[1]);
    const double b = toLinear(srgb[2]);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double difference(const Rgb& a, const Rgb& b) {
    const Rgb la = toLab(a);
    const Rgb lb = toLab(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

TEST(ColourScienceTest, KnownValues) {
    EXPECT_NEAR(toLab({1, 1, 1})[0], 100, 0.01);
    EXPECT_NEAR(toLab({0, 0, 0})[0], 0, 0.01);
    // sRGB red is L* 53.24, a* 80.09, b* 67.20.
    const Rgb red = toLab({1, 0, 0});
    EXPECT_NEAR(red[0], 53.24, 0.05);
    EXPECT_NEAR(red[1], 80.09, 0.05);
    EXPECT_NEAR(red[2], 67.20, 0.05);
    // Either deficiency leaves greys grey and turns pure red and pure green nearly alike in hue.
    const Rgb grey = simulate(kProtanopia, {0.5, 0.5, 0.5});
    EXPECT_NEAR(grey[0], 0.5, 0.005);
    EXPECT_NEAR(grey[2], 0.5, 0.005);
    EXPECT_LT(
        difference(simulate(kDeuteranopia, {0.8, 0.2, 0.2}), simulate(kDeuteranopia, {0.45, 0.55, 0.2})),
        difference({0.8, 0.2, 0.2}, {0.45, 0.55, 0.2}) / 3);
}

class WallContrastTest : public testing::Test {
protected:
    void SetUp() override {
        engine::NoRenderView* view = engine::NoRenderView::create("walls", 640, 960);
        view->setDesignResolutionSize(320, 480);
        Director::getInstance()->setOpenGLView(view);
        Director::getInstance()->setContentScaleFactor(2.0f);
        FileUtils::getInstance()->setSearchPaths({"images"});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("main_gameimage.plist");
        ASSERT_TRUE(sheet.initWithImageFile("main_gameimage.png"));
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths({});
        Director::getInstance()->end();
    }

    // The mean colour of the frame's opaque pixels, the colour the wall reads as.
    Rgb meanColour(const std::string& frameName) {
        const engine::SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        EXPECT_NE(frame, nullptr) << frameName;
        if (!frame)
            return {0, 0, 0};
        const engine::Rect r = frame->getRectInPixels();
        const int w = static_cast<int>(frame->isRotated() ? r.size.height : r.size.width);
        const int h = static_cast<int>(frame->isRotated() ? r.size.width : r.size.height);
        Rgb sum = {0, 0, 0};
        double count = 0;
        for (int y = static_cast<int>(r.origin.y); y < static_cast<int>(r.origin.y) + h; ++y) {
            for (int x = static_cast<int>(r.origin.x); x < static_cast<int>(r.origin.x) + w; ++x) {
                const uint8_t* p = sheet.getData() + (static_cast<size_t>(y) * sheet.getWidth() + x) * 4;
                if (p[3] < 250)
                    continue;
                for (int c = 0; c < 3; ++c)
                    sum[c] += p[c] / 255.0;
                count += 1;
            }
        }
        EXPECT_GT(count, 0) << frameName << " has no opaque pixel";
        return {sum[0] / std::fmax(count, 1), sum[1] / std::fmax(count, 1), sum[2] / std::fmax(count, 1)};
    }

    engine::Image sheet;
};

TEST_F(WallContrastTest, TheDeadlyWallDiffersFromEveryThemeWallInLightnessAndForColourBlindEyes) {
    const Rgb deadly = meanColour("line_texture_red_2.png");
    for (const char* theme : {"blue", "lightblue", "green", "yellow", "pink", "violet"}) {
        const Rgb wall = meanColour(std::string("line_texture_") + theme + "_2.png");
        SCOPED_TRACE(theme);
        EXPECT_GE(std::fabs(toLab(deadly)[0] - toLab(wall)[0]), kLightnessGap);
        const struct {
            const char* eyes;
            const Matrix& matrix;
        } views[] = {{"normal", kIdentity}, {"protanopia", kProtanopia}, {"deuteranopia", kDeuteranopia}};
        for (const auto& v : views)
            EXPECT_GE(difference(simulate(v.matrix, deadly), simulate(v.matrix, wall)), kDifferenceGap)
                << v.eyes;
    }
}

}  // namespace
