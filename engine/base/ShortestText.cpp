#include "engine/base/internal/ShortestText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

template <typename T>
std::string shortest(T value) {
    char buffer[64];
#ifdef __cpp_lib_to_chars
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end.ptr);
#else
    // A C++ library without floating-point to_chars (emscripten's): the fewest significant digits that
    // read back to the same number.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buffer, nullptr)) == value)
            break;
    }
    return buffer;
#endif
}

}  // namespace

std::string shortestText(float value) {
    return shortest(value);
}

std::string shortestText(double value) {
    return shortest(value);
}

}  // namespace engine
