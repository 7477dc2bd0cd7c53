// Typed property reads with defaults, rectangles and polylines in world points, alone and on what the
// TMX reader makes of a small stage map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Layer/StageMapAccess.h"
#include "GeometryTestSupport.h"
#include "engine/app/Director.h"
#include "engine/formats/TMXMapInfo.h"
#include "support/LogCapture.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

// Checks the helpers that turn the loosely typed property maps of a stage map into booleans,
// numbers, text, rectangles and world points. Most tests build small maps by hand to pin down
// defaults, odd spellings and missing keys; the last one runs the same helpers on a parsed fixture
// map. Polyline points stay in file pixels with y down, so their conversion needs the director's
// content scale factor, which has to be set first. The object's own position arrives from the
// reader already in points with y up.
class StageMapAccessTest : public testing::Test {
protected:
    void TearDown() override { engine::Director::getInstance()->end(); }
    static void setContentScale(float f) { engine::Director::getInstance()->setContentScaleFactor(f); }
};

// A point as the polyline list holds it: whole file pixels, relative to the object's origin.
ValueMap pointMap(int x, int y) {
    return ValueMap{{"x", Value(x)}, {"y", Value(y)}};
}

ValueVector polyline(const std::vector<std::pair<int, int>>& points) {
    ValueVector list;
    for (const auto& p : points)
        list.emplace_back(pointMap(p.first, p.second));
    return list;
}

void expectPoints(const std::vector<Vec2>& got, const std::vector<Vec2>& expected) {
    // A failed ASSERT leaves this helper only, not the calling test, but it keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_FLOAT_EQ(got[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(got[i].y, expected[i].y);
    }
}

TEST_F(StageMapAccessTest, BoolValueAcceptsOnlyTheFourSpellings) {
    struct Case {
        const char* label;
        Value value;
        bool defaultValue;
        bool expected;
    };
    // The defaults are picked to expose a wrong conversion. Recognised spellings have the opposite
    // default, and "1" and "0" have the default that a numeric reading would contradict. The match
    // is exact, so other capitals or a leading space fall back to the default.
    const Case cases[] = {
        {"true", Value("true"), false, true},
        {"True", Value("True"), false, true},
        {"false", Value("false"), true, false},
        {"False", Value("False"), true, false},
        {"TRUE keeps default", Value("TRUE"), false, false},
        {"1 keeps default", Value("1"), false, false},
        {"0 keeps default", Value("0"), true, true},
        {"yes keeps default", Value("yes"), true, true},
        {"empty keeps default", Value(""), true, true},
        {"padded keeps default", Value(" true"), false, false},
        {"boolean value true", Value(true), false, true},
        {"boolean value false", Value(false), true, false},
        {"integer 1 keeps default", Value(1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ValueMap properties{{"no_image", c.value}};
        EXPECT_EQ(getObjectsBoolValue(properties, "no_image", c.defaultValue), c.expected);
    }
    // With the key absent, both defaults must come back; a fixed answer would fail one of the two.
    EXPECT_TRUE(getObjectsBoolValue(ValueMap{}, "no_image", true));
    EXPECT_FALSE(getObjectsBoolValue(ValueMap{}, "no_image", false));
}

TEST_F(StageMapAccessTest, NumbersConvertFromTextByTheirLeadingNumber) {
    struct Case {
        const char* label;
        Value value;
        int expectedInt;
        float expectedFloat;
    };
    // A key that is present never yields the default, even when its text holds no number: "abc"
    // and "" read as 0. The integer read drops the fraction, so "2.75" gives 2 and 4.9 gives 4.
    const Case cases[] = {
        {"integer text", Value("3"), 3, 3.0f},        {"negative text", Value("-12"), -12, -12.0f},
        {"fraction text", Value("2.75"), 2, 2.75f},   {"leading number with tail", Value("7px"), 7, 7.0f},
        {"no leading number", Value("abc"), 0, 0.0f}, {"empty text", Value(""), 0, 0.0f},
        {"integer value", Value(9), 9, 9.0f},         {"float value truncates for int", Value(4.9f), 4, 4.9f},
        {"boolean true", Value(true), 1, 1.0f},       {"boolean false", Value(false), 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ValueMap properties{{"zorder", c.value}};
        // The defaults 99 and 99.5 appear nowhere among the expected values, so falling back to
        // them cannot pass unnoticed.
        EXPECT_EQ(getObjectsIntValue(properties, "zorder", 99), c.expectedInt);
        EXPECT_FLOAT_EQ(getObjectsFloatValue(properties, "zorder", 99.5f), c.expectedFloat);
    }
}

TEST_F(StageMapAccessTest, MissingKeysGiveTheDefaults) {
    // Holds an unrelated key, so the lookup must miss by name and not because the map is empty.
    const ValueMap properties{{"other", Value("5")}};
    EXPECT_EQ(getObjectsIntValue(properties, "zorder", 0), 0);
    EXPECT_EQ(getObjectsIntValue(properties, "zorder", -4), -4);
    EXPECT_FLOAT_EQ(getObjectsFloatValue(properties, "x", 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(getObjectsFloatValue(properties, "x", 12.5f), 12.5f);
    EXPECT_EQ(getObjectStringValue(properties, "name", ""), "");
    EXPECT_EQ(getObjectStringValue(properties, "name", "fallback"), "fallback");
}

TEST_F(StageMapAccessTest, StringValueGivesTextOfAnyValue) {
    // Numbers and booleans are turned into text; the default "x" is only for an absent key.
    const ValueMap properties{{"name", Value("goal_area")}, {"count", Value(12)}, {"flag", Value(true)}};
    EXPECT_EQ(getObjectStringValue(properties, "name", "x"), "goal_area");
    EXPECT_EQ(getObjectStringValue(properties, "count", "x"), "12");
    EXPECT_EQ(getObjectStringValue(properties, "flag", "x"), "true");
}

TEST_F(StageMapAccessTest, RectangleTakesTheFourKeysInOrder) {
    // Four different numbers reveal a swapped pair, and the mixed value types show that each key
    // goes through the same number conversion.
    const ValueMap properties{
        {"x", Value(10.5f)}, {"y", Value("20")}, {"width", Value(30)}, {"height", Value(40.25)}};
    const engine::Rect r = getRectFromProperty(properties);
    EXPECT_FLOAT_EQ(r.origin.x, 10.5f);
    EXPECT_FLOAT_EQ(r.origin.y, 20.0f);
    EXPECT_FLOAT_EQ(r.size.width, 30.0f);
    EXPECT_FLOAT_EQ(r.size.height, 40.25f);
}

TEST_F(StageMapAccessTest, PolylineToWorldPoints) {
    struct Case {
        const char* label;
        float contentScale;
        Vec2 origin;
        std::vector<std::pair<int, int>> filePoints;
        std::vector<Vec2> expected;
    };
    // A point is the origin plus (x / scale, -y / scale). At scale 2 with origin (100, 200), file
    // (10, 0) gives (105, 200) and (0, 10) gives (100, 195). Only a point equal to its direct
    // predecessor is dropped, so a closed square keeps its last point, and callers that want an
    // open outline must remove it themselves.
    const Case cases[] = {
        {"adjacent duplicates collapse, scale 2",
         2,
         {100, 200},
         {{0, 0}, {0, 0}, {10, 0}},
         {{100, 200}, {105, 200}}},
        {"file y down is world y down, scale 2", 2, {100, 200}, {{0, 10}}, {{100, 195}}},
        {"file y down is world y down, scale 1", 1, {0, 0}, {{3, 10}}, {{3, -10}}},
        {"closed square keeps its closing point",
         1,
         {50, 60},
         {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}},
         {{50, 60}, {70, 60}, {70, 40}, {50, 40}, {50, 60}}},
        {"duplicates apart all stay",
         1,
         {0, 0},
         {{0, 0}, {5, 0}, {0, 0}, {5, 0}},
         {{0, 0}, {5, 0}, {0, 0}, {5, 0}}},
        {"empty list", 2, {1, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The conversion reads the factor from the director, so it must be in place before the
        // call.
        setContentScale(c.contentScale);
        expectPoints(getObjectsPolyLinePoints(polyline(c.filePoints), c.origin), c.expected);
    }
}

TEST_F(StageMapAccessTest, PolylinePointWithoutCoordinateIsLeftOut) {
    ValueVector points = polyline({{0, 0}, {10, 0}});
    // Goes between two good points and has no y, so skipping it must leave the neighbours as they
    // are.
    points.insert(points.begin() + 1, Value(ValueMap{{"x", Value(4)}}));
    wexolo_test::LogCapture log;
    expectPoints(getObjectsPolyLinePoints(points, Vec2(0, 0)), {{0, 0}, {10, 0}});
    ASSERT_EQ(log.errors().size(), 1u);
    // The message names the position in the source list, 1 here, which leads back to the faulty
    // entry in the map.
    EXPECT_NE(log.errors()[0].find("stage map: polyline point 1"), std::string::npos) << log.errors()[0];
}

TEST_F(StageMapAccessTest, RectangleWithMissingKeyLogsAndReadsZero) {
    wexolo_test::LogCapture log;
    const engine::Rect r =
        getRectFromProperty(ValueMap{{"x", Value(1)}, {"y", Value(2)}, {"width", Value(3)}});
    // The missing height reads as 0 while the other three keys keep their values, so the caller
    // gets a rectangle with no area instead of a failure.
    EXPECT_EQ(r, engine::Rect(1, 2, 3, 0));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("\"height\""), std::string::npos) << log.errors()[0];
}

TEST_F(StageMapAccessTest, ReadsObjectsAsTheTmxReaderSuppliesThem) {
    const float f = 2;
    // The same factor goes to the director and to the parser, because the polyline conversion uses
    // the first and the reader the second.
    setContentScale(f);
    std::unique_ptr<engine::TMXMapInfo> map =
        engine::TMXMapInfo::parse(WEXOLO_FIXTURES_DIR "/geometry/outline.tmx", f);
    ASSERT_NE(map, nullptr);

    const engine::TMXObjectGroup* shapes = map->getObjectGroup("main_shape");
    ASSERT_NE(shapes, nullptr);
    // Makes the access to element 0 below valid.
    ASSERT_EQ(shapes->getObjects().size(), 1u);
    const ValueMap& shape = shapes->getObjects()[0].asValueMap();
    const Vec2 origin(getObjectsFloatValue(shape, "x", 0), getObjectsFloatValue(shape, "y", 0));
    // File (64, 128) on a 512-pixel-high map: (64 / 2, (512 - 128) / 2).
    EXPECT_FLOAT_EQ(origin.x, 32);
    // The y axis is flipped against the map's full height, so 128 pixels from the top becomes 384
    // from the bottom, or 192 points.
    EXPECT_FLOAT_EQ(origin.y, 192);
    auto found = shape.find("polylinePoints");
    // Must hold before found is dereferenced.
    ASSERT_NE(found, shape.end());
    // Seven points for six corners: the last repeats the first and is kept because the two are not
    // adjacent. Starting at the top left, the outline runs clockwise, with y falling as the file's
    // y grows.
    expectPoints(getObjectsPolyLinePoints(found->second.asValueVector(), origin),
                 {{32, 192}, {128, 192}, {128, 128}, {80, 128}, {80, 64}, {32, 64}, {32, 192}});

    const engine::TMXObjectGroup* goals = map->getObjectGroup("goal_area");
    ASSERT_NE(goals, nullptr);
    ASSERT_EQ(goals->getObjects().size(), 1u);
    const ValueMap& goal = goals->getObjects()[0].asValueMap();
    EXPECT_EQ(getObjectStringValue(goal, "name", ""), "goal_area");
    // Custom properties sit in the same map as the object's own attributes, so the same helpers
    // read both.
    EXPECT_EQ(getObjectsIntValue(goal, "zorder", 0), 3);
    EXPECT_TRUE(getObjectsBoolValue(goal, "no_image", false));
    EXPECT_FLOAT_EQ(getObjectsFloatValue(goal, "speed", 0), 1.5f);
    // Default and expected text are both empty, so this holds whether the reader leaves the key
    // out or stores an empty text.
    EXPECT_EQ(getObjectStringValue(goal, "type", ""), "");
    // The rectangle's origin is its lower left corner, which is why the object's height is
    // subtracted as well when y is flipped. Its sizes are already in points, so a height of 30
    // pixels reads as 15.
    const engine::Rect r = getRectFromProperty(goal);
    EXPECT_FLOAT_EQ(r.origin.x, 16);
    EXPECT_FLOAT_EQ(r.origin.y, 209);  // (512 - 64 - 30) / 2
    EXPECT_FLOAT_EQ(r.size.width, 50);
    EXPECT_FLOAT_EQ(r.size.height, 15);
}

}  // namespace
