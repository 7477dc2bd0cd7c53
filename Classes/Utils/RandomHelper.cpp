#include "Utils/RandomHelper.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/SystemRandom.h"

using namespace engine;

namespace {

RangeRandom& rangeRandom() {
    static RangeRandom generator;
    return generator;
}

}  // namespace

void RangeRandom::setSeed(unsigned seed) {
    // The words are filled as glibc's srandom fills them: Schrage's form of 16807 * word mod (2^31 - 1)
    // on the seed taken as a signed 32-bit word.
    int32_t word = static_cast<int32_t>(seed == 0 ? 1u : seed);
    _words[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kWords; ++i) {
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        _words[i] = static_cast<uint32_t>(word);
    }
    _front = kSeparation;
    _rear = 0;
    // The first ten rounds of the words are thrown away.
    for (int i = 0; i < 10 * kWords; ++i)
        next();
}

uint32_t RangeRandom::next() {
    _words[_front] += _words[_rear];
    const uint32_t value = _words[_front] >> 1;
    _front = _front + 1 == kWords ? 0 : _front + 1;
    _rear = _rear + 1 == kWords ? 0 : _rear + 1;
    return value;
}

void fgRangeSeed(unsigned seed) {
    rangeRandom().setSeed(seed);
}

float fgRangeRand(float min, float max) {
    // 31 bits: in double the fraction stays below 1.
    const double unit = static_cast<double>(rangeRandom().next()) / 2147483648.0;
    const float value = static_cast<float>(unit * (static_cast<double>(max) - min) + min);
    // Rounding to float may land on max itself, which the range leaves out.
    return value >= max && max > min ? std::nextafter(max, min) : value;
}

uint32_t RandomHelper::randomValue() {
    return engine::systemRandom32();
}

int RandomHelper::getRandInt(int min, int max) {
    ENGINE_ASSERT(max > min, "max > min");
    if (max < min)
        return min;
    // Unsigned arithmetic: the span of the whole int range wraps to 0, meaning every value.
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    const uint32_t r = randomValue();
    const uint32_t offset = span == 0 ? r : r % span;
    return static_cast<int>(static_cast<uint32_t>(min) + offset);
}

bool RandomHelper::coinToss() {
    return randomValue() % 2 == 0;
}

int RandomHelper::getRandomByWeight(const int* weights, int count) {
    uint64_t sum = 0;
    for (int i = 0; weights && i < count; ++i) {
        if (weights[i] > 0)
            sum += static_cast<uint64_t>(weights[i]);
    }
    ENGINE_ASSERT(sum > 0, "weights sum to more than 0");
    if (sum == 0)
        return 0;
    uint64_t r = randomValue() % sum;
    for (int i = 0; i < count; ++i) {
        const uint64_t weight = weights[i] > 0 ? static_cast<uint64_t>(weights[i]) : 0;
        if (weight > r)
            return i;
        r -= weight;
    }
    return 0;
}

void RandomHelper::randomizedArray(ValueVector& values) {
    for (size_t i = values.size(); i-- > 1;) {
        const size_t j = randomValue() % (i + 1);
        std::swap(values[i], values[j]);
    }
}
