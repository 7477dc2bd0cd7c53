/*
 * Reads points, sizes and rectangles from text such as "{{1,2},{3,4}}" by collecting the numbers
 * and treating braces, commas and whitespace alike as separators. Nesting is not checked, so "1 2
 * 3 4" gives the same rectangle. The output is written only once the exact count was found; on
 * failure it keeps its old value.
 */
#include "engine/formats/internal/GeometryString.h"

#include <cstdlib>

namespace engine {

namespace {

bool isSeparator(char c) {
    return c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Exactly `count` numbers and nothing but separators around them.
bool scanNumbers(const std::string& text, float* numbers, int count) {
    const char* p = text.c_str();
    int found = 0;
    while (*p) {
        if (isSeparator(*p)) {
            ++p;
            continue;
        }
        char* end = nullptr;
        double number = strtod(p, &end);
        // strtod leaves end at p when it finds no number, as on a letter. Testing the count before
        // the store keeps a surplus number from landing past the array.
        if (end == p || found == count)
            return false;
        numbers[found++] = static_cast<float>(number);
        p = end;
    }
    return found == count;
}

}  // namespace

bool parseVec2String(const std::string& text, Vec2& out) {
    float n[2];
    if (!scanNumbers(text, n, 2))
        return false;
    out = Vec2(n[0], n[1]);
    return true;
}

bool parseSizeString(const std::string& text, Size& out) {
    float n[2];
    if (!scanNumbers(text, n, 2))
        return false;
    out = Size(n[0], n[1]);
    return true;
}

bool parseRectString(const std::string& text, Rect& out) {
    float n[4];
    if (!scanNumbers(text, n, 4))
        return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

}  // namespace engine
