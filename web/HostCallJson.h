#pragma once
// A host call's arguments as a JSON array for the page's host object: texts as strings (quotes,
// backslashes and control characters escaped), numbers as numbers in their shortest text, a null text
// and a number JSON cannot hold (NaN, infinity) as null.

#include <cstddef>
#include <string>

#include "engine/platform/JniHelper.h"

namespace wexolo {

std::string hostArgumentsJson(const engine::JniHelper::Argument* arguments, size_t count);

}  // namespace wexolo
