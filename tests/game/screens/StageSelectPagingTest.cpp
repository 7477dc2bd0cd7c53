// Stage select's pages and locks, its layout, its sounds and its sheet.

#include <string>

#include "PauseTestSupport.h"
#include "Screens/StageSelectLayer.h"
#include "Utils/PrivateUserDefault.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace screens_test {
namespace {

using engine::MenuItemSprite;

// Opens the stage select through its scene and checks what it shows: pages and locks against the
// saved unlocked stage, the grid and heading against three window shapes, and the pictures against
// the frame cache. Tests that need a certain unlocked stage save it before openStageSelect(), so
// that the scene is built with it. Presses go either through tapOn(), which the menu may refuse,
// or straight to previousTouched() and nextTouched(), which tests the page limits in the handlers
// themselves.
class StageSelectTest : public ScreenTest {
protected:
    StageSelectLayer* openStageSelect() {
        StageSelectLayer* scene = StageSelectLayer::scene();
        show(scene);
        return scene;
    }
    // The index is the button's place on the page, 0 to 24, not a stage number: button 4 stands
    // for stage 5 on page 1 and for stage 30 on page 2.
    static MenuItemSprite* stageButton(const StageSelectLayer* scene, int i) {
        return scene->getMenuItem(StageSelectLayer::kTagFirstStageButton + i);
    }
    static std::string frameName(int stage) { return "main_select_stage_" + std::to_string(stage) + ".png"; }
    // Gives null for a missing image and for a node that is not a Sprite, so a wrong kind of image
    // fails the comparison with a cached frame instead of crashing.
    static engine::SpriteFrame* shownFrame(const engine::Node* image) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(image);
        return sprite ? sprite->getSpriteFrame() : nullptr;
    }
};

// One visit to the stage select: the value saved beforehand, the presses made, and the state they
// must lead to. The next presses come first, so a previous press starts from the page they
// reached.
struct PageCase {
    const char* label;
    // 0 is the state of a first launch; its row expects the stage select to take it as 1 and to
    // save that 1.
    int savedUnlocked;
    int nextPresses;      // from page 1
    int previousPresses;  // after the next presses
    int expectedPage;
    int expectedUnlocked;  // the stage select's own, also saved
    bool previousShown;
    bool nextShown;
};

// Each row: on the page reached, button i shows stage (page - 1) * 25 + i + 1 in its normal and
// selected image, the lock as its disabled image, and is enabled exactly up to the unlocked stage.
const PageCase kPageCases[] = {
    {"first launch: only stage 1 playable", 0, 0, 0, 1, 1, false, true},
    {"unlocked 7 on page 1", 7, 0, 0, 1, 7, false, true},
    {"unlocked 30 on page 2", 30, 1, 0, 2, 30, true, false},
    {"unlocked 25 on page 2: all locked", 25, 1, 0, 2, 25, true, false},
    {"all 50 unlocked on page 2", 50, 1, 0, 2, 50, true, false},
    {"next beyond the last page stays", 30, 3, 0, 2, 30, true, false},
    {"back from page 2", 30, 1, 1, 1, 30, false, true},
    {"previous on page 1 stays", 12, 0, 2, 1, 12, false, true},
};

// Each row saves its unlocked stage and opens a new stage select, so the presses of one row do not
// carry over to the page of the next.
TEST_F(StageSelectTest, PagesShowTheirStagesAndLocks) {
    for (const PageCase& c : kPageCases) {
        SCOPED_TRACE(c.label);
        PrivateUserDefault::setUnlockedStage(c.savedUnlocked);
        StageSelectLayer* scene = openStageSelect();
        // These are real taps. In the row with three presses the first reaches page 2, where the
        // button is hidden, and the other two must change nothing.
        for (int i = 0; i < c.nextPresses; ++i)
            tapOn(scene->getMenuItem(StageSelectLayer::kTagNextButton));
        // Calls the handler directly because the previous button is hidden on page 1: a tap there
        // would not reach it, and the handler's own lower limit would go untested.
        for (int i = 0; i < c.previousPresses; ++i)
            scene->previousTouched(nullptr);
        runFrames(1);  // the new frames show from the frame after the page change

        EXPECT_EQ(scene->getPage(), c.expectedPage);
        EXPECT_EQ(scene->getUnlockedStage(), c.expectedUnlocked);
        EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), c.expectedUnlocked);
        EXPECT_EQ(scene->getMenuItem(StageSelectLayer::kTagPreviousButton)->isVisible(), c.previousShown);
        EXPECT_EQ(scene->getMenuItem(StageSelectLayer::kTagNextButton)->isVisible(), c.nextShown);
        for (int i = 0; i < StageSelectLayer::kStagesPerPage; ++i) {
            // On page 2, button 4 gives (2 - 1) * 25 + 4 + 1 = 30, the last playable stage when 30
            // are unlocked; button 5 gives 31 and must be locked.
            const int stage = (c.expectedPage - 1) * 25 + i + 1;
            SCOPED_TRACE("stage " + std::to_string(stage));
            MenuItemSprite* button = stageButton(scene, i);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible());
            // The unlocked stage itself is playable. With 25 unlocked, page 2 begins at 26, so all
            // its buttons are disabled.
            EXPECT_EQ(button->isEnabled(), stage <= c.expectedUnlocked);
            // The stage's own picture is expected even on a locked button; the lock is a matter of
            // the disabled image alone.
            EXPECT_EQ(shownFrame(button->getNormalImage()), cachedFrame(frameName(stage)));
            EXPECT_EQ(shownFrame(button->getSelectedImage()), cachedFrame(frameName(stage)));
            EXPECT_EQ(shownFrame(button->getDisabledImage()), cachedFrame("main_select_stage_lock.png"));
        }
    }
}

TEST_F(StageSelectTest, LockedStagesTakeNoTouch) {
    PrivateUserDefault::setUnlockedStage(3);
    StageSelectLayer* scene = openStageSelect();
    // Drops the calls made while the screen opened, so the count below covers the tap alone.
    clearHostCalls();
    // Index 3 is stage 4, the first one past the three unlocked.
    tapOn(stageButton(scene, 3));  // stage 4
    // Gives a wrongly started scene change time to show, since a new scene does not replace the
    // running one at once.
    runSeconds(1);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(hostCallCount("host: reportFlurryWithEvent(\"T_GAME_START\")"), 0);
}

TEST_F(StageSelectTest, APageStepBeyondTheLimitsOnlyPlaysTheSound) {
    StageSelectLayer* scene = openStageSelect();
    // A play is recognised by its number: a changed number means the sound was played again, and 0
    // means no play at all.
    const unsigned int before = latestPlay(kButtonSound);
    scene->previousTouched(nullptr);
    const unsigned int afterPrevious = latestPlay(kButtonSound);
    EXPECT_NE(afterPrevious, before);
    EXPECT_NE(afterPrevious, 0u);
    EXPECT_EQ(scene->getPage(), 1);
    // The first call goes from page 1 to 2; the second asks for a page 3 and must leave the page
    // at 2.
    scene->nextTouched(nullptr);
    scene->nextTouched(nullptr);
    EXPECT_EQ(scene->getPage(), 2);
    EXPECT_NE(latestPlay(kButtonSound), afterPrevious);
}

// The counterpart of calling the handlers directly: here the touch goes through the menu, which
// must not pass it to an invisible item.
TEST_F(StageSelectTest, AHiddenPageButtonCannotBePressed) {
    StageSelectLayer* scene = openStageSelect();
    tapOn(scene->getMenuItem(StageSelectLayer::kTagPreviousButton));
    EXPECT_EQ(scene->getPage(), 1);
    tapOn(scene->getMenuItem(StageSelectLayer::kTagNextButton));
    // Stops the test if page 2 was not reached, because the next button is hidden there and the
    // last tap would otherwise prove nothing.
    ASSERT_EQ(scene->getPage(), 2);
    tapOn(scene->getMenuItem(StageSelectLayer::kTagNextButton));
    EXPECT_EQ(scene->getPage(), 2);
}

// The window is 320 units wide and its height follows the frame's shape as a whole number: 1280 *
// 320 / 720 = 568.9 gives 569, and 1024 * 320 / 768 = 426.7 gives 427.
struct ShapeCase {
    const char* label;
    int frameWidth;
    int frameHeight;
    float windowHeight;
    float pictureScale;
};

// A 2:3 frame is not squarer than 2:3; 3:4 is, and gets its buttons and heading at 0.9.
const ShapeCase kShapeCases[] = {
    {"2:3 phone", 320, 480, 480, 1.0f},
    {"9:16 phone", 720, 1280, 569, 1.0f},
    {"3:4 tablet", 768, 1024, 427, 0.9f},
};

TEST_F(StageSelectTest, GridHeadingAndTitleButtonStayApartOnEveryShape) {
    for (const ShapeCase& c : kShapeCases) {
        SCOPED_TRACE(c.label);
        openFrame(c.frameWidth, c.frameHeight);
        const float height = director()->getWinSize().height;
        // Ends the test on a wrong height, since the expected positions below are all worked out
        // from it or from the grid.
        ASSERT_NEAR(height, c.windowHeight, 0.01f);
        StageSelectLayer* scene = openStageSelect();
        EXPECT_FLOAT_EQ(scene->getPictureScale(), c.pictureScale);

        // Five columns with equal gaps at both edges and between, rows 5 apart centred on the window.
        const engine::Rect first = stageButton(scene, 0)->getBoundingBox();
        EXPECT_NEAR(first.size.width, 50 * c.pictureScale, 0.01f);
        // Five buttons leave six gaps, counting both edges: (320 - 250) / 6 = 11.67 at full scale
        // and (320 - 225) / 6 = 15.83 at 0.9.
        const float gap = (320 - 5 * first.size.width) / 6;
        for (int i = 0; i < 25; ++i) {
            SCOPED_TRACE("button " + std::to_string(i));
            const engine::Rect box = stageButton(scene, i)->getBoundingBox();
            // Button 7 is in column 2, so at full scale its left edge is at 11.67 + 61.67 * 2 =
            // 135.
            EXPECT_NEAR(box.getMinX(), gap + (first.size.width + gap) * (i % 5), 0.01f);
            // The integer division gives the row from the top. Row 2 sits on the middle of the
            // window; button 7, in row 1, is one button height plus 5 above it.
            EXPECT_NEAR(box.getMidY(), height * 0.5f + (first.size.height + 5) * (2 - i / 5), 0.01f);
        }
        // The heading halfway between the top banner and the grid, the title button halfway between the
        // grid and the bottom banner, the page arrows beside the heading.
        const float gridTop = first.getMaxY();
        // Button 24 is the last in the bottom row, so its lower edge is the grid's.
        const float gridBottom = stageButton(scene, 24)->getBoundingBox().getMinY();
        const float headingY = (height - 50 + gridTop) * 0.5f;
        const engine::Node* headingNode = scene->getChildByTag(StageSelectLayer::kTagHeading);
        EXPECT_NEAR(headingNode->getPositionY(), headingY, 0.01f);
        EXPECT_NEAR(scene->getMenuItem(StageSelectLayer::kTagTitleButton)->getPositionY(),
                    (50 + gridBottom) * 0.5f, 0.01f);
        // One seventh and six sevenths of the width, about 45.7 and 274.3, lie equally far from
        // the middle. The float literal matters: 320 / 7 in integers would be 45.
        EXPECT_NEAR(scene->getMenuItem(StageSelectLayer::kTagPreviousButton)->getPositionX(), 320.0f / 7,
                    0.01f);
        EXPECT_NEAR(scene->getMenuItem(StageSelectLayer::kTagNextButton)->getPositionX(), 320.0f / 7 * 6,
                    0.01f);
        EXPECT_NEAR(scene->getMenuItem(StageSelectLayer::kTagNextButton)->getPositionY(), headingY, 0.01f);

        // Nothing overlaps, nothing reaches into the banners.
        const engine::Rect heading = headingNode->getBoundingBox();
        // The comparisons are strict, so pieces that merely touch fail as well.
        EXPECT_GT(heading.getMinY(), gridTop);
        EXPECT_LT(heading.getMaxY(), height - 50);
        const engine::Rect title = scene->getMenuItem(StageSelectLayer::kTagTitleButton)->getBoundingBox();
        EXPECT_LT(title.getMaxY(), gridBottom);
        EXPECT_GT(title.getMinY(), 50);

        // The background fills the window, whatever its height.
        const engine::Rect background =
            scene->getChildByTag(StageSelectLayer::kTagBackground)->getBoundingBox();
        EXPECT_NEAR(background.getMinX(), 0, 0.01f);
        EXPECT_NEAR(background.getMinY(), 0, 0.01f);
        EXPECT_NEAR(background.getMaxX(), 320, 0.01f);
        EXPECT_NEAR(background.getMaxY(), height, 0.01f);
    }
}

TEST_F(StageSelectTest, EnteringReportsTheScreenAndPlaysTheTitleMusic) {
    openStageSelect();
    EXPECT_EQ(hostCallCount("host: onSceneEnter(5)"), 1);
    EXPECT_TRUE(SoundManager::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(StageSelectTest, AStageSelectBuiltBeforeTheLastOneGoesKeepsItsFrames) {
    openStageSelect();
    // The second screen is built while the first is still there, so the first one's departure
    // comes after the second has its pictures.
    StageSelectLayer* second = StageSelectLayer::scene();
    show(second);
    runFrames(1);
    // Page 2 needs pictures that page 1 did not show, so turning the page after the first screen
    // has gone tells whether the sheet is still loaded.
    second->nextTouched(nullptr);
    runFrames(1);
    // Checked separately because two nulls would count as equal in the comparison that follows.
    EXPECT_NE(cachedFrame("main_select_stage_50.png"), nullptr);
    EXPECT_EQ(shownFrame(stageButton(second, 24)->getNormalImage()), cachedFrame("main_select_stage_50.png"));
}

TEST_F(StageSelectTest, TheSheetLeavesTheCachesWithTheScreen) {
    openStageSelect();
    EXPECT_NE(cachedFrame("main_select_stage_lock.png"), nullptr);
    show(engine::Scene::create());
    runFrames(1);
    // Frames and textures are kept in two separate caches, and the sheet has to be gone from both
    // for its memory to come back.
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("main_select_stage_lock.png"));
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(StageSelectLayer::kSheetTexture),
              nullptr);
    // The start-up sheets stay.
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("title_back_1.png"));
}

}  // namespace
}  // namespace screens_test
