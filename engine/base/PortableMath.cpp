#include "engine/base/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Only exactly rounded operations are used here (+ - * / sqrt, floor, fmod, frexp, ldexp); the build
// forbids contracting a * b + c into one rounding, which would differ between CPUs. Intermediate
// values are carried as unevaluated sums hi + lo where one rounding would cost more than a tenth of
// the last place.

namespace {

struct Pair {
    double hi;
    double lo;
};

// a + b exactly, whatever their magnitudes.
Pair twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly, for |a| >= |b|.
Pair fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp's split into two halves of 26 bits, so that products of halves are exact.
Pair split(double a) {
    const double c = 134217729.0 * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a * b exactly (Dekker), for products far from overflow.
Pair twoProduct(double a, double b) {
    const double p = a * b;
    const Pair as = split(a);
    const Pair bs = split(b);
    return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

// Horner's scheme, highest coefficient last.
template <int N>
double polynomial(double z, const double (&c)[N]) {
    double p = c[N - 1];
    for (int i = N - 2; i >= 0; --i)
        p = c[i] + z * p;
    return p;
}

// pi/2 in three pieces of 33 bits and a tail: k times each piece is exact for k below 2^20.
constexpr double kPio2Piece1 = 0x1.921fb544p+0;
constexpr double kPio2Piece2 = 0x1.0b4611a6p-34;
constexpr double kPio2Piece3 = 0x1.3198a2ep-69;
constexpr double kPio2Tail = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kQuarterTurnsExact = 0x1p20;
constexpr Pair kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr Pair kPio2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// x - k * pi/2 as hi + lo in about [-pi/4, pi/4], and k. Beyond 2^20 quarter turns (a body spinning
// for days) x is first brought into one turn by the exact remainder of 2 * pi rounded to a double:
// still the same bits everywhere, with fewer correct digits.
Pair reduceQuarterTurns(double x, int& quadrant) {
    if (std::fabs(x) * kTwoOverPi >= kQuarterTurnsExact)
        x = std::fmod(x, 2 * kPi.hi);
    const double k = std::floor(x * kTwoOverPi + 0.5);
    const double a = x - k * kPio2Piece1;
    const Pair s = twoSum(a, -(k * kPio2Piece2));
    const Pair t = twoSum(s.hi, -(k * kPio2Piece3));
    quadrant = static_cast<int>(k - 4 * std::floor(k * 0.25));
    return twoSum(t.hi, (s.lo + t.lo) - k * kPio2Tail);
}

// Taylor coefficients: within [-pi/4, pi/4] the first term left out is below 2^-70 of the result.
constexpr double kSinCoefficients[] = {-1.0 / 6.0,
                                       1.0 / 120.0,
                                       -1.0 / 5040.0,
                                       1.0 / 362880.0,
                                       -1.0 / 39916800.0,
                                       1.0 / 6227020800.0,
                                       -1.0 / 1307674368000.0,
                                       1.0 / 355687428096000.0,
                                       -1.0 / 121645100408832000.0,
                                       1.0 / 51090942171709440000.0};
constexpr double kCosCoefficients[] = {1.0 / 24.0,
                                       -1.0 / 720.0,
                                       1.0 / 40320.0,
                                       -1.0 / 3628800.0,
                                       1.0 / 479001600.0,
                                       -1.0 / 87178291200.0,
                                       1.0 / 20922789888000.0,
                                       -1.0 / 6402373705728000.0,
                                       1.0 / 2432902008176640000.0};

// sin(r + rl) for |r| <= pi/4 + a little, rl below r's last place.
double sinKernel(Pair r) {
    const double z = r.hi * r.hi;
    return r.hi + (r.hi * z * polynomial(z, kSinCoefficients) + r.lo * (1 - 0.5 * z));
}

// cos(r + rl) = 1 - r^2/2 + r^4 Q(r^2) - r rl, with r^2 exact so that 1 - r^2/2 keeps every bit.
double cosKernel(Pair r) {
    const Pair z = twoProduct(r.hi, r.hi);
    const double half = 0.5 * z.hi;
    const double w = 1 - half;
    const double tail = ((1 - w) - half) - 0.5 * z.lo;
    return w + (tail + (z.hi * z.hi * polynomial(z.hi, kCosCoefficients) - r.hi * r.lo));
}

// atan(k/8) for k = 0..8, as hi + lo.
constexpr Pair kAtanEighths[] = {{0, 0},
                                 {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
                                 {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
                                 {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
                                 {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
                                 {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
                                 {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
                                 {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
                                 {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55}};
// atan(u) = u + u^3 A(u^2) for |u| <= 1/16: the first term left out is below 2^-60 of u.
constexpr double kAtanCoefficients[] = {-1.0 / 3.0,  1.0 / 5.0,  -1.0 / 7.0, 1.0 / 9.0,
                                        -1.0 / 11.0, 1.0 / 13.0, -1.0 / 15.0};

// atan(n / d) for 0 <= n <= d, d finite, as hi + lo: atan(c) + atan((t - c) / (1 + t c)) with
// t = n / d and c the nearest eighth. The quotients are carried as pairs: atan(c) - |u| may lose a bit.
Pair atanRatio(double n, double d) {
    const double t = n / d;
    const Pair tp = twoProduct(t, d);
    const double tl = ((n - tp.hi) - tp.lo) / d;
    const int k = static_cast<int>(t * 8 + 0.5);
    double u = t;
    double ul = tl;
    if (k != 0) {
        const double c = k * 0.125;
        // t - c is exact: t lies within a sixteenth of c, and c is at least an eighth.
        const Pair num = twoSum(t - c, tl);
        const Pair tc = twoProduct(t, c);
        const Pair den = fastTwoSum(1, tc.hi);
        const double denLo = den.lo + (tc.lo + tl * c);
        u = num.hi / den.hi;
        const Pair q = twoProduct(u, den.hi);
        ul = ((((num.hi - q.hi) - q.lo) + num.lo) - u * denLo) / den.hi;
    }
    const double z = u * u;
    const Pair base = kAtanEighths[k];
    const Pair sum = fastTwoSum(base.hi, u);
    return {sum.hi, sum.lo + (base.lo + (ul + u * z * polynomial(z, kAtanCoefficients)))};
}

// ln 2 with its high part short enough that k * hi is exact for any exponent k.
constexpr double kLn2Hi = 0x1.62e42fefa38p-1;
constexpr double kLn2Lo = 0x1.ef35793c7673p-45;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kSqrtHalf = 0.70710678118654752440;

// log(1 + f) = 2 atanh(s) = 2s + (2/3) s^3 + s^5 A(s^2), s = f / (2 + f): with |s| <= 0.172 the first
// term left out is below 2^-62 of the result. The first two terms are summed as pairs: times a large
// exponent, as pow needs it, their roundings would show.
constexpr Pair kTwoThirds = {0x1.5555555555555p-1, 0x1.5555555555555p-55};
constexpr double kAtanhCoefficients[] = {2.0 / 5.0,  2.0 / 7.0,  2.0 / 9.0,  2.0 / 11.0,
                                         2.0 / 13.0, 2.0 / 15.0, 2.0 / 17.0, 2.0 / 19.0,
                                         2.0 / 21.0, 2.0 / 23.0, 2.0 / 25.0};

// log(x) as hi + lo for finite x > 0, to about 2^-66 of the result.
Pair logPair(double x) {
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < kSqrtHalf) {
        m *= 2;
        --e;
    }
    const double f = m - 1;  // exact
    const Pair d = fastTwoSum(2, f);
    const double sHi = f / d.hi;
    const Pair p = twoProduct(sHi, d.hi);
    const double sLo = (((f - p.hi) - p.lo) - sHi * d.lo) / d.hi;
    const Pair square = twoProduct(sHi, sHi);
    Pair cube = twoProduct(sHi, square.hi);
    cube.lo += sHi * square.lo + 3 * square.hi * sLo;
    Pair third = twoProduct(cube.hi, kTwoThirds.hi);
    third.lo += cube.lo * kTwoThirds.hi + cube.hi * kTwoThirds.lo;
    const double z = square.hi;
    const double rest = sHi * z * z * polynomial(z, kAtanhCoefficients);
    const double ke = e;
    const Pair a = twoSum(ke * kLn2Hi, 2 * sHi);
    const Pair b = twoSum(a.hi, third.hi);
    return fastTwoSum(b.hi, (a.lo + b.lo) + (ke * kLn2Lo + 2 * sLo + third.lo + rest));
}

// exp(r) - 1 - r = r^2 E(r) for |r| <= ln2/2 + a little: the first term left out is below 2^-62.
constexpr double kExpCoefficients[] = {
    1.0 / 2.0,         1.0 / 6.0,          1.0 / 24.0,          1.0 / 120.0,          1.0 / 720.0,
    1.0 / 5040.0,      1.0 / 40320.0,      1.0 / 362880.0,      1.0 / 3628800.0,      1.0 / 39916800.0,
    1.0 / 479001600.0, 1.0 / 6227020800.0, 1.0 / 87178291200.0, 1.0 / 1307674368000.0};
constexpr double kExpOverflow = 709.782712893384;
constexpr double kExpUnderflow = -745.1332191019412;

// exp(hi + lo), lo below hi's last place.
double expPair(double hi, double lo) {
    if (hi > kExpOverflow)
        return std::numeric_limits<double>::infinity();
    if (hi < kExpUnderflow)
        return 0;
    const double k = std::floor(hi * kInvLn2 + 0.5);
    const Pair r = twoSum(hi - k * kLn2Hi, -(k * kLn2Lo));  // the first difference is exact
    const double rl = r.lo + lo;
    const double p = r.hi * r.hi * polynomial(r.hi, kExpCoefficients);
    // exp(r + rl) = exp(r) (1 + rl), exp(r) = 1 + r + p.
    const Pair s = twoSum(r.hi, p + rl * ((1 + r.hi) + p));
    const Pair one = fastTwoSum(1, s.hi);
    return std::ldexp(one.hi + (one.lo + s.lo), static_cast<int>(k));
}

bool isOddInteger(double y) {
    return std::fabs(y) < 0x1p53 && std::fmod(y, 2.0) != 0 && std::floor(y) == y;
}

}  // namespace

extern "C" {

// Below this sin(x) rounds to x and cos(x) to 1.
constexpr double kTinyAngle = 0x1p-27;

double engine_sin(double x) {
    if (!std::isfinite(x))
        return x - x;
    if (std::fabs(x) < kTinyAngle)
        return x;
    int quadrant = 0;
    const Pair r = reduceQuarterTurns(x, quadrant);
    switch (quadrant) {
        case 0:
            return sinKernel(r);
        case 1:
            return cosKernel(r);
        case 2:
            return -sinKernel(r);
        default:
            return -cosKernel(r);
    }
}

double engine_cos(double x) {
    if (!std::isfinite(x))
        return x - x;
    if (std::fabs(x) < kTinyAngle)
        return 1;
    int quadrant = 0;
    const Pair r = reduceQuarterTurns(x, quadrant);
    switch (quadrant) {
        case 0:
            return cosKernel(r);
        case 1:
            return -sinKernel(r);
        case 2:
            return -cosKernel(r);
        default:
            return sinKernel(r);
    }
}

double engine_atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y))
        return x + y;
    const double sign = std::signbit(y) ? -1.0 : 1.0;
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    if (ay == 0)
        return std::signbit(x) ? sign * kPi.hi : y;
    if (std::isinf(ax) && std::isinf(ay))
        return sign * (std::signbit(x) ? 3 * kPio2.hi * 0.5 : kPio2.hi * 0.5);
    if (ax == 0 || std::isinf(ay))
        return sign * kPio2.hi;
    const bool steep = ay > ax;
    Pair a = std::isinf(ax) ? Pair{0, 0} : steep ? atanRatio(ax, ay) : atanRatio(ay, ax);
    if (steep) {
        const Pair d = twoSum(kPio2.hi, -a.hi);
        a = {d.hi, d.lo + (kPio2.lo - a.lo)};
    }
    if (std::signbit(x)) {
        const Pair d = twoSum(kPi.hi, -a.hi);
        a = {d.hi, d.lo + (kPi.lo - a.lo)};
    }
    return sign * (a.hi + a.lo);
}

double engine_acos(double x) {
    if (!(std::fabs(x) <= 1))
        return std::numeric_limits<double>::quiet_NaN();
    // 1 - x^2 with x^2 exact, so that one rounding is all that reaches the square root.
    const Pair square = twoProduct(x, x);
    return engine_atan2(std::sqrt((1 - square.hi) - square.lo), x);
}

double engine_exp(double x) {
    if (std::isnan(x))
        return x + x;
    return expPair(x, 0);
}

double engine_pow(double x, double y) {
    if (y == 0 || x == 1)
        return 1;
    if (std::isnan(x) || std::isnan(y))
        return x + y;
    const double inf = std::numeric_limits<double>::infinity();
    const double ax = std::fabs(x);
    if (std::isinf(y)) {
        if (ax == 1)
            return 1;
        return (ax < 1) == (y < 0) ? inf : 0;
    }
    const bool odd = isOddInteger(y);
    const bool negative = std::signbit(x) && odd;
    if (ax == 0 || std::isinf(ax)) {
        const bool huge = (ax == 0) == (y < 0);
        const double magnitude = huge ? inf : 0;
        return negative ? -magnitude : magnitude;
    }
    if (x < 0 && std::floor(y) != y)
        return std::numeric_limits<double>::quiet_NaN();
    // The physics step raises the same bias to the same time step every step: the last power is kept.
    thread_local uint64_t lastX = 0, lastY = 0;
    thread_local double lastPower = 0;
    uint64_t xBits = 0, yBits = 0;
    std::memcpy(&xBits, &x, sizeof x);
    std::memcpy(&yBits, &y, sizeof y);
    if (xBits == lastX && yBits == lastY && lastX != 0)
        return lastPower;
    const Pair l = logPair(ax);
    const double w = y * l.hi;
    double result;
    if (w > kExpOverflow + 1) {
        result = inf;
    } else if (w < kExpUnderflow - 1) {
        result = 0;
    } else {
        const Pair p = twoProduct(y, l.hi);
        result = expPair(p.hi, p.lo + y * l.lo);
    }
    lastX = xBits;
    lastY = yBits;
    lastPower = negative ? -result : result;
    return lastPower;
}

float engine_sinf(float x) {
    return static_cast<float>(engine_sin(x));
}

float engine_cosf(float x) {
    return static_cast<float>(engine_cos(x));
}

float engine_atan2f(float y, float x) {
    return static_cast<float>(engine_atan2(y, x));
}

float engine_hypotf(float x, float y) {
    if (std::isinf(x) || std::isinf(y))
        return std::numeric_limits<float>::infinity();
    // Squares of floats are exact in double and cannot overflow it.
    const double dx = x;
    const double dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // extern "C"
