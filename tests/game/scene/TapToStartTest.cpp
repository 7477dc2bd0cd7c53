// Tap-to-start on the scene's first frame: the dimmed field, the help picture when asked for with the
// blinking tap picture resting on its top edge (at the centre without it), 90 % on squarer screens;
// and the first lifted touch, wherever it lands, starting play, even on the disabled HUD buttons.

#include "SceneTestSupport.h"
#include "engine/scene/LayerColor.h"

using engine::Node;
using engine::Vec2;

namespace scene_test {
namespace {

using TapToStartTest = SceneTest;

// Runs each screen both with and without help. The help picture and the tap picture are looked up
// in all four cases, because not asking for help hides the help picture but does not leave it out.
TEST_F(TapToStartTest, TheFirstFrameDimsTheFieldAndShowsTheTapPictureOverTheHelp) {
    struct Case {
        const Screen* screen;
        bool isHelp;
        float scale;
    };
    const Case cases[] = {
        {&kTallScreen, true, 1.0f},
        {&kTallScreen, false, 1.0f},
        {&kWideScreen, true, 0.9f},
        {&kWideScreen, false, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen->label) + (c.isHelp ? " with help" : " without help"));
        // The screen is set before the scene is created, so the layout is worked out for this
        // case's size, and winSize() below gives the same size.
        openScreen(*c.screen);
        provideStage(5);
        GameScene* scene = GameScene::createWithGameMode(GameMode::Normal, 5, c.isHelp);
        ASSERT_NE(scene, nullptr);
        // Built on the scene's first frame, not before.
        EXPECT_EQ(scene->getChildByTag(GameScene::kTagTapToStart), nullptr);
        director()->runWithScene(scene);
        // One frame is enough to build the overlay. The null check above and the lookups below
        // together pin the moment to the scene's first frame.
        runFrames(1);
        const Vec2 centre(winSize().width * 0.5f, winSize().height * 0.5f);

        auto* dim = dynamic_cast<engine::LayerColor*>(scene->getChildByTag(GameScene::kTagDimLayer));
        ASSERT_NE(dim, nullptr);
        // The tags double as z-orders here and for the two pictures below, so changing a tag's
        // value also changes what is drawn on top.
        EXPECT_EQ(dim->getLocalZOrder(), GameScene::kTagDimLayer);
        EXPECT_EQ(dim->getContentSize(), winSize());
        EXPECT_EQ(dim->getColor(), engine::Color3B::BLACK);
        // 128 of 255 is about half opacity, so the field stays visible through the black.
        EXPECT_EQ(dim->getOpacity(), 128);

        Node* help = scene->getChildByTag(GameScene::kTagHelp);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->getLocalZOrder(), GameScene::kTagHelp);
        EXPECT_EQ(help->isVisible(), c.isHelp);
        EXPECT_EQ(help->getPosition(), centre);
        EXPECT_FLOAT_EQ(help->getScale(), c.scale);

        Node* tapPicture = scene->getChildByTag(GameScene::kTagTapToStart);
        ASSERT_NE(tapPicture, nullptr);
        EXPECT_EQ(tapPicture->getLocalZOrder(), GameScene::kTagTapToStart);
        // Anchored at the middle of its lower edge, the picture stands on the point it is placed
        // at. Placing it at the top of the help picture therefore makes the two touch without
        // overlapping.
        EXPECT_EQ(tapPicture->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_FLOAT_EQ(tapPicture->getScale(), c.scale);
        // The bounding box includes the help picture's scale, so the expected height follows the
        // 0.9 of the squarer screen without a separate number.
        const Vec2 expected = c.isHelp ? Vec2(centre.x, help->getBoundingBox().getMaxY()) : centre;
        EXPECT_NEAR(tapPicture->getPositionX(), expected.x, 1e-3);
        EXPECT_NEAR(tapPicture->getPositionY(), expected.y, 1e-3);
        // The ten units rule out a help box with hardly any height, for which the top edge and the
        // centre would be the same place and the check above would prove nothing.
        if (c.isHelp) {
            // Resting on the help picture's top edge, above the centre.
            EXPECT_GT(tapPicture->getPositionY(), centre.y + 10);
        }
    }
}

TEST_F(TapToStartTest, TheTapPictureBlinksForever) {
    provideStage(5);
    GameScene* scene = runStage(5);
    ASSERT_NE(scene, nullptr);
    Node* tapPicture = scene->getChildByTag(GameScene::kTagTapToStart);
    ASSERT_NE(tapPicture, nullptr);
    // Fade in 0.5 s, hold 1 s, fade out 0.5 s, hold 1 s: a 3-s cycle, sampled mid-phase.
    struct Sample {
        float at;  // seconds since the picture appeared
        int low;
        int high;
    };
    // The fade-out runs from 1.5 s to 2 s, so 1.75 s is its middle, with an opacity near 127; the
    // range 100 to 155 leaves room for a few frames. The samples from 3.25 s on lie in the second
    // cycle and show that the blinking repeats.
    const Sample samples[] = {
        {1.0f, 255, 255}, {1.75f, 100, 155}, {2.5f, 0, 0}, {3.25f, 100, 155}, {4.0f, 255, 255}, {5.5f, 0, 0},
    };
    int frame = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        // Seconds become whole frames at 60 a second, rounded to the nearest: 2.5 s is frame 150.
        // Running the difference from the last sample (150 - 105 = 45 frames) keeps rounding
        // errors from adding up.
        const int target = static_cast<int>(s.at * 60 + 0.5f);
        runFrames(target - frame);
        frame = target;
        EXPECT_GE(tapPicture->getOpacity(), s.low);
        EXPECT_LE(tapPicture->getOpacity(), s.high);
    }
    // Five and a half seconds without a touch must not start play by themselves.
    EXPECT_FALSE(scene->getIsGameStart());
}

TEST_F(TapToStartTest, TheFirstLiftedTouchStartsPlayAndRemovesTheOverlay) {
    provideStage(5);
    GameScene* scene = runStage(5, true);
    ASSERT_NE(scene, nullptr);
    // The touch is held for five frames to show that putting the finger down starts nothing; the
    // start belongs to lifting it.
    queueTouch(engine::GLView::TouchPhase::Began, Vec2(100, 100));
    runFrames(5);
    EXPECT_FALSE(scene->getIsGameStart());
    queueTouch(engine::GLView::TouchPhase::Ended, Vec2(100, 100));
    runFrames(1);
    EXPECT_TRUE(scene->getIsGameStart());
    // The three parts go together within the one frame that handles the lifted touch.
    for (int tag : {GameScene::kTagTapToStart, GameScene::kTagHelp, GameScene::kTagDimLayer}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(scene->getChildByTag(tag), nullptr);
    }
    // The same touch that removes the overlay also enables the HUD menu.
    EXPECT_TRUE(scene->getPauseMenu()->isEnabled());
}

TEST_F(TapToStartTest, ATapOnADisabledHudButtonStartsPlayInsteadOfPressingIt) {
    struct Case {
        const char* label;
        // A function rather than a node, because each case opens a new scene and its button can be
        // looked up only once that scene exists.
        Node* (*button)(const GameScene*);
    };
    const Case cases[] = {{"pause", &SceneTest::pauseButton}, {"retry", &SceneTest::retryButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        provideStage(5);
        GameScene* scene = runStage(5);
        ASSERT_NE(scene, nullptr);
        // Emptied after the scene has opened, so the check below sees just what the tap causes.
        _hostCalls.clear();
        tap(centreOf(c.button(scene)));
        EXPECT_TRUE(scene->getIsGameStart());
        EXPECT_EQ(scene->getChildByTag(GameScene::kTagPauseLayer), nullptr);
        EXPECT_FALSE(director()->isPaused());
        EXPECT_TRUE(_hostCalls.empty());
        // One second of frames gives a scene change time to show, in case the tap had reached the
        // retry button after all.
        runFrames(60);
        EXPECT_EQ(director()->getRunningScene(), scene);
        // Once play runs, the same tap presses the button.
        tap(centreOf(c.button(scene)));
        runFrames(1);
        const bool paused = scene->getChildByTag(GameScene::kTagPauseLayer) != nullptr;
        // Pause opens its layer and starts no transition; retry does the opposite. One flag
        // therefore settles both checks.
        EXPECT_EQ(paused, c.button == &SceneTest::pauseButton);
        EXPECT_EQ(director()->isTransitionRunning(), !paused);
        // The director outlives the scene, so the pause from the first case would otherwise still
        // hold when the retry case runs its frames.
        director()->resume();
    }
}

}  // namespace
}  // namespace scene_test
