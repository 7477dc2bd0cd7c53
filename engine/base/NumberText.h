#pragma once
// Numbers as text, the same bytes on every toolchain: the shortest text that reads back as the same
// number, in plain or exponent notation, whichever is shorter ("320", "0.1", "1e+300", "1e-05"), as
// std::to_chars writes it; and a strict reader. Written over the C library because the C++ library of
// one of our toolchains (emscripten's) has no floating-point to_chars.

#include <string>
#include <string_view>

namespace engine {

std::string shortestText(float value);
std::string shortestText(double value);

// The whole of `text` as a number, as std::from_chars reads it (an optional '-', digits with an
// optional '.', an optional exponent); false for anything else, a number out of range, infinity or NaN.
bool parseNumber(std::string_view text, float& value);

}  // namespace engine
