/* Read before any of Chipmunk's headers (the build includes it first in Chipmunk's own sources and in
   ours): Chipmunk names its maths through fixed macros, which are pointed here at the portable
   functions. fmod, floor, ceil and sqrt stay the C library's: IEEE defines their results exactly. */
#pragma once

#include <chipmunk/chipmunk_types.h>

#include "engine/base/PortableMath.h"

#if !CP_USE_DOUBLES
#error "the portable maths is wired for Chipmunk's double build"
#endif

#undef cpfsin
#undef cpfcos
#undef cpfacos
#undef cpfatan2
#undef cpfexp
#undef cpfpow
#define cpfsin engine_sin
#define cpfcos engine_cos
#define cpfacos engine_acos
#define cpfatan2 engine_atan2
#define cpfexp engine_exp
#define cpfpow engine_pow
