#pragma once
// The shortest text that reads back to the same number, in plain notation where that is shorter
// ("320", "0.1", "1e+300"), as std::to_chars writes it.

#include <string>

namespace engine {

std::string shortestText(float value);
std::string shortestText(double value);

}  // namespace engine
