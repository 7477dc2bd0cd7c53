#pragma once
// The transcendental functions whose results decide the physics world, computed with IEEE additions,
// multiplications, divisions and square roots only (all exactly rounded), so that every CPU and C
// library gives the same bits: glibc, musl and bionic each round sin, cos, atan2, pow and exp their own
// way. Errors stay below about one unit in the last place. Callable from C: the physics library's own
// maths goes through them too.

#ifdef __cplusplus
extern "C" {
#endif

double engine_sin(double x);
double engine_cos(double x);
double engine_atan2(double y, double x);
double engine_acos(double x);
double engine_exp(double x);
double engine_pow(double x, double y);

float engine_sinf(float x);
float engine_cosf(float x);
float engine_atan2f(float y, float x);
float engine_hypotf(float x, float y);

#ifdef __cplusplus
}

namespace engine::math {

inline double sin(double x) {
    return engine_sin(x);
}
inline double cos(double x) {
    return engine_cos(x);
}
inline double atan2(double y, double x) {
    return engine_atan2(y, x);
}
inline float sin(float x) {
    return engine_sinf(x);
}
inline float cos(float x) {
    return engine_cosf(x);
}
inline float atan2(float y, float x) {
    return engine_atan2f(y, x);
}
inline float hypot(float x, float y) {
    return engine_hypotf(x, y);
}

}  // namespace engine::math
#endif
