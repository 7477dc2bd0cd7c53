// The clear screen's variants (clear, last stage, failure) and its layout on tall and squarer screens.

#include <string>
#include <vector>

#include "ClearScreenTestSupport.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace menu_screen_test {
namespace {

using engine::Rect;
using engine::Vec2;

struct VariantCase {
    const char* label;
    int stage;
    bool isClear;
    const char* picture;
    int forward;  // the next or the retry button
    bool gameOver;
};

// The result decides first and the stage second: stage 50 matters just for a clear, where no next
// stage exists and retry takes its place. A failure looks the same at 7 and at 50.
const VariantCase kVariants[] = {
    {"a cleared stage", 7, true, "ending_stageclear.png", ClearLayer::kTagNext, false},
    {"the last stage cleared", 50, true, "ending_allstageclear.png", ClearLayer::kTagRetry, false},
    {"a failed stage", 7, false, "ending_detailback.png", ClearLayer::kTagRetry, true},
    {"the last stage failed", 50, false, "ending_detailback.png", ClearLayer::kTagRetry, true},
};

TEST_F(ClearScreenTest, EachResultGetsItsPictureAndItsButtons) {
    for (const VariantCase& c : kVariants) {
        SCOPED_TRACE(c.label);
        ClearLayer* layer = showResult(c.stage, c.isClear ? c.stage : 0, c.isClear);
        ASSERT_NE(layer, nullptr);
        const auto* result = dynamic_cast<const engine::Sprite*>(layer->getChildByTag(ClearLayer::kTagResult));
        ASSERT_NE(result, nullptr);
        // The frames are compared as pointers, so the sprite must hold the very frame that the
        // cache keeps under this name.
        EXPECT_EQ(result->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.picture));
        const engine::Menu* menu = menuOf(layer);
        ASSERT_NE(menu, nullptr);
        // The tags are gathered in child order and compared as a whole. A missing button, a
        // changed order or next and retry side by side would each fail.
        std::vector<int> tags;
        for (const engine::Node* item : menu->getChildren())
            tags.push_back(item->getTag());
        const std::vector<int> expected = {ClearLayer::kTagTitle, c.forward, ClearLayer::kTagTwitter,
                                           ClearLayer::kTagSelect};
        EXPECT_EQ(tags, expected);
        const engine::Node* gameOver = layer->getChildByTag(ClearLayer::kTagGameOver);
        // The game-over picture must be absent after a clear, not just hidden.
        ASSERT_EQ(gameOver != nullptr, c.gameOver);
        if (gameOver) {
            EXPECT_EQ(gameOver->getLocalZOrder(), ClearLayer::kTagGameOver);
            EXPECT_FLOAT_EQ(gameOver->getScaleX(), 0.9f);
            // The middle of the box is used instead of the picture's position, so the check holds
            // for whatever anchor the picture has.
            const Rect box = result->getBoundingBox();
            EXPECT_EQ(gameOver->getPosition(), Vec2(box.getMidX(), box.getMidY()));
        }
        EXPECT_EQ(layer->getIsClear(), c.isClear);
        EXPECT_EQ(layer->getScorePoint(), c.isClear ? c.stage : 0);
    }
}

TEST_F(ClearScreenTest, TheSceneHoldsTheLayerAtTagOne) {
    engine::Scene* scene = ClearLayer::sceneWithResult(GameMode::Premium, 12, true);
    ASSERT_NE(scene, nullptr);
    // The tag is written as a plain 1, while showResult uses the layer's constant; changing the
    // constant alone would make this test fail.
    const auto* layer = dynamic_cast<const ClearLayer*>(scene->getChildByTag(1));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 1);
    EXPECT_EQ(layer->getGameMode(), GameMode::Premium);
    EXPECT_EQ(layer->getScorePoint(), 12);
    EXPECT_EQ(layer->getContentSize(), winSize());
    // The screen shows no figures of its own.
    EXPECT_EQ(layer->getScoreLabel(), nullptr);
    EXPECT_EQ(layer->getBestLabel(), nullptr);
    EXPECT_EQ(layer->getNewRecord(), nullptr);
    EXPECT_TRUE(layer->getFilePath().empty());
}

struct LayoutCase {
    Screen screen;
    // Where the placement rule puts the stage-select button and the result picture with the sheet's
    // button and picture sizes; the rest follows from the neighbours.
    float selectY;
    float pictureY;
};

// On the two crowded screens the picture's centre is 92.5 below the top (480 - 387.5 and 427 -
// 334.5), on the tall one 172.5 (569 - 396.5). Taking off the 50 kept free for the banner, or the
// 130 of the tall screen, leaves 42.5 each time, the distance from the picture's top edge to its
// centre.
const LayoutCase kLayouts[] = {
    // 320 x 480: the picture would reach the stage-select button, so both share the free height.
    {kScreens[0], 325, 387.5f},
    // 320 x 569: room enough, the picture hangs 130 units below the top.
    {kScreens[1], 331, 396.5f},
    // 320 x 427, squarer: the row at mid-height, all buttons at 0.9, shared height again.
    {kScreens[2], 270.75f, 334.5f},
};

TEST_F(ClearScreenTest, TheButtonsAndThePictureStandWhereTheRulesPutThem) {
    for (const LayoutCase& c : kLayouts) {
        // One set of numbers serves both results, so the clear picture and the failure picture
        // have to lead to the same layout.
        for (bool isClear : {true, false}) {
            SCOPED_TRACE(std::string(c.screen.label) + (isClear ? " clear" : " failure"));
            openScreen(c.screen);
            ClearLayer* layer = showResult(7, isClear ? 7 : 0, isClear);
            ASSERT_NE(layer, nullptr);
            const float w = winSize().width;
            const float h = winSize().height;
            const float s = c.screen.wide ? 0.9f : 1.0f;

            const engine::Menu* menu = menuOf(layer);
            // With the menu at the origin, the button boxes are in the layer's coordinates and can
            // be compared directly with the box of the result picture.
            EXPECT_EQ(menu->getPosition(), Vec2::ZERO);
            EXPECT_EQ(menu->getLocalZOrder(), ClearLayer::kTagMenu);
            const engine::Node* forward = buttonOf(layer, isClear ? ClearLayer::kTagNext : ClearLayer::kTagRetry);
            const engine::Node* title = buttonOf(layer, ClearLayer::kTagTitle);
            const engine::Node* twitter = buttonOf(layer, ClearLayer::kTagTwitter);
            const engine::Node* select = buttonOf(layer, ClearLayer::kTagSelect);
            // A missing button ends the test here, before the four pointers are used.
            ASSERT_TRUE(forward && title && twitter && select);
            for (const engine::Node* button : {forward, title, twitter, select}) {
                EXPECT_FLOAT_EQ(button->getScaleX(), s) << button->getTag();
                EXPECT_FLOAT_EQ(button->getScaleY(), s) << button->getTag();
            }
            for (const engine::Node* button : {forward, title, twitter})
                EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0)) << button->getTag();
            // The three buttons of the row stand on their lower edge, while this one is placed by
            // its centre. The heights expected for it are therefore centres and cannot be compared
            // directly with those of the row.
            EXPECT_EQ(select->getAnchorPoint(), Vec2(0.5f, 0.5f));

            // The row's height is fixed at 265 except on the squarer screen, where half of 427
            // puts it at 213.5.
            EXPECT_EQ(forward->getPosition(), Vec2(w * 0.5f, c.screen.wide ? h * 0.5f : 265));
            const Rect forwardBox = forward->getBoundingBox();
            const Rect titleBox = title->getBoundingBox();
            const Rect twitterBox = twitter->getBoundingBox();
            // The gap is measured between the edges of the scaled boxes, so it stays at 20 when
            // the buttons shrink to 0.9.
            EXPECT_NEAR(forwardBox.getMinX() - titleBox.getMaxX(), 20, 0.01f);
            EXPECT_NEAR(twitterBox.getMinX() - forwardBox.getMaxX(), 20, 0.01f);
            EXPECT_FLOAT_EQ(title->getPositionY(), forward->getPositionY());
            EXPECT_FLOAT_EQ(twitter->getPositionY(), forward->getPositionY());
            // Stage select stands above the title button, centred on it, not in the middle of the
            // screen.
            EXPECT_FLOAT_EQ(select->getPositionX(), title->getPositionX());
            EXPECT_NEAR(select->getPositionY(), c.selectY, 0.01f);

            const engine::Node* result = layer->getChildByTag(ClearLayer::kTagResult);
            EXPECT_EQ(result->getLocalZOrder(), ClearLayer::kTagResult);
            EXPECT_FLOAT_EQ(result->getPositionX(), w * 0.5f);
            EXPECT_NEAR(result->getPositionY(), c.pictureY, 0.01f);
            // Nothing overlaps, the picture stays clear of the banner, everything is on the screen.
            const Rect resultBox = result->getBoundingBox();
            const Rect selectBox = select->getBoundingBox();
            // From the bottom up come the row, stage select and the picture. Touching is allowed,
            // overlapping is not.
            EXPECT_GE(resultBox.getMinY(), selectBox.getMaxY());
            EXPECT_GE(selectBox.getMinY(), titleBox.getMaxY());
            // The top 50 units belong to the banner, so at a height of 480 the picture may reach
            // 430. The hundredth absorbs float rounding.
            EXPECT_LE(resultBox.getMaxY(), h - 50 + 0.01f);
            for (const Rect& box : {forwardBox, titleBox, twitterBox, selectBox, resultBox}) {
                EXPECT_GE(box.getMinX(), 0);
                EXPECT_LE(box.getMaxX(), w);
                EXPECT_GE(box.getMinY(), 0);
            }

            const engine::Node* badge = layer->getChildByTag(ClearLayer::kTagNewRecord);
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->getLocalZOrder(), ClearLayer::kTagNewRecord);
            EXPECT_FLOAT_EQ(badge->getScaleX(), 0.8f);
            EXPECT_EQ(badge->getOpacity(), 0);
            EXPECT_NEAR(badge->getPositionX(), resultBox.size.width * 0.7f, 0.01f);
            // The badge hangs over the picture's top edge: its centre line is lower by 0.35 of the
            // frame's full height, not of the height scaled to 0.8.
            EXPECT_NEAR(badge->getPositionY(), resultBox.getMaxY() - frameSize("ending_newrecord.png").height * 0.35f,
                        0.01f);
        }
    }
}

TEST_F(ClearScreenTest, TheScreensSheetIsLoadedForAsLongAsTheScreenExists) {
    // Asks the cache anew on each call, so the same check serves before, during and after the
    // screen's life.
    const auto cached = [] {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ending_btn_title.png") != nullptr;
    };
    // Shows that the fixture has not loaded the sheet already; otherwise the check after showing
    // the screen would prove nothing.
    EXPECT_FALSE(cached());
    ASSERT_NE(showResult(3, 3, true), nullptr);
    EXPECT_TRUE(cached());
    EXPECT_NE(director()->getTextureCache()->getTextureForKey(ClearLayer::kSheetTexture), nullptr);
    // An empty scene replaces the clear screen, and the frame after it lets the old screen go. The
    // frames and the texture must both have left their caches by then.
    show(engine::Scene::create());
    runFrames(1);
    EXPECT_FALSE(cached());
    EXPECT_EQ(director()->getTextureCache()->getTextureForKey(ClearLayer::kSheetTexture), nullptr);
    // The start-up sheets stay.
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("title_back_1.png"), nullptr);
}

TEST_F(ClearScreenTest, ANewerScreenKeepsTheSheetWhenAnOlderOneGoes) {
    ASSERT_NE(showResult(3, 3, true), nullptr);
    // The second screen is created while the first is still showing, so both need the sheet for a
    // moment. The first one's departure must not take the sheet from the second.
    ClearLayer* newer = showResult(4, 0, false);
    ASSERT_NE(newer, nullptr);
    runFrames(1);  // the older screen has gone
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ending_btn_retry.png"), nullptr);
    EXPECT_NE(director()->getTextureCache()->getTextureForKey(ClearLayer::kSheetTexture), nullptr);
}

}  // namespace
}  // namespace menu_screen_test
