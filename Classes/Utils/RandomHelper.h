#pragma once
// Random numbers from the system's strong random generator (never seeded by the game), and a float
// range from a seeded pseudo-random generator of our own, the same on every C library.

#include <cstdint>

#include "engine/base/Value.h"

// glibc's random(): an additive lagged Fibonacci generator of 31 words, seeded through the Lehmer
// generator, reproduced so that the blast's shake draws the same numbers on glibc, musl and bionic
// (their rand() differ, and the shake moves the world).
class RangeRandom {
public:
    explicit RangeRandom(unsigned seed = 1) { setSeed(seed); }
    // As srandom(seed): 0 counts as 1.
    void setSeed(unsigned seed);
    // The next value in [0, 2^31).
    uint32_t next();

private:
    static constexpr int kWords = 31;
    static constexpr int kSeparation = 3;
    uint32_t _words[kWords];
    int _front = kSeparation;
    int _rear = 0;
};

// A float in [min, max) from the process's RangeRandom: a 31-bit value over 2^31, times (max - min),
// plus min.
float fgRangeRand(float min, float max);
// Restarts fgRangeRand's sequence, as srand(seed) restarted the C library's; a process starts at seed 1.
void fgRangeSeed(unsigned seed);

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
