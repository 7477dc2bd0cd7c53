/*
 * Runs a director frame by frame through fades from scene A to scene B and checks what each scene
 * goes through and when. Both scenes write to one shared journal, which the tests compare with
 * exact sequences or search for single entries. A change asked for with replaceScene() takes
 * effect in the next frame, so frames must be run before its results can be read. At 60 frames a
 * second, a fade of 0.5 s lasts 30 frames, and B becomes the running scene in the frame after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/app/TransitionFade.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/LayerColor.h"

using engine::Scene;
using engine::TransitionFade;

namespace scene_test {
namespace {

// A scene that writes its hooks, its drawing and its destruction to a journal.
Recording<Scene>* recordingScene(const std::string& name, std::vector<std::string>* journal) {
    return Recording<Scene>::create(name, journal, true);
}

class TransitionTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        _outgoing = recordingScene("A", &_journal);
        director()->runWithScene(_outgoing);
        _incoming = recordingScene("B", &_journal);
        // The fixture's own reference lets tests read _incoming even after the director has let
        // the scene go. A gets no such reference, so "A destroyed" can show up in the journal, and
        // _outgoing must not be used after that.
        _incoming->retain();
        // Drops what A wrote while it started, so that expected sequences begin with the change of
        // scene.
        _journal.clear();
    }
    void TearDown() override {
        // The director is torn down while B is still held; B is released after that, and the
        // journal is cleared last, when neither step can add to it any more.
        DirectorTest::TearDown();
        _incoming->release();
        _journal.clear();
    }

    // Which scenes the transition draws right now.
    std::vector<std::string> drawnScenes(engine::Scene* transition) {
        // Visiting adds draw entries to the shared journal. Those past the old length are copied
        // out and then cut off again: with 2 entries before and 3 after, the third is returned and
        // 2 remain, so looking does not disturb later checks on the hooks.
        const size_t before = _journal.size();
        transition->visit(nullptr, engine::AffineTransform::IDENTITY, 0);
        std::vector<std::string> drawn(_journal.begin() + static_cast<std::ptrdiff_t>(before),
                                       _journal.end());
        _journal.resize(before);
        return drawn;
    }

    bool journalHas(const std::string& entry) const {
        return std::find(_journal.begin(), _journal.end(), entry) != _journal.end();
    }

    Recording<Scene>* _outgoing = nullptr;
    Recording<Scene>* _incoming = nullptr;
};

TEST_F(TransitionTest, FadeRunsTheHooksAtItsStartAndEnd) {
    TransitionFade* fade = TransitionFade::create(0.5f, _incoming);
    director()->replaceScene(fade);
    EXPECT_TRUE(_journal.empty()) << "the change waits for the next frame";
    EXPECT_EQ(director()->getRunningScene(), _outgoing);

    // This frame already counts towards the fade: 1 + 28 + 1 makes the 30 frames of 0.5 s.
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), fade);
    EXPECT_TRUE(director()->isTransitionRunning());
    EXPECT_EQ(_journal, (std::vector<std::string>{"A exitStart", "B enter"}));

    runFrames(28);
    EXPECT_EQ(_journal.size(), 2u) << "nothing more until the end";
    runFrames(1);  // 30 frames = 0.5 s
    EXPECT_EQ(_journal,
              (std::vector<std::string>{"A exitStart", "B enter", "A exit", "A cleanup", "B enterDone"}));

    // The hooks finished in frame 30, but the fade gives way to B as the running scene only in
    // frame 31.
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), _incoming);
    EXPECT_FALSE(director()->isTransitionRunning());
    EXPECT_TRUE(_incoming->isRunning());
    EXPECT_TRUE(journalHas("A destroyed")) << "the outgoing scene is released with the transition";
    EXPECT_FALSE(journalHas("B exit"));
    // B entered when the fade began, so taking over from the fade must not enter it a second time.
    EXPECT_EQ(std::count(_journal.begin(), _journal.end(), "B enter"), 1);
}

TEST_F(TransitionTest, FadeGoesThroughBlackHalfWay) {
    TransitionFade* fade = TransitionFade::create(1.0f, _incoming);
    director()->replaceScene(fade);
    engine::LayerColor* black = fade->getFadeLayer();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->getContentSize(), director()->getWinSize());
    EXPECT_EQ(black->getColor(), engine::Color3B::BLACK);

    struct Step {
        int frames;  // run before the checks
        int opacity;
        int tolerance;  // of the rounding of progress between frames
        const char* shown;
    };
    // The fade lasts 60 frames. Opacity climbs to 255 at frame 30 and falls back after it: frame
    // 15 gives 2 x 0.25 x 255 = 127.5, about 128, and frame 54 gives 2 x 0.1 x 255 = 51.
    const Step steps[] = {
        {15, 128, 1, "A draw"},  // a quarter: half dark, old scene
        {15, 255, 0, "B draw"},  // half way: black, the new scene behind it
        {15, 128, 1, "B draw"},  // three quarters
        {9, 51, 1, "B draw"},    // nine tenths
    };
    int frame = 0;
    for (const Step& step : steps) {
        runFrames(step.frames);
        frame += step.frames;
        SCOPED_TRACE(::testing::Message() << "after frame " << frame);
        EXPECT_NEAR(black->getDisplayedOpacity(), step.opacity, step.tolerance);
        // A single entry is expected, so the scene that is not shown must not be drawn behind the
        // black layer either.
        EXPECT_EQ(drawnScenes(fade), (std::vector<std::string>{step.shown}));
    }
    // 54 + 7 = 61 frames, one past the end of the fade.
    runFrames(7);
    EXPECT_EQ(director()->getRunningScene(), _incoming);
}

TEST_F(TransitionTest, TouchesAreIgnoredWhileATransitionRuns) {
    int began = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&began](engine::Touch*, engine::Event*) {
        ++began;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    // Both phases are queued before a frame runs, so no finger stays down from one tap to the
    // next.
    auto tap = [this] {
        _view->queueTouch(engine::GLView::TouchPhase::Began, 1, 100, 100);
        _view->queueTouch(engine::GLView::TouchPhase::Ended, 1, 100, 100);
    };

    // Shows that the listener does receive taps when no transition runs; without this, the
    // unchanged count below would prove nothing.
    tap();
    runFrames(1);
    EXPECT_EQ(began, 1);

    director()->replaceScene(TransitionFade::create(0.5f, _incoming));
    runFrames(1);
    // With the frame above, these 29 make up the whole fade of 30 frames, its last one included.
    for (int i = 0; i < 29; ++i) {
        tap();
        runFrames(1);
    }
    EXPECT_EQ(began, 1);

    tap();
    runFrames(1);  // the incoming scene runs from the start of this frame
    // Exactly 2 also means that the 29 taps made during the fade were dropped and not kept for
    // later.
    EXPECT_EQ(began, 2);
}

TEST_F(TransitionTest, ReplacingAHalfWayTransitionTakesBothScenesOut) {
    director()->replaceScene(TransitionFade::create(1.0f, _incoming));
    runFrames(20);
    _journal.clear();
    director()->replaceScene(recordingScene("C", &_journal));
    runFrames(1);
    // A had its exitStart when the fade began, before the journal was cleared, so only exit is
    // left for it. B had entered without reaching enterDone and still gets both exit hooks. B is
    // not destroyed, because the fixture holds it, and C enters only after the old scenes are
    // cleaned up.
    EXPECT_EQ(_journal, (std::vector<std::string>{"A exit", "B exitStart", "B exit", "A cleanup", "B cleanup",
                                                  "A destroyed", "C enter", "C enterDone"}));
    EXPECT_FALSE(director()->isTransitionRunning());
}

TEST_F(TransitionTest, EndDuringATransitionTakesBothScenesOut) {
    // Taken before the fade exists, so objects made for the fade cannot remain unnoticed unless
    // end() frees more older ones than that.
    const int64_t before = engine::Ref::liveObjectCount();
    director()->replaceScene(TransitionFade::create(1.0f, _incoming));
    runFrames(10);
    // No frame is run afterwards: end() itself has to take both scenes out before it returns.
    director()->end();
    EXPECT_TRUE(journalHas("A destroyed"));
    EXPECT_TRUE(journalHas("B exit"));
    EXPECT_TRUE(journalHas("B cleanup"));
    EXPECT_FALSE(_incoming->isRunning());
    EXPECT_LT(engine::Ref::liveObjectCount(), before);
}

}  // namespace
}  // namespace scene_test
