// MeterSprite: the bar it builds over the empty gauge, clamped percentages, and refused frame names.

#include "Utils/MeterSprite.h"
#include "UtilsFixture.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

using engine::ProgressTimer;

namespace utils_test {
namespace {

// Checks a gauge sprite that carries a progress bar as its child. Each test creates a meter from
// frames of the fixture sheet, then reads the result both through the meter and through the bar,
// since the meter keeps its percentage in that child. Creation either gives a complete meter or
// null.
class MeterSpriteTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        loadFixtureSheet();
    }
};

TEST_F(MeterSpriteTest, BarFillsFromTheLeftInTheMiddleOfTheGauge) {
    MeterSprite* meter = MeterSprite::create("gauge_back.png", "gauge_bar.png");
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->getSpriteFrame(), frame("gauge_back.png"));
    ProgressTimer* bar = meter->getProgress();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(meter->getChildByTag(1), bar);
    EXPECT_EQ(bar->getLocalZOrder(), 1);
    EXPECT_EQ(bar->getSprite()->getSpriteFrame(), frame("gauge_bar.png"));
    EXPECT_EQ(bar->getType(), ProgressTimer::Type::BAR);
    // The midpoint is the fixed edge and the change rate picks the axis: x 0 with rate (1, 0)
    // makes the bar grow rightwards from its left edge at full height.
    EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0, 0));
    EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1, 0));
    EXPECT_EQ(bar->getPosition(), engine::Vec2(20, 4));  // half of the 40 x 8 gauge
    EXPECT_EQ(meter->getPercentage(), 100.0f);
}

TEST_F(MeterSpriteTest, PercentageIsClampedToTheGauge) {
    MeterSprite* meter = MeterSprite::create("gauge_back.png", "gauge_bar.png");
    ASSERT_NE(meter, nullptr);
    struct Case {
        float given, shown;
    };
    // Values outside 0 to 100 stop at the nearer end, so 150 shows 100 and -5 shows 0, while 42.5
    // passes unchanged. Both ends are included to show that they are legal values.
    const Case cases[] = {{150, 100}, {-5, 0}, {42.5f, 42.5f}, {0, 0}, {100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        meter->setPercentage(c.given);
        EXPECT_EQ(meter->getPercentage(), c.shown);
        EXPECT_EQ(meter->getProgress()->getPercentage(), c.shown);
    }
}

// With the child gone there is nowhere to store a value: setting 50 has no effect, and reading
// gives 0 rather than failing on the null bar.
TEST_F(MeterSpriteTest, WithoutItsBarTheMeterReadsZero) {
    MeterSprite* meter = MeterSprite::create("gauge_back.png", "gauge_bar.png");
    meter->removeChildByTag(MeterSprite::kProgressTag);
    EXPECT_EQ(meter->getProgress(), nullptr);
    meter->setPercentage(50);
    EXPECT_EQ(meter->getPercentage(), 0.0f);
}

TEST_F(MeterSpriteTest, NullNamesAndMissingFramesGiveNoMeter) {
    struct Case {
        const char* label;
        const char* back;
        const char* bar;
    };
    const Case cases[] = {
        {"null back", nullptr, "gauge_bar.png"},
        {"null bar", "gauge_back.png", nullptr},
        {"missing bar frame", "gauge_back.png", "no_such.png"},
        {"missing back frame", "no_such.png", "gauge_bar.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MeterSprite::create(c.back, c.bar), nullptr);
    }
}

}  // namespace
}  // namespace utils_test
