/*
 * Pins down how a Value converts between number, truth value and text, and that copies of nested
 * containers are independent. The conversions run from a table that asks one value for all four
 * forms. Containers are checked by changing a copy and reading the original.
 */
#include <gtest/gtest.h>

#include "engine/base/Value.h"

using engine::Value;

struct ConversionCase {
    const char* label;
    Value value;
    int asInt;
    double asDouble;
    bool asBool;
    const char* asString;
};

// Text is read up to where its number ends, so 12abc gives 12. As a truth value, text need not
// hold a number: abc is true although it counts as 0, while the word false gives false.
TEST(Value, ConvertsAsAVariantDoes) {
    const ConversionCase cases[] = {
        {"leading number of text", Value("12abc"), 12, 12.0, true, "12abc"},
        {"text without a number", Value("abc"), 0, 0.0, true, "abc"},
        {"text with a fraction", Value("3.75"), 3, 3.75, true, "3.75"},
        {"negative text", Value("-7"), -7, -7.0, true, "-7"},
        {"text false", Value("false"), 0, 0.0, false, "false"},
        {"true", Value(true), 1, 1.0, true, "true"},
        {"false", Value(false), 0, 0.0, false, "false"},
        {"int", Value(42), 42, 42.0, true, "42"},
        {"float truncates toward zero", Value(-2.5f), -2, -2.5, true, "-2.5"},
        {"double", Value(0.1), 0, 0.1, true, "0.1"},
        {"whole float prints without exponent", Value(320.0f), 320, 320.0, true, "320"},
        {"whole double prints without exponent", Value(1000.0), 1000, 1000.0, true, "1000"},
        {"none", Value(), 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, CopiesAndMovesContainersDeeply) {
    engine::ValueMap inner{{"x", Value(1)}};
    Value original{engine::ValueVector{Value(inner), Value("s")}};
    Value copy = original;
    // Changes a value two containers down: a copy that shared its inner map would turn the
    // original's 1 into 2 as well.
    copy.asValueVector()[0].asValueMap()["x"] = Value(2);
    EXPECT_EQ(original.asValueVector()[0].asValueMap().at("x").asInt(), 1);
    EXPECT_EQ(copy.asValueVector()[0].asValueMap().at("x").asInt(), 2);

    Value moved = std::move(copy);
    EXPECT_EQ(moved.asValueVector().size(), 2u);
    // A Value that was moved from has to read as null, which is more than the language itself
    // promises.
    EXPECT_TRUE(copy.isNull());
    EXPECT_TRUE(Value(3).asValueMap().empty());
}
