#pragma once
// Typed reads of a stage-map object's property map (as the TMX reader supplies it), its rectangle,
// and its polyline turned into world points.

#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

// Rectangle of "x", "y" (lower-left corner, world points) and "width", "height"; a missing key reads as
// 0 with one logged error line (the reader always supplies all four).
engine::Rect getRectFromProperty(const engine::ValueMap& properties);

// Exactly "true"/"True" gives true and "false"/"False" false; any other text, or a missing key, gives
// `defaultValue`.
bool getObjectsBoolValue(const engine::ValueMap& properties, const std::string& key, bool defaultValue);

// The value converted as the variant converts (text by its leading number, booleans 1/0), or
// `defaultValue` when the key is missing.
float getObjectsFloatValue(const engine::ValueMap& properties, const std::string& key, float defaultValue);
int getObjectsIntValue(const engine::ValueMap& properties, const std::string& key, int defaultValue);
std::string getObjectStringValue(const engine::ValueMap& properties, const std::string& key,
                                 const std::string& defaultValue);

// Point maps {"x", "y"} in whole file pixels, y down, relative to the object, to world points:
// (x ÷ f, −y ÷ f) + origin, f the director's content scale factor. Consecutive equal points collapse
// into one; a closing point equal to the first stays. A point map without "x" or "y" is left out with
// one logged error line.
std::vector<engine::Vec2> getObjectsPolyLinePoints(const engine::ValueVector& points,
                                                   const engine::Vec2& origin);
