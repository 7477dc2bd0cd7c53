// Screen metrics: visible-rectangle points, the two process-wide caches, orientation, the squarer-screen
// test, and the timer, date and angle helpers.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Utils/CommonFunction.h"
#include "Utils/GameViewHelper.h"
#include "Utils/VisibleRect.h"
#include "UtilsFixture.h"
#include "engine/scene/Label.h"
#include "support/LogCapture.h"

using engine::Vec2;

namespace utils_test {
namespace {

// The window itself, _view, comes from DirectorTest. Tests that never call setWindow run with
// whatever window that fixture opened.
class ScreenMetricsTest : public DirectorTest {
protected:
    // The frame is the real window and the design size is the coordinate space asked for. The
    // visible size follows from both: the tables below expect the design width to be kept and the
    // height to follow the shape of the frame.
    void setWindow(float frameWidth, float frameHeight, float designWidth, float designHeight) {
        _view->setFrameSize(frameWidth, frameHeight);
        _view->setDesignResolutionSize(designWidth, designHeight);
    }
};

TEST_F(ScreenMetricsTest, VisiblePointsFollowEveryWindowChange) {
    struct Case {
        const char* label;
        float frameW, frameH, designW, designH;
        // Written out by hand rather than read back from the view, so a wrong view size fails too.
        // For 720 x 1280 the scale is 320 / 720, which gives 1280 * 320 / 720 = 568.9, expected as
        // the whole number 569.
        float w, h;  // the window that results
    };
    const Case cases[] = {
        {"320 x 480 base", 640, 960, 320, 480, 320, 480},
        {"720 x 1280 portrait", 720, 1280, 320, 480, 320, 569},
        {"landscape", 960, 640, 480, 320, 480, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setWindow(c.frameW, c.frameH, c.designW, c.designH);
        const float w = c.w, h = c.h;
        // Read again for each window in the same process, so a rectangle cached from the first row
        // would fail on the second.
        const engine::Rect rect = VisibleRect::getVisibleRect();
        EXPECT_EQ(rect.origin, Vec2::ZERO);
        EXPECT_EQ(rect.size.width, w);
        EXPECT_EQ(rect.size.height, h);
        EXPECT_EQ(VisibleRect::left(), Vec2(0, h / 2));
        EXPECT_EQ(VisibleRect::right(), Vec2(w, h / 2));
        EXPECT_EQ(VisibleRect::top(), Vec2(w / 2, h));
        EXPECT_EQ(VisibleRect::bottom(), Vec2(w / 2, 0));
        EXPECT_EQ(VisibleRect::center(), Vec2(w / 2, h / 2));
        EXPECT_EQ(VisibleRect::leftTop(), Vec2(0, h));
        EXPECT_EQ(VisibleRect::rightTop(), Vec2(w, h));
        EXPECT_EQ(VisibleRect::leftBottom(), Vec2(0, 0));
        EXPECT_EQ(VisibleRect::rightBottom(), Vec2(w, 0));
        // With the origin at the bottom left, portrait is simply width below height. Both classes
        // must give the same answer.
        EXPECT_EQ(GameViewHelper::isOrientationPortrait(), w < h);
        EXPECT_EQ(CommonFunction::isOrientationPortrait(), w < h);
    }
}

// An 800 x 800 frame shows 320 x 320 although the design size is portrait. The comparison is
// strict, so equal sides count as landscape.
TEST_F(ScreenMetricsTest, SquareWindowIsNotPortrait) {
    setWindow(800, 800, 320, 480);
    EXPECT_FALSE(GameViewHelper::isOrientationPortrait());
}

TEST_F(ScreenMetricsTest, BannerHeightIsFiftyInBothOrientations) {
    EXPECT_EQ(GameViewHelper::getAdHeight(), 50.0f);
    EXPECT_EQ(CommonFunction::getAdHeight(), 50.0f);
    setWindow(960, 640, 480, 320);
    EXPECT_EQ(GameViewHelper::getAdHeight(), 50.0f);
}

// The ratio is the shorter side over the longer one, whichever way the window is turned, and it
// must exceed 2:3. So 1024 x 768 counts as 0.75 and is wide, while 480 x 320 counts as 0.667 and
// is not; plain width over height would give 1.5 there and wrongly pass.
TEST_F(ScreenMetricsTest, WideAspectTestReadsTheFrameOnly) {
    struct Case {
        const char* label;
        float frameW, frameH;
        bool wide;
    };
    const Case cases[] = {
        {"320 x 480 exactly 2:3", 320, 480, false},
        {"768 x 1024 (0.75)", 768, 1024, true},
        {"640 x 1136", 640, 1136, false},
        {"1024 x 768 landscape", 1024, 768, true},
        {"480 x 320 landscape 2:3", 480, 320, false},
        {"square", 500, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The design resolution stays portrait: only the frame decides.
        setWindow(c.frameW, c.frameH, 320, 480);
        EXPECT_EQ(GameViewHelper::isAspectRatioWidePortrait(), c.wide);
        // The one rule every layout that shrinks on squarer screens follows.
        EXPECT_EQ(GameViewHelper::squarerScreenScale(), c.wide ? 0.9f : 1.0f);
    }
}

// The tolerance absorbs float division but is still tight enough to see the rounded height: 569 /
// 1280 and 320 / 720 differ by about 0.00009, so a native scale that used one factor for both axes
// would fail.
bool near(const Vec2& a, const Vec2& b) {
    return std::abs(a.x - b.x) < 1e-6f && std::abs(a.y - b.y) < 1e-6f;
}

// The caches belong to the process, so each scenario runs in a fresh child.
TEST_F(ScreenMetricsTest, ScalesAreComputedOnceAndKeptAfterTheWindowChanges) {
    struct Case {
        const char* label;
        float frameW, frameH, designW, designH;
        // bgRate is the visible size over a 320 x 480 base, or 480 x 320 when the window is not
        // portrait. nativeScale is the visible size over the frame. For 600 x 600 the visible size
        // is 320 x 320, giving (320 / 480, 320 / 320) and 320 / 600 on both axes.
        Vec2 bgRate, nativeScale;
    };
    const Case cases[] = {
        {"base portrait", 640, 960, 320, 480, Vec2(1, 1), Vec2(0.5f, 0.5f)},
        {"tall portrait 320 x 569", 720, 1280, 320, 480, Vec2(1, 569.0f / 480),
         Vec2(320.0f / 720, 569.0f / 1280)},
        {"landscape", 960, 640, 480, 320, Vec2(1, 1), Vec2(0.5f, 0.5f)},
        {"square window uses the landscape base", 600, 600, 320, 480, Vec2(320.0f / 480, 1),
         Vec2(320.0f / 600, 320.0f / 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const bool ok = runInChild([&] {
            // The window must be set before the first getter call, because that call fills the
            // caches for the rest of the child's life.
            setWindow(c.frameW, c.frameH, c.designW, c.designH);
            wexolo_test::LogCapture log;
            const Vec2 bg = GameViewHelper::getBGScaleRate();
            const Vec2 native = GameViewHelper::getNativeScreenScale();
            // CommonFunction returns the same rate as a Size. It is compared exactly, without the
            // tolerance, since both must hand out the same stored numbers.
            const engine::Size bgSize = CommonFunction::getBGScaleRate();
            bool good = near(bg, c.bgRate) && near(native, c.nativeScale) && bgSize.width == bg.x &&
                        bgSize.height == bg.y;
            // The child hands back only a bool, so the computed values are printed here to make a
            // failure readable.
            if (!good)
                std::fprintf(stderr, "first: bg %f %f native %f %f\n", bg.x, bg.y, native.x, native.y);
            // A very different window afterwards changes neither cache, and no line is logged again.
            setWindow(1536, 2048, 320, 480);
            good = good && GameViewHelper::getBGScaleRate() == bg &&
                   GameViewHelper::getNativeScreenScale() == native &&
                   CommonFunction::getBGScaleRate() == bgSize;
            // Proves that the second window really took effect, so the unchanged scales come from
            // the caches: 2048 * 320 / 1536 = 426.67, shown as 427, with 160 as half the width.
            good = good && VisibleRect::top() == Vec2(160, 427);
            good = good && log.count("native framesize = ") == 1 && log.count("visible size = ") == 1;
            return good;
        });
        EXPECT_TRUE(ok);
    }
}

// The fraction is cut off, not rounded: 31.9 becomes 31. The font file, outline and text must
// survive, so the change has to start from the label's current config and replace only the size.
TEST_F(ScreenMetricsTest, LabelFontSizeTakesTheIntegerPartAndKeepsTheRest) {
    engine::TTFConfig config(FONT_BASIC, 20.7f);
    config.outlineSize = 2;
    engine::Label* label = engine::Label::createWithTTF(config, "Wexolo");
    ASSERT_NE(label, nullptr);
    struct Case {
        float size, applied;
    };
    const Case cases[] = {{31.9f, 31}, {12.0f, 12}, {8.5f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        GameViewHelper::changeLabelTTFFontSize(label, c.size);
        EXPECT_EQ(label->getTTFConfig().fontSize, c.applied);
        EXPECT_EQ(label->getTTFConfig().fontFilePath, config.fontFilePath);
        EXPECT_EQ(label->getTTFConfig().outlineSize, 2);
        EXPECT_EQ(label->getString(), "Wexolo");
    }
    // A null label must be ignored; the test passes by getting past this call.
    GameViewHelper::changeLabelTTFFontSize(nullptr, 10);
}

TEST(CommonFunctionTest, TimerStringHasWholeSecondsAndHundredths) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are not split into minutes, so 125.5 gives 125:50, and two digits are a minimum, so
    // 100 keeps three. For a negative time both parts are cut toward zero and keep their sign:
    // -1.5 gives -1 and -50.
    const Case cases[] = {
        {5.25f, "05:25"}, {0.0f, "00:00"},    {125.5f, "125:50"}, {59.99f, "59:99"},
        {0.07f, "00:07"}, {100.0f, "100:00"}, {-1.5f, "-1:-50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(CommonFunction::getFormatTimerString(c.seconds), c.text);
    }
}

// The result is signed, not 0 to 360: a target to the left is -90 rather than 270. Only the offset
// between the points counts, so (1, 1) to (3, 3) is the offset (2, 2) and gives 45. Equal points
// have no direction and give 0.
TEST(CommonFunctionTest, AngleIsZeroUpAndGrowsClockwise) {
    struct Case {
        const char* label;
        Vec2 from, to;
        float degrees;
    };
    const Case cases[] = {
        {"equal points", Vec2(3, 4), Vec2(3, 4), 0},
        {"right", Vec2(0, 0), Vec2(1, 0), 90},
        {"below", Vec2(0, 0), Vec2(0, -1), 180},
        {"left", Vec2(0, 0), Vec2(-1, 0), -90},
        {"up from an offset point", Vec2(10, 10), Vec2(10, 50), 0},
        {"up-right diagonal", Vec2(1, 1), Vec2(3, 3), 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(CommonFunction::getAngle(c.from, c.to), c.degrees, 1e-4);
    }
}

TEST(CommonFunctionTest, ReleaseDateIsMidnightOfTheNinthOfSeptember2013LocalTime) {
    struct Case {
        const char* tz;
        int32_t seconds;
    };
    // The sign in a POSIX zone string is reversed, so JST-9 lies nine hours east of UTC. The last
    // row catches a conversion that ignores daylight saving, which would give 1378713600, an hour
    // later.
    const Case cases[] = {
        {"UTC0", 1378684800},                    // 2013-09-09T00:00:00Z
        {"JST-9", 1378652400},                   // nine hours earlier
        {"PST8PDT,M3.2.0,M11.1.0", 1378710000},  // daylight-saving time in force: UTC-7
    };
    const char* saved = std::getenv("TZ");
    // Copied at once, because the setenv calls below may overwrite the memory that getenv pointed
    // to.
    const std::string previous = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        setenv("TZ", c.tz, 1);
        // Makes the C library take up the new TZ before the date is converted.
        tzset();
        // EXPECT rather than ASSERT: a failure must not leave the test before the zone is
        // restored, or later tests in this process would run in the wrong one.
        EXPECT_EQ(CommonFunction::getEntryReleaseDate(), c.seconds);
    }
    // The pointer decides, not the copy, so a variable that was unset before is removed again
    // instead of being left defined.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// A pattern is formatted only if it holds one integer conversion; none, two, a different type or a
// lone percent sign give an empty string. A doubled percent sign is literal text and does not
// count. The width includes the minus sign, so %03d turns -4 into -04.
TEST(CommonFunctionTest, IntPatternTakesExactlyOneIntegerConversion) {
    struct Case {
        const char* pattern;
        int value;
        const char* text;
    };
    const Case cases[] = {
        {"main_effect_%d.png", 8, "main_effect_8.png"},
        {"data/stage_%02d.tmx", 7, "data/stage_07.tmx"},
        {"stage_%02d", 12, "stage_12"},
        {"%3d|", -4, " -4|"},
        {"%03d", -4, "-04"},
        {"100%% %d", 1, "100% 1"},
        {"no conversion", 1, ""},
        {"%d and %d", 1, ""},
        {"%s", 1, ""},
        {"trailing %", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(CommonFunction::formatIntPattern(c.pattern, c.value), c.text);
    }
}

}  // namespace
}  // namespace utils_test
