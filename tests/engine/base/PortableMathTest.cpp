// The portable maths: within a unit in the last place of the true value (computed in long double by
// the C library) over sweeps of the arguments the world meets and far beyond, and the special values
// of the C standard's annex F.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "engine/base/PortableMath.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |value - truth| in units of the last place of the double nearest the truth.
double ulpsOff(double value, long double truth) {
    // The unit is taken at the rounded truth, as the gap to the next double of larger magnitude.
    // For a truth of 1 that is 2^-52, so a result one double higher is 1 unit off, and a correctly
    // rounded one is at most about half a unit off. The truth must round to a finite double, since
    // the gap at infinity is NaN.
    const double nearest = static_cast<double>(truth);
    const double ulp = std::nextafter(std::fabs(nearest), kInf) - std::fabs(nearest);
    // The subtraction is done in long double to keep the part of the truth that a double cannot
    // hold; rounding the truth first would hide errors of a fraction of a unit.
    return static_cast<double>(std::fabs(static_cast<long double>(value) - truth) / ulp);
}

// The same measure with the spacing of floats, 2^-23 at 1. Measured in units of a double, an
// ordinary float rounding error would count as hundreds of millions.
double ulpsOffFloat(float value, long double truth) {
    const float nearest = static_cast<float>(truth);
    const float ulp =
        std::nextafter(std::fabs(nearest), std::numeric_limits<float>::infinity()) - std::fabs(nearest);
    return static_cast<double>(std::fabs(static_cast<long double>(value) - truth) / ulp);
}

// One function over a rectangle of arguments, x and y being drawn independently. Functions of one
// argument ignore y and give it the range 0 to 0. For atan2 the first argument is the ordinate, so
// xLow and xHigh bound what its lambdas call y.
struct Sweep {
    const char* label;
    std::function<double(double, double)> ours;
    std::function<long double(long double, long double)> truth;
    double xLow, xHigh, yLow, yHigh;
    double bound;  // ulps
};

TEST(PortableMathTest, DoubleResultsStayWithinTheirBoundOfTheTruth) {
    const Sweep sweeps[] = {
        {"sin, a few turns", [](double x, double) { return engine_sin(x); },
         [](long double x, long double) { return sinl(x); }, -20, 20, 0, 0, 1},
        {"sin, small angles", [](double x, double) { return engine_sin(x); },
         [](long double x, long double) { return sinl(x); }, -1e-3, 1e-3, 0, 0, 1},
        {"sin, many turns", [](double x, double) { return engine_sin(x); },
         [](long double x, long double) { return sinl(x); }, -1e5, 1e5, 0, 0, 1},
        {"cos, a few turns", [](double x, double) { return engine_cos(x); },
         [](long double x, long double) { return cosl(x); }, -20, 20, 0, 0, 1},
        {"cos, many turns", [](double x, double) { return engine_cos(x); },
         [](long double x, long double) { return cosl(x); }, -1e5, 1e5, 0, 0, 1},
        {"atan2, all quadrants", [](double y, double x) { return engine_atan2(y, x); },
         [](long double y, long double x) { return atan2l(y, x); }, -100, 100, -100, 100, 1},
        {"atan2, near the axes", [](double y, double x) { return engine_atan2(y, x); },
         [](long double y, long double x) { return atan2l(y, x); }, -1e-6, 1e-6, 1, 2, 1},
        {"acos", [](double x, double) { return engine_acos(x); },
         [](long double x, long double) { return acosl(x); }, -1, 1, 0, 0, 1.5},
        {"exp", [](double x, double) { return engine_exp(x); },
         [](long double x, long double) { return expl(x); }, -700, 700, 0, 0, 1},
        {"exp, near 0", [](double x, double) { return engine_exp(x); },
         [](long double x, long double) { return expl(x); }, -1e-3, 1e-3, 0, 0, 1},
        {"pow, bias to a time step", [](double x, double y) { return engine_pow(x, y); },
         [](long double x, long double y) { return powl(x, y); }, 1e-6, 1, 0, 0.1, 1},
        {"pow, wide", [](double x, double y) { return engine_pow(x, y); },
         [](long double x, long double y) { return powl(x, y); }, 1e-3, 1e3, -60, 60, 1},
    };
    // The fixed seed makes a failing point come back on the next run. One generator serves all the
    // sweeps in turn, so adding or moving a sweep changes the points drawn by those after it.
    std::mt19937_64 random(26);
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.label);
        std::uniform_real_distribution<double> xs(s.xLow, s.xHigh), ys(s.yLow, s.yHigh);
        for (int i = 0; i < 20000; ++i) {
            const double x = xs(random);
            // Drawn even when the function ignores it, so every sweep takes its points in the same
            // way.
            const double y = ys(random);
            // An ASSERT, so the first point out of bounds ends the test instead of printing up to
            // 20000 failures; the sweeps after it are then not run.
            ASSERT_LE(ulpsOff(s.ours(x, y), s.truth(x, y)), s.bound) << "at " << x << ", " << y;
        }
    }
}

TEST(PortableMathTest, FloatResultsAreWithinOneUnitOfTheTruth) {
    // Both arguments come from the one range low to high, so atan2f and hypotf meet all sign
    // combinations. sinf and cosf ignore the second.
    struct Case {
        const char* label;
        std::function<float(float, float)> ours;
        std::function<long double(long double, long double)> truth;
        float low, high;
    };
    const Case cases[] = {
        {"sinf", [](float x, float) { return engine_sinf(x); },
         [](long double x, long double) { return sinl(x); }, -100, 100},
        {"cosf", [](float x, float) { return engine_cosf(x); },
         [](long double x, long double) { return cosl(x); }, -100, 100},
        {"atan2f", [](float y, float x) { return engine_atan2f(y, x); },
         [](long double y, long double x) { return atan2l(y, x); }, -500, 500},
        {"hypotf", [](float x, float y) { return engine_hypotf(x, y); },
         [](long double x, long double y) { return sqrtl(x * x + y * y); }, -500, 500},
    };
    std::mt19937 random(26);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::uniform_real_distribution<float> values(c.low, c.high);
        for (int i = 0; i < 20000; ++i) {
            const float a = values(random);
            const float b = values(random);
            // The floats widen to long double exactly, so the truth is computed for the very
            // arguments the engine function received.
            ASSERT_LE(ulpsOffFloat(c.ours(a, b), c.truth(a, b)), 1.0) << "at " << a << ", " << b;
        }
    }
}

// Same value and, for zeros, the same sign; any NaN matches a NaN.
void expectSame(double actual, double expected) {
    // NaN compares unequal even to itself, so it has to be handled before the equality check,
    // which it would always fail.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
        return;
    }
    EXPECT_EQ(actual, expected);
    // The equality above holds between 0 and -0, so only the sign bit can tell a wrong zero, as in
    // atan2(-1, inf), which must give -0.
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << actual;
}

TEST(PortableMathTest, SpecialValuesFollowTheCStandard) {
    // The double nearest pi. The table is compared exactly, with no tolerance, so the results
    // built on it must match to the last bit. Dividing by 2 or 4 adds no rounding of its own.
    const double pi = 3.141592653589793;
    // The engine functions are called while the table is being built; the loop below only
    // compares. The results of hypotf widen to double, which is exact, and that is why its 1e-30
    // case expects the float 1e-30f widened and not the double 1e-30, a different number.
    struct Case {
        const char* label;
        double actual;
        double expected;
    };
    const Case cases[] = {
        {"sin(-0)", engine_sin(-0.0), -0.0},
        {"sin(inf)", engine_sin(kInf), kNaN},
        {"cos(0)", engine_cos(0.0), 1.0},
        {"cos(nan)", engine_cos(kNaN), kNaN},
        {"atan2(0, 1)", engine_atan2(0.0, 1.0), 0.0},
        {"atan2(-0, 1)", engine_atan2(-0.0, 1.0), -0.0},
        {"atan2(0, -1)", engine_atan2(0.0, -1.0), pi},
        {"atan2(-0, -0)", engine_atan2(-0.0, -0.0), -pi},
        {"atan2(1, 0)", engine_atan2(1.0, 0.0), pi / 2},
        {"atan2(-1, -0)", engine_atan2(-1.0, -0.0), -pi / 2},
        {"atan2(1, -inf)", engine_atan2(1.0, -kInf), pi},
        {"atan2(-1, inf)", engine_atan2(-1.0, kInf), -0.0},
        {"atan2(inf, inf)", engine_atan2(kInf, kInf), pi / 4},
        {"atan2(-inf, -inf)", engine_atan2(-kInf, -kInf), -3 * pi / 4},
        {"atan2(1, 1)", engine_atan2(1.0, 1.0), pi / 4},
        {"atan2(nan, 1)", engine_atan2(kNaN, 1.0), kNaN},
        {"acos(1)", engine_acos(1.0), 0.0},
        {"acos(-1)", engine_acos(-1.0), pi},
        {"acos(2)", engine_acos(2.0), kNaN},
        {"exp(0)", engine_exp(0.0), 1.0},
        {"exp(1000)", engine_exp(1000.0), kInf},
        {"exp(-1000)", engine_exp(-1000.0), 0.0},
        {"exp(-inf)", engine_exp(-kInf), 0.0},
        {"pow(nan, 0)", engine_pow(kNaN, 0.0), 1.0},
        {"pow(1, nan)", engine_pow(1.0, kNaN), 1.0},
        {"pow(2, nan)", engine_pow(2.0, kNaN), kNaN},
        {"pow(-2, 3)", engine_pow(-2.0, 3.0), -8.0},
        {"pow(-2, 2)", engine_pow(-2.0, 2.0), 4.0},
        {"pow(-2, 0.5)", engine_pow(-2.0, 0.5), kNaN},
        {"pow(2, 10)", engine_pow(2.0, 10.0), 1024.0},
        {"pow(9, 0.5)", engine_pow(9.0, 0.5), 3.0},
        {"pow(0, -1)", engine_pow(0.0, -1.0), kInf},
        {"pow(-0, -3)", engine_pow(-0.0, -3.0), -kInf},
        {"pow(-0, 3)", engine_pow(-0.0, 3.0), -0.0},
        {"pow(-0, 2)", engine_pow(-0.0, 2.0), 0.0},
        {"pow(-1, inf)", engine_pow(-1.0, kInf), 1.0},
        {"pow(0.5, inf)", engine_pow(0.5, kInf), 0.0},
        {"pow(0.5, -inf)", engine_pow(0.5, -kInf), kInf},
        {"pow(2, -inf)", engine_pow(2.0, -kInf), 0.0},
        {"pow(-inf, -3)", engine_pow(-kInf, -3.0), -0.0},
        {"pow(-inf, 3)", engine_pow(-kInf, 3.0), -kInf},
        {"pow(inf, -2)", engine_pow(kInf, -2.0), 0.0},
        {"pow(10, 400)", engine_pow(10.0, 400.0), kInf},
        {"pow(10, -400)", engine_pow(10.0, -400.0), 0.0},
        {"pow(-10, 401)", engine_pow(-10.0, 401.0), -kInf},
        {"hypotf(inf, nan)", engine_hypotf(std::numeric_limits<float>::infinity(), std::nanf("")), kInf},
        {"hypotf(3, 4)", engine_hypotf(3, 4), 5.0},
        {"hypotf(1e-30, 0)", engine_hypotf(1e-30f, 0), static_cast<double>(1e-30f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Failures here do not stop the loop, so one run reports every special value that is
        // wrong.
        expectSame(c.actual, c.expected);
    }
}

TEST(PortableMathTest, ResultsNeverLeaveTheirRangeForHugeAngles) {
    // Beyond 2^20 quarter turns the reduction gives up digits, never its range or its symmetry.
    for (double x : {1e7, 1e15, 1e300, -1e300}) {
        // 2^20 quarter turns are about 1.65 million radians, so even 1e7 lies beyond that point.
        // The results are not compared with the true sine and cosine here, only with the
        // properties that must survive the lost digits.
        SCOPED_TRACE(x);
        const double s = engine_sin(x), c = engine_cos(x);
        EXPECT_LE(std::fabs(s), 1.0);
        EXPECT_LE(std::fabs(c), 1.0);
        // Sine and cosine must still belong to one and the same angle, even if that angle is
        // inexact. The tolerance is between four and five times the spacing of doubles at 1.
        EXPECT_NEAR(s * s + c * c, 1.0, 1e-15);
        // The symmetry is exact, not approximate: negating the angle must flip the sign of the
        // sine and change no other bit of its value.
        EXPECT_EQ(engine_sin(-x), -s);
    }
}

}  // namespace
