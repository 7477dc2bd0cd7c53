#pragma once
// The geometry strings of sprite-sheet property lists: "{a,b}" for points and sizes,
// "{{x,y},{w,h}}" for rectangles. Numbers are scanned in order (fractions, negatives and exponents
// allowed); braces, commas and spaces between them are ignored.

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

// False (and `out` untouched) when the text does not hold exactly the numbers the shape needs.
bool parseVec2String(const std::string& text, Vec2& out);
bool parseSizeString(const std::string& text, Size& out);
// The four numbers in order: origin x, origin y, width, height, with no change of axis.
bool parseRectString(const std::string& text, Rect& out);

}  // namespace engine
