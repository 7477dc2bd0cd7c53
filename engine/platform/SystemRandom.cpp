#include "engine/platform/SystemRandom.h"

#include <unistd.h>

#include <random>

namespace engine {

uint32_t systemRandom32() {
    uint32_t value = 0;
    if (getentropy(&value, sizeof value) == 0)
        return value;
    // A system without the call: the library's device source.
    static std::random_device device;
    return static_cast<uint32_t>(device());
}

}  // namespace engine
