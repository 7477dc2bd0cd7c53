#include "engine/base/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

float readBack(const char* text, float) {
    return std::strtof(text, nullptr);
}

double readBack(const char* text, double) {
    return std::strtod(text, nullptr);
}

// The digits and decimal exponent of the fewest significant digits that read back as `value`: the
// correctly rounded text with that many digits, which is also the nearest of them.
template <typename Number>
void shortestDigits(Number value, std::string& digits, int& exponent) {
    char buffer[48];
    for (int precision = 0; precision < std::numeric_limits<Number>::max_digits10; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
        if (readBack(buffer, value) == value)
            break;
    }
    // buffer is "[-]D[.DDD]e±XX".
    const char* p = buffer;
    if (*p == '-')
        ++p;
    digits.clear();
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

std::string exponentForm(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1, std::string::npos);
    }
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        out += '0';
    out += std::to_string(magnitude);
    return out;
}

// A whole number longer than its shortest digits is written exactly, as to_chars does ("33628088",
// not "33628090"): both read back the same, and the exact one is nearer.
std::string plainForm(const std::string& digits, int exponent, double magnitude) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0)
        return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    if (exponent + 1 == count)
        return digits;
    if (exponent + 1 > count) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        return buffer;
    }
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + '.' +
           digits.substr(static_cast<size_t>(exponent + 1));
}

template <typename Number>
std::string shortest(Number value) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0)
        return sign + "0";
    std::string digits;
    int exponent = 0;
    shortestDigits(value, digits, exponent);
    std::string plain = plainForm(digits, exponent, std::fabs(static_cast<double>(value)));
    std::string scientific = exponentForm(digits, exponent);
    // The shorter of the two; plain on a tie.
    return sign + (scientific.size() < plain.size() ? scientific : plain);
}

bool isNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
}

}  // namespace

std::string shortestText(float value) {
    return shortest(value);
}

std::string shortestText(double value) {
    return shortest(value);
}

bool parseNumber(std::string_view text, float& value) {
    // The C reader also takes blanks, a leading '+', hexadecimal, "inf" and "nan": refused here.
    if (text.empty() || text.size() > 64 || text.front() == '+')
        return false;
    for (char c : text) {
        if (!isNumberCharacter(c))
            return false;
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float read = std::strtof(copy.c_str(), &end);
    // A subnormal result also sets ERANGE: only overflow and underflow to zero are out of range.
    if (end != copy.c_str() + copy.size() || !std::isfinite(read) || (errno == ERANGE && read == 0))
        return false;
    value = read;
    return true;
}

}  // namespace engine
