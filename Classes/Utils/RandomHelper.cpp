#include "Utils/RandomHelper.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/SystemRandom.h"

using namespace engine;

float fgRangeRand(float min, float max) {
    // rand() gives 31 bits here (RAND_MAX is 2^31 - 1); in double the fraction stays below 1.
    const double unit = static_cast<double>(std::rand()) / 2147483648.0;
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
