// Random numbers: ranges and their spread, weights, shuffles, the range assertion, fgRangeRand and
// its generator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Utils/CommonFunction.h"
#include "Utils/RandomHelper.h"
#include "support/AssertionCapture.h"

using engine::Value;
using engine::ValueVector;

namespace utils_test {
namespace {

// Tests the random helpers largely by drawing many times and comparing how often each result came
// up with its expected share. A tolerance of 0.02 is 600 of the 30000 draws, about seven standard
// deviations for an even chance, so bad luck alone hardly ever fails a test. Where a result is
// certain, such as a zero weight or a seeded sequence, the counts or values are compared exactly.
// RandomHelper and the forwarders in CommonFunction are called without a seed here, while
// fgRangeRand draws from a sequence that fgRangeSeed restarts.
constexpr int kDraws = 30000;

TEST(RandomHelperTest, RandIntCoversBothEndsEvenly) {
    struct Case {
        const char* label;
        int min, max;
    };
    const Case cases[] = {{"1..3", 1, 3}, {"negative -2..1", -2, 1}, {"0..1", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::map<int, int> counts;
        for (int i = 0; i < kDraws; ++i)
            ++counts[RandomHelper::getRandInt(c.min, c.max)];
        // Both ends count, so -2 to 1 is 1 - (-2) + 1 = 4 values, each with a share of 0.25. The
        // map is ordered, so its first and last keys are the smallest and largest draws.
        const int span = c.max - c.min + 1;
        ASSERT_EQ(static_cast<int>(counts.size()), span);
        EXPECT_EQ(counts.begin()->first, c.min);
        EXPECT_EQ(counts.rbegin()->first, c.max);
        for (const auto& [value, count] : counts) {
            SCOPED_TRACE(value);
            EXPECT_NEAR(static_cast<double>(count) / kDraws, 1.0 / span, 0.02);
        }
    }
}

// The range holds 2^32 values, more than an int can count, so a span worked out in int would
// overflow. Every int lies in this range, so the test looks for both signs instead; 200 draws that
// miss one of them are practically impossible.
TEST(RandomHelperTest, RandIntOverTheWholeIntRangeStaysInRange) {
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        const int v = RandomHelper::getRandInt(INT32_MIN, INT32_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

// Equal bounds break the rule as well, since it asks for max > min. The call still returns, with
// min as its result.
TEST(RandomHelperTest, ReversedRangeIsAnAssertionNamingSourceFunctionAndText) {
    struct Case {
        const char* label;
        int min, max;
    };
    const Case cases[] = {{"equal", 4, 4}, {"reversed", 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::AssertionCapture assertion;
        const int v = RandomHelper::getRandInt(c.min, c.max);
        EXPECT_EQ(v, c.min);
        const std::vector<std::string> assertions = assertion.texts();
        ASSERT_EQ(assertions.size(), 1u);
        EXPECT_NE(assertions[0].find("max > min"), std::string::npos) << assertions[0];
        EXPECT_NE(assertions[0].find("Classes/Utils/RandomHelper"), std::string::npos) << assertions[0];
        // The text holds the condition, the source path and the full signature, so renaming the
        // function or changing its parameters breaks this check.
        EXPECT_NE(assertions[0].find("static int RandomHelper::getRandInt(int, int)"), std::string::npos)
            << assertions[0];
    }
}

TEST(RandomHelperTest, CoinTossIsFair) {
    int heads = 0;
    for (int i = 0; i < kDraws; ++i)
        heads += RandomHelper::coinToss() ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(heads) / kDraws, 0.5, 0.02);
}

TEST(RandomHelperTest, WeightsSetTheOdds) {
    struct Case {
        const char* label;
        std::vector<int> weights;
        std::vector<double> shares;
    };
    const std::vector<Case> cases = {
        {"only the middle weighs", {0, 5, 0}, {0, 1, 0}}, {"one weight", {7}, {1}},
        {"one to three", {1, 3}, {0.25, 0.75}},           {"last only", {0, 0, 2}, {0, 0, 1}},
        {"even", {2, 2, 2, 2}, {0.25, 0.25, 0.25, 0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<int> counts(c.weights.size(), 0);
        for (int i = 0; i < kDraws; ++i) {
            const int index =
                RandomHelper::getRandomByWeight(c.weights.data(), static_cast<int>(c.weights.size()));
            // Checked before the index is used, as a wrong one would write outside counts.
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(c.weights.size()));
            ++counts[index];
        }
        for (size_t i = 0; i < counts.size(); ++i) {
            SCOPED_TRACE(i);
            // A share of 0 or 1 leaves nothing to chance: with weights 0, 5, 0 the counts must be
            // exactly 0, 30000 and 0. Weights 1 and 3 give 1/4 and 3/4, within the tolerance.
            if (c.shares[i] == 0 || c.shares[i] == 1)
                EXPECT_EQ(counts[i], static_cast<int>(c.shares[i] * kDraws));
            else
                EXPECT_NEAR(static_cast<double>(counts[i]) / kDraws, c.shares[i], 0.02);
        }
    }
}

TEST(RandomHelperTest, AllZeroWeightsGiveIndexZeroWithAnAssertion) {
    const int weights[] = {0, 0};
    wexolo_test::AssertionCapture assertions;
    EXPECT_EQ(RandomHelper::getRandomByWeight(weights, 2), 0);
    EXPECT_EQ(RandomHelper::getRandomByWeight(nullptr, 0), 0);
    // One assertion from each call, the null array of length 0 included.
    EXPECT_EQ(assertions.count(), 2u);
}

ValueVector ints(std::initializer_list<int> values) {
    ValueVector v;
    for (int i : values)
        v.emplace_back(i);
    return v;
}

TEST(RandomHelperTest, ShortArraysStayAsTheyAre) {
    for (const ValueVector& original : {ints({}), ints({42})}) {
        SCOPED_TRACE(original.size());
        ValueVector values = original;
        RandomHelper::randomizedArray(values);
        EXPECT_EQ(values, original);
        CommonFunction::randomizedArray(values);
        EXPECT_EQ(values, original);
    }
}

TEST(RandomHelperTest, TwoElementsSwapAboutHalfTheTime) {
    int swapped = 0;
    for (int i = 0; i < kDraws; ++i) {
        ValueVector values{Value(std::string("a")), Value(std::string("b"))};
        RandomHelper::randomizedArray(values);
        swapped += values[0].asString() == "b" ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(swapped) / kDraws, 0.5, 0.02);
}

// An unbiased shuffle gives each of the six orders of three elements a sixth of the time.
TEST(RandomHelperTest, EveryOrderOfThreeIsEquallyLikely) {
    // Keyed by the digits in their shuffled order, such as "231". Each of the six should come up
    // about 5000 times, with 4400 to 5600 accepted.
    std::map<std::string, int> orders;
    for (int i = 0; i < kDraws; ++i) {
        ValueVector values = ints({1, 2, 3});
        RandomHelper::randomizedArray(values);
        std::string key;
        for (const Value& v : values)
            key += v.asString();
        ++orders[key];
    }
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) {
        SCOPED_TRACE(order);
        EXPECT_NEAR(static_cast<double>(count) / kDraws, 1.0 / 6, 0.02);
    }
}

TEST(RandomHelperTest, ForwardersDrawFromTheSameRanges) {
    const int weights[] = {0, 0, 9};
    for (int i = 0; i < 100; ++i) {
        const int v = CommonFunction::getRandInt(10, 12);
        EXPECT_GE(v, 10);
        EXPECT_LE(v, 12);
        EXPECT_EQ(CommonFunction::getRandomByWeight(weights, 3), 2);
    }
    bool sawTrue = false, sawFalse = false;
    for (int i = 0; i < 200; ++i)
        (CommonFunction::coinToss() ? sawTrue : sawFalse) = true;
    EXPECT_TRUE(sawTrue);
    EXPECT_TRUE(sawFalse);
}

TEST(RandomHelperTest, RangeRandStaysInTheHalfOpenRange) {
    struct Case {
        const char* label;
        float min, max;
    };
    const Case cases[] = {{"symmetric", -10, 10}, {"positive", 2, 3}, {"empty", 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        float low = c.max, high = c.min;
        for (int i = 0; i < kDraws; ++i) {
            const float v = fgRangeRand(c.min, c.max);
            ASSERT_GE(v, c.min);
            // From 5 to 5 no value could be both at least 5 and below 5, so the upper bound is
            // only checked for a real range.
            if (c.max > c.min) {
                ASSERT_LT(v, c.max);
            }
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The draws reach across the range.
        EXPECT_LT(low, c.min + (c.max - c.min) * 0.01f + 1e-6f);
        // For -10 to 10 some draw must lie above 9.8. The 1e-6 lets the empty range pass, where
        // high is exactly 5 and a strict comparison with 5 would fail.
        EXPECT_GT(high, c.max - (c.max - c.min) * 0.01f - 1e-6f);
    }
}

TEST(RandomHelperTest, RangeRandomDrawsGlibcsSequence) {
    // The first draws of glibc's rand() in a process that never seeds it.
    const uint32_t expected[] = {1804289383, 846930886, 1681692777, 1714636915, 1957747793,
                                 424238335,  719885386, 1649760492, 596516649,  1189641421};
    struct Case {
        const char* label;
        unsigned seed;
    };
    for (const Case& c : {Case{"seed 1", 1}, Case{"seed 0 counts as 1", 0}}) {
        SCOPED_TRACE(c.label);
        RangeRandom random(c.seed);
        for (uint32_t value : expected)
            EXPECT_EQ(random.next(), value);
    }
#ifdef __GLIBC__
    // Here the C library itself can be asked, seeds with the top bit set among them.
    for (unsigned seed : {2u, 12345u, 0x7fffffffu, 0x80000000u, 0xffffffffu}) {
        SCOPED_TRACE(seed);
        RangeRandom random(seed);
        // srand sets the one generator behind the C library's rand(), while RangeRandom is seeded
        // through its constructor, so the two can be drawn from in step.
        std::srand(seed);
        // glibc's generator feeds back over 31 earlier words, so 2000 draws go round its state
        // many times.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(random.next(), static_cast<uint32_t>(std::rand())) << "draw " << i;
    }
#endif
}

TEST(RandomHelperTest, RangeSeedRestartsTheShakesSequence) {
    // Seed 1 makes the first draw known: 1804289383 / 2^31 is about 0.8402, and -10 + 0.8402 x 20
    // is about 6.804.
    fgRangeSeed(1);
    // 1804289383 / 2^31 of the way from -10 to 10.
    EXPECT_FLOAT_EQ(fgRangeRand(-10, 10), static_cast<float>(1804289383.0 / 2147483648.0 * 20 - 10));
    std::vector<float> first;
    fgRangeSeed(45);
    for (int i = 0; i < 50; ++i)
        first.push_back(fgRangeRand(-3, 3));
    // One extra draw from another range moves the sequence on further; seeding again must undo
    // that, and the same arithmetic then gives exactly equal floats.
    fgRangeRand(0, 1);
    fgRangeSeed(45);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(fgRangeRand(-3, 3), first[static_cast<size_t>(i)]) << "draw " << i;
}

}  // namespace
}  // namespace utils_test
