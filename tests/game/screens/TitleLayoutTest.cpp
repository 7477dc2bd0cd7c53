// The title's children on tall and squarer screens and in a landscape window, and its best score.

#include <string>

#include "MenuScreenTestSupport.h"
#include "Screens/TitleLayer.h"
#include "Utils/GameViewHelper.h"
#include "Utils/PrivateUserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"

namespace menu_screen_test {
namespace {

using engine::Vec2;

// Opens the title on screens of several shapes and compares its children with positions worked out
// here from the window size and the sizes of the pictures. openTitle() sets the screen before it
// builds the title, because the layout depends on the window. Other tests check where the pictures
// come from, what is left out in a landscape window, and how the best score is shown once the
// title is entered.
class TitleLayoutTest : public MenuScreenTest {
protected:
    TitleLayer* openTitle(const Screen& screen) {
        openScreen(screen);
        TitleLayer* title = TitleLayer::scene();
        show(title);
        return title;
    }
    static const engine::Node* itemOf(const TitleLayer* title, int menuTag, int itemTag) {
        const engine::Node* menu = title->getChildByTag(menuTag);
        return menu ? menu->getChildByTag(itemTag) : nullptr;
    }
    // A bounding box is in the parent's coordinates, so boxes are brought into world space before
    // they are measured from the window's edge. The size is passed on unchanged, which is right as
    // long as the parents are not scaled.
    static engine::Rect worldBox(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const Vec2 origin = node->getParent()->convertToWorldSpace(box.origin);
        return engine::Rect(origin, box.size);
    }
};

// Compares each axis by itself, so a failure names the child and the axis that is off.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(TitleLayoutTest, EveryChildHasItsTagOrderAndPlace) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.label);
        TitleLayer* title = openTitle(screen);
        ASSERT_NE(title, nullptr);
        const float w = winSize().width;
        const float h = winSize().height;
        // Squarer screens draw the menu buttons at nine tenths, like the stage select does.
        const float s = screen.wide ? 0.9f : 1.0f;
        // The scale and the icon row's height below follow the table's flag, so it has to agree
        // with the helper before they mean anything.
        ASSERT_EQ(GameViewHelper::isAspectRatioWidePortrait(), screen.wide);

        // Each of these children uses its tag as its drawing order too, so changing a tag also
        // changes what covers what.
        for (int tag : {1, 2, 3, 6, 7, 8, 9, 22}) {
            const engine::Node* child = title->getChildByTag(tag);
            ASSERT_NE(child, nullptr) << "tag " << tag;
            EXPECT_EQ(child->getLocalZOrder(), tag) << "tag " << tag;
        }
        // Help is not there at first; it is added when its button is pressed.
        EXPECT_EQ(title->getChildByTag(TitleLayer::kTagHelp), nullptr);

        const engine::Node* background = title->getChildByTag(TitleLayer::kTagBackground);
        const Vec2 rate = GameViewHelper::getBGScaleRate();
        // The two axes have rates of their own, so the background may be stretched to fill the
        // window.
        EXPECT_FLOAT_EQ(background->getScaleX(), rate.x);
        EXPECT_FLOAT_EQ(background->getScaleY(), rate.y);
        expectNear(background->getPosition(), Vec2(w * 0.5f, h * 0.5f), "background");
        expectNear(title->getChildByTag(TitleLayer::kTagForeground)->getPosition(), Vec2(w * 0.5f, h * 0.4f),
                   "foreground");
        expectNear(title->getChildByTag(TitleLayer::kTagLogo)->getPosition(), Vec2(w * 0.5f, h * 0.675f),
                   "logo");

        struct MenuRow {
            int menuTag;
            Vec2 position;
            int first;
            int second;
        };
        // Both menus hold two buttons side by side and differ in their height on the screen and in
        // the tags of their items.
        for (const MenuRow& row :
             {MenuRow{7, Vec2(w * 0.5f, h * 0.3f), 12, 13}, MenuRow{8, Vec2(w * 0.5f, h * 0.17f), 15, 16}}) {
            const engine::Node* menu = title->getChildByTag(row.menuTag);
            expectNear(menu->getPosition(), row.position, "menu " + std::to_string(row.menuTag));
            ASSERT_EQ(menu->getChildrenCount(), 2u);
            // The order of the children is checked through their tags: the first is the left
            // button, the second the right one.
            const engine::Node* left = menu->getChildren()[0];
            const engine::Node* right = menu->getChildren()[1];
            EXPECT_EQ(left->getTag(), row.first);
            EXPECT_EQ(right->getTag(), row.second);
            for (const engine::Node* item : {left, right}) {
                EXPECT_FLOAT_EQ(item->getScaleX(), s) << "item " << item->getTag();
                EXPECT_FLOAT_EQ(item->getScaleY(), s) << "item " << item->getTag();
            }
            // Measured between the scaled boxes, so the gap stays 20 even when the buttons are
            // drawn at 0.9.
            EXPECT_NEAR(right->getBoundingBox().getMinX() - left->getBoundingBox().getMaxX(), 20, 0.01f);
        }

        const engine::Node* icons = title->getChildByTag(TitleLayer::kTagIconMenu);
        ASSERT_EQ(icons->getChildrenCount(), 3u);
        EXPECT_EQ(icons->getChildren()[0]->getTag(), TitleLayer::kTagSoundToggle);
        EXPECT_EQ(icons->getChildren()[1]->getTag(), TitleLayer::kTagTwitter);
        EXPECT_EQ(icons->getChildren()[2]->getTag(), TitleLayer::kTagHelpIcon);
        // The sizes are read from the frames, so a redrawn icon does not break the expected
        // positions.
        const float tw = frameSize("title_icon_twitter.png").width;
        const float th = frameSize("title_icon_speaker_on.png").height;
        // Half the icon's height is taken off as well, so its upper edge lies 30 or 60 units below
        // the top of the window.
        const float iconY = h - th / 2 - (screen.wide ? 30 : 60);
        // Three icons and two gaps, halved for the middle, plus the left margin. Were an icon 50
        // wide, the row would be 60 * 3 - 10 = 170 wide and its middle at 85 + 10 = 95.
        expectNear(icons->getPosition(), Vec2(((tw + 10) * 3 - 10) * 0.5f + 10, iconY), "icon row");
        // The icons are of one width, so the row begins 10 units from the left edge, 10 between icons.
        EXPECT_NEAR(worldBox(icons->getChildren()[0]).getMinX(), 10, 0.01f);
        EXPECT_NEAR(worldBox(icons->getChildren()[1]).getMinX() - worldBox(icons->getChildren()[0]).getMaxX(),
                    10, 0.01f);
        EXPECT_NEAR(worldBox(icons->getChildren()[2]).getMinX() - worldBox(icons->getChildren()[1]).getMaxX(),
                    10, 0.01f);

        const engine::Label* best = title->getBestLabel();
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->getLabelType(), engine::Label::LabelType::TTF);
        EXPECT_EQ(best->getTTFConfig().fontFilePath, FONT_BASIC);
        EXPECT_FLOAT_EQ(best->getTTFConfig().fontSize, 17);
        EXPECT_EQ(best->getTextColor(), engine::Color4B(0, 0, 0, 255));
        // Anchored at the middle of its right edge, the text grows to the left, so a long score
        // keeps its distance of 10 from the window's edge.
        expectNear(best->getAnchorPoint(), Vec2(1, 0.5f), "best label anchor");
        expectNear(best->getPosition(), Vec2(w - 10, iconY + 10), "best label");
    }
}

TEST_F(TitleLayoutTest, PicturesComeFromTheSheetsAndTheRecommendFile) {
    TitleLayer* title = openTitle(kTallScreen);
    // Null for a node that is not a Sprite and for a sprite that has no sheet frame; the recommend
    // button relies on the second case.
    const auto frameOf = [](const engine::Node* node) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite ? sprite->getSpriteFrame() : nullptr;
    };
    const auto cached = [](const char* name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    };
    EXPECT_EQ(frameOf(title->getChildByTag(TitleLayer::kTagBackground)), cached("title_back_1.png"));
    EXPECT_EQ(frameOf(title->getChildByTag(TitleLayer::kTagForeground)), cached("title_back_2.png"));
    EXPECT_EQ(frameOf(title->getChildByTag(TitleLayer::kTagBall)), cached("title_ball.png"));
    EXPECT_EQ(frameOf(title->getChildByTag(TitleLayer::kTagLogo)), cached("title_title.png"));
    const auto* start = dynamic_cast<const engine::MenuItemSprite*>(itemOf(title, 7, TitleLayer::kTagStart));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(frameOf(start->getNormalImage()), cached("title_btn_start.png"));
    // The recommend button is a picture file of its own, grey while pressed.
    const auto* recommend =
        dynamic_cast<const engine::MenuItemSprite*>(itemOf(title, 8, TitleLayer::kTagRecommend));
    ASSERT_NE(recommend, nullptr);
    // No sheet frame is expected here, because the picture is loaded from its own file.
    EXPECT_EQ(frameOf(recommend->getNormalImage()), nullptr);
    ASSERT_NE(recommend->getSelectedImage(), nullptr);
    EXPECT_EQ(recommend->getSelectedImage()->getColor(), engine::Color3B(166, 166, 166));
    // The button has no picture for the disabled state, so code that handles its images must allow
    // for null.
    EXPECT_EQ(recommend->getDisabledImage(), nullptr);
}

// The title must still be a working scene when the window is wider than high: it has no children,
// but the host is told and the music plays.
TEST_F(TitleLayoutTest, ALandscapeWindowHasNoChildrenButStillReportsAndPlaysMusic) {
    openScreen({"960x640", 960, 640, true});
    TitleLayer* title = TitleLayer::scene();
    show(title);
    EXPECT_EQ(title->getChildrenCount(), 0u);
    // The label is null in this case, so whatever updates the best score has to cope without it.
    EXPECT_EQ(title->getBestLabel(), nullptr);
    EXPECT_EQ(hostCallCount("host: onSceneEnter(1)"), 1);
    EXPECT_TRUE(SoundManager::getInstance()->isBackgroundMusicPlaying());
}

struct BestCase {
    const char* label;
    int64_t best;
    const char* shown;
};

// Zero and negative values show an empty text instead of a number. The last row is the largest
// signed 32-bit value, which must appear in full and without turning negative.
const BestCase kBestCases[] = {
    {"no best yet", 0, ""},
    {"a best score", 12345, "12345"},
    {"a negative value read back", -7, ""},
    {"the largest stored value", 2147483647, "2147483647"},
};

TEST_F(TitleLayoutTest, EnteringShowsTheBestScoreAndReportsTheTitle) {
    for (const BestCase& c : kBestCases) {
        SCOPED_TRACE(c.label);
        openScreen(kTallScreen);
        // Saved before the title is shown, because the score is put into the label on entering.
        PrivateUserDefault::setNormalBestScore(1, c.best);
        clearHostCalls();
        // Created without being shown, so that the label can be read before the title is entered.
        TitleLayer* title = TitleLayer::create();
        ASSERT_NE(title, nullptr);
        // The text the label is built with; it stays until entering replaces it, even when a best
        // score is already saved.
        EXPECT_EQ(title->getBestLabel()->getString(), "best 0");
        show(title);
        EXPECT_EQ(title->getBestLabel()->getString(), c.shown);
        // The calls are cleared for each row, so one entry has to give exactly one report.
        EXPECT_EQ(hostCallCount("host: onSceneEnter(1)"), 1);
        EXPECT_TRUE(SoundManager::getInstance()->isBackgroundMusicPlaying());
    }
}

}  // namespace
}  // namespace menu_screen_test
