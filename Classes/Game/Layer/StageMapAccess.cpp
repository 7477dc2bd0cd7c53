/*
 * Reads typed values from a map object's properties and turns its polyline into world points.
 * Every lookup goes through findValue, and the callers differ in what they do about a missing key:
 * the rectangle and the polyline log an error, while the single-value readers quietly return the
 * caller's default.
 */
#include "Game/Layer/StageMapAccess.h"

#include <cfloat>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/app/Director.h"

using namespace engine;

namespace {

// Null when the key is missing.
const Value* findValue(const ValueMap& properties, const std::string& key) {
    // find leaves the map as it is. The returned pointer refers to the entry inside the map, so it
    // must not outlive the map or that entry.
    auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

float rectNumber(const ValueMap& properties, const char* key) {
    const Value* value = findValue(properties, key);
    if (!value) {
        ENGINE_LOG_ERROR("stage map: object has no \"%s\"; reading it as 0", key);
        return 0;
    }
    return value->asFloat();
}

// The tolerance is absolute and tiny, about 1.2e-7. For coordinates of 1 or more, neighbouring
// floats are at least that far apart, so the test amounts to exact equality there.
bool samePoint(const Vec2& a, const Vec2& b) {
    return std::fabs(a.x - b.x) < FLT_EPSILON && std::fabs(a.y - b.y) < FLT_EPSILON;
}

}  // namespace

Rect getRectFromProperty(const ValueMap& properties) {
    float x = rectNumber(properties, "x");
    float y = rectNumber(properties, "y");
    float width = rectNumber(properties, "width");
    float height = rectNumber(properties, "height");
    return Rect(x, y, width, height);
}

bool getObjectsBoolValue(const ValueMap& properties, const std::string& key, bool defaultValue) {
    const Value* value = findValue(properties, key);
    if (!value)
        return defaultValue;
    // Only these four spellings count; "TRUE" or "1" falls through to the default, just like a
    // missing key.
    const std::string text = value->asString();
    if (text == "true" || text == "True")
        return true;
    if (text == "false" || text == "False")
        return false;
    return defaultValue;
}

// The default covers only a missing key. A value that is present is converted and returned, even
// when it comes out as 0.
float getObjectsFloatValue(const ValueMap& properties, const std::string& key, float defaultValue) {
    const Value* value = findValue(properties, key);
    return value ? value->asFloat() : defaultValue;
}

int getObjectsIntValue(const ValueMap& properties, const std::string& key, int defaultValue) {
    const Value* value = findValue(properties, key);
    return value ? value->asInt() : defaultValue;
}

std::string getObjectStringValue(const ValueMap& properties, const std::string& key,
                                 const std::string& defaultValue) {
    const Value* value = findValue(properties, key);
    return value ? value->asString() : defaultValue;
}

std::vector<Vec2> getObjectsPolyLinePoints(const ValueVector& points, const Vec2& origin) {
    const float f = Director::getInstance()->getContentScaleFactor();
    std::vector<Vec2> result;
    result.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const ValueMap& pointMap = points[i].asValueMap();
        const Value* x = findValue(pointMap, "x");
        const Value* y = findValue(pointMap, "y");
        if (!x || !y) {
            ENGINE_LOG_ERROR("stage map: polyline point %zu has no \"x\" or \"y\"; left out", i);
            continue;
        }
        // The file's y runs down and the world's runs up, hence the minus sign. With factor 2 and
        // origin (100, 50), the file point (20, 40) becomes (110, 30).
        const Vec2 point = Vec2(x->asFloat() / f, -y->asFloat() / f) + origin;
        // Compared with the last point kept, not the last one read, so equal points on either side
        // of a dropped one still merge. A, A, B, A becomes A, B, A.
        if (!result.empty() && samePoint(result.back(), point))
            continue;
        result.push_back(point);
    }
    return result;
}
