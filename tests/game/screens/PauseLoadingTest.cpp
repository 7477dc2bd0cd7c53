// The loading screen: its gauge fills in three moves with two pauses and reaches 100 % between 4 and
// 5 seconds after it is shown; only then can its start button be pressed.

#include <memory>
#include <string>
#include <vector>

#include "PauseTestSupport.h"
#include "Screens/PauseLayer.h"
#include "Utils/MeterSprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

namespace screens_test {
namespace {

// Every random schedule lies within 5 s; a few frames more show that nothing changes afterwards.
constexpr int kObservedFrames = 5 * 60 + 10;
// Several screens at once, each drawing its own schedule.
constexpr int kScreens = 12;

// Drives PauseLayer in its loading form, which create gives when its second argument is true, and
// reads the result from the layer's tagged children. Time passes only through runFrames, so a test
// samples, taps or waits at exact frame counts. The longest test records one GaugeTrace per screen
// first and judges them afterwards, with risingRuns counting the moves. The others check early
// presses, a screen held back from the scene, the layout and the sprite cache.
class PauseLoadingTest : public ScreenTest {
protected:
    // Uses EXPECT because a gtest ASSERT cannot sit in a function that returns a value; a null
    // layer therefore comes back to the caller. No frame runs here, so callers can look at the
    // layer before its first update. 725 is both the draw order and the tag. Several layers may
    // share that tag, so tests with more than one must keep the returned pointers.
    PauseLayer* openLoading(PauseDelegate* delegate) {
        PauseLayer* loading = PauseLayer::create(delegate, true);
        EXPECT_NE(loading, nullptr);
        if (loading)
            _scene->addChild(loading, 725, 725);
        return loading;
    }
    // Gives null when the child is missing or is not a MeterSprite, and the callers here
    // dereference it unchecked.
    static MeterSprite* gauge(const PauseLayer* loading) {
        return dynamic_cast<MeterSprite*>(loading->getChildByTag(PauseLayer::kTagGauge));
    }
    // The button hangs under its own menu, so it takes two lookups; a missing menu gives null
    // instead of a crash on the second one.
    static engine::MenuItem* startButton(const PauseLayer* loading) {
        const engine::Node* menu = loading->getChildByTag(PauseLayer::kTagStartMenu);
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(PauseLayer::kTagStartButton))
                    : nullptr;
    }
};

// What one screen showed, frame by frame from the first frame it was on screen.
struct GaugeTrace {
    std::vector<float> percent;
    std::vector<bool> startEnabled;
    std::vector<bool> captionShown;
};

// Runs of consecutive frames in which the gauge rose, before it reached 100 %.
int risingRuns(const std::vector<float>& percent) {
    int runs = 0;
    bool rising = false;
    for (size_t i = 1; i < percent.size(); ++i) {
        const bool rose = percent[i] > percent[i - 1];
        if (rose && !rising)
            ++runs;
        rising = rose;
    }
    return runs;
}

TEST_F(PauseLoadingTest, TheGaugeFillsInThreeMovesAndEnablesStartBetweenFourAndFiveSeconds) {
    std::vector<PauseLayer*> screens;
    for (int i = 0; i < kScreens; ++i)
        screens.push_back(openLoading(nullptr));
    std::vector<GaugeTrace> traces(kScreens);
    // All screens are sampled before the shared frame step, so they advance together. The loop
    // takes 311 samples per screen, indices 0 to 310.
    for (int frame = 0; frame <= kObservedFrames; ++frame) {
        for (int i = 0; i < kScreens; ++i) {
            traces[i].percent.push_back(gauge(screens[i])->getPercentage());
            traces[i].startEnabled.push_back(startButton(screens[i])->isEnabled());
            traces[i].captionShown.push_back(screens[i]->getChildByTag(PauseLayer::kTagCaption)->isVisible());
        }
        runFrames(1);
    }

    for (int i = 0; i < kScreens; ++i) {
        SCOPED_TRACE("screen " + std::to_string(i));
        const GaugeTrace& t = traces[i];
        // Index 0 is before the first frame; index n after n frames of 1/60 s.
        EXPECT_EQ(t.percent[0], 0);
        EXPECT_EQ(t.percent[1], 0) << "the gauge waits before its first move";
        // Stays -1 until the first sample at 100 or more, and later samples do not move it.
        int full = -1;
        for (int frame = 0; frame <= kObservedFrames; ++frame) {
            if (frame > 0) {
                EXPECT_GE(t.percent[frame], t.percent[frame - 1]) << "frame " << frame;
            }
            if (full < 0 && t.percent[frame] >= 100)
                full = frame;
            // Start enabled and caption hidden exactly when the gauge is full.
            EXPECT_EQ(t.startEnabled[frame], t.percent[frame] >= 100) << "frame " << frame;
            EXPECT_EQ(t.captionShown[frame], t.percent[frame] < 100) << "frame " << frame;
        }
        // Ends the test if the gauge never filled, since the time checks below would mean nothing
        // with -1.
        ASSERT_GE(full, 0) << "never full";
        // In frames the allowed range is 240 to 301. The small tolerance absorbs float rounding in
        // 240 times 1/60, and the upper bound grants one extra frame for a schedule that ends
        // between two frames.
        EXPECT_GE(full * kFrameSeconds, 4.0f - 1e-4f);
        EXPECT_LE(full * kFrameSeconds, 5.0f + kFrameSeconds);
        EXPECT_EQ(t.percent.back(), 100);
        // The range runs up to and including the full sample. Three runs also prove that both
        // pauses last at least one frame, because moves that touched would merge into one run.
        EXPECT_EQ(risingRuns(std::vector<float>(t.percent.begin(), t.percent.begin() + full + 1)), 3);
    }
}

TEST_F(PauseLoadingTest, StartCannotBePressedBeforeTheGaugeIsFull) {
    RecordingDelegate delegate;
    PauseLayer* loading = openLoading(&delegate);
    runFrames(1);
    const engine::Vec2 start = middleOf(startButton(loading));
    // A round is one tap frame plus 57 waiting frames. With the frame run above, four rounds end
    // at frame 233, before the earliest permitted fill at frame 240.
    for (int second = 0; second < 4; ++second) {
        tap(start);
        runSeconds(0.95f);
    }
    EXPECT_TRUE(delegate.calls.empty());
    // Adds 72 frames, reaching frame 305, which is past the latest permitted fill at 301.
    runSeconds(1.2f);
    ASSERT_EQ(gauge(loading)->getPercentage(), 100);
    // Two presses must give two calls, so the button stays enabled after the first.
    tap(start);
    tap(start);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"play", "play"}));
    EXPECT_EQ(_scene->getChildByTag(725), loading) << "the delegate replaces the scene; the screen stays";
}

TEST_F(PauseLoadingTest, TheGaugeWaitsWhileTheScreenIsNotShown) {
    PauseLayer* loading = PauseLayer::create(nullptr, true);
    ASSERT_NE(loading, nullptr);
    // Keeps the layer alive while it has no parent; the matching release comes once the scene
    // holds it.
    loading->retain();
    // Six seconds outlast any schedule, so a gauge that counted from its creation would be full by
    // now.
    runFrames(6 * 60);
    _scene->addChild(loading, 725, 725);
    loading->release();
    runFrames(1);
    EXPECT_EQ(gauge(loading)->getPercentage(), 0);
    EXPECT_FALSE(startButton(loading)->isEnabled());
}

TEST_F(PauseLoadingTest, TheStartButtonStandsRightOfTheCaptionBelowTheGauge) {
    PauseLayer* loading = openLoading(nullptr);
    runFrames(1);
    const auto* shade = dynamic_cast<engine::LayerColor*>(loading->getChildByTag(PauseLayer::kTagShade));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getOpacity(), 208);
    // The loading form has neither the pause panel's button row nor its maker's apps menu.
    EXPECT_EQ(loading->getMenu(), nullptr);
    EXPECT_EQ(loading->getChildByTag(PauseLayer::kTagMoreAppsMenu), nullptr);

    const float panelY = loading->getChildByTag(PauseLayer::kTagPanel)->getPositionY();
    EXPECT_FLOAT_EQ(panelY, 144);
    EXPECT_EQ(gauge(loading)->getPosition(), engine::Vec2(160, panelY));
    const engine::Size button = startButton(loading)->getContentSize();
    const engine::Node* menu = loading->getChildByTag(PauseLayer::kTagStartMenu);
    // With a button 100 wide the menu stands at 265 and the caption's centre at 107.5. That is the
    // middle of the space from 0 to 215, which the button and its margin leave free.
    EXPECT_NEAR(menu->getPositionX(), 320 - button.width * 0.55f, 0.01f);
    EXPECT_NEAR(menu->getPositionY(), panelY - button.height * 1.3f, 0.01f);
    const engine::Node* caption = loading->getChildByTag(PauseLayer::kTagCaption);
    EXPECT_NEAR(caption->getPositionX(), (320 - button.width * 1.05f) * 0.5f, 0.01f);
    EXPECT_NEAR(caption->getPositionY(), menu->getPositionY(), 0.01f);
    // Neither leaves the window, nor do they overlap.
    const engine::Rect start = startButton(loading)->getBoundingBox();
    // The button's box is relative to its menu, so the menu's position is added before comparing
    // with the window and the caption.
    const engine::Rect startInWindow(menu->getPositionX() + start.getMinX(),
                                     menu->getPositionY() + start.getMinY(), start.size.width,
                                     start.size.height);
    EXPECT_LE(startInWindow.getMaxX(), 320);
    EXPECT_GE(caption->getBoundingBox().getMinX(), 0);
    EXPECT_LE(caption->getBoundingBox().getMaxX(), startInWindow.getMinX());
}

TEST_F(PauseLoadingTest, TheLoadingSheetLeavesTheCacheWithTheScreen) {
    openLoading(nullptr);
    runFrames(1);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("loading_gage_full.png"));
    _scene->removeChildByTag(725);
    runFrames(1);
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("loading_gage_full.png"));
    // A frame from outside the loading sheet must survive, which tells dropping one sheet from
    // emptying the whole cache.
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("main_pause.png"));
}

}  // namespace
}  // namespace screens_test
