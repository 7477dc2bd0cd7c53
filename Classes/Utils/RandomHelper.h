#pragma once
// Random numbers from the system's strong random generator (never seeded by the game), and a float
// range from the C library's pseudo-random generator.

#include <cstdint>

#include "engine/base/Value.h"

// A float in [min, max) from rand(): a 31-bit value over 2^31, times (max - min), plus min.
float fgRangeRand(float min, float max);

class RandomHelper {
public:
    // An int in [min, max], both ends included; asserts max > min (and then returns min).
    static int getRandInt(int min, int max);
    // True when the random value is even.
    static bool coinToss();
    // An index in [0, count): index i with probability weights[i] / sum. 0 when the weights sum to
    // nothing (asserted).
    static int getRandomByWeight(const int* weights, int count);
    // Shuffles in place (Fisher-Yates); fewer than two elements stay as they are.
    static void randomizedArray(engine::ValueVector& values);

private:
    // 32 random bits from the kernel's generator.
    static uint32_t randomValue();
};
