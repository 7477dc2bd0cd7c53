// The help screen: what it reports when it opens and closes, its picture and close button, its fade
// out, and the pager it becomes with more than one page.

#include <string>
#include <vector>

#include "MenuScreenTestSupport.h"
#include "Screens/HelpLayer.h"
#include "Screens/TitleLayer.h"
#include "Utils/GameViewHelper.h"
#include "Utils/VisibleRect.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

namespace menu_screen_test {
namespace {

using engine::Vec2;

// Gives each test an empty running scene on the tall screen to put a help screen on, and finds the
// parts of that help screen that have no getter.
class HelpScreenTest : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        openScreen(kTallScreen);
        _host = engine::Scene::create();
        show(_host);
    }
    // Adds the help screen to the running scene as the title does.
    HelpLayer* open(HelpLayer* help) {
        // A null help screen is recorded as a failure and passed on, so the caller's own assertion
        // can end the test.
        EXPECT_NE(help, nullptr);
        if (help)
            _host->addChild(help, TitleLayer::kTagHelp, TitleLayer::kTagHelp);
        return help;
    }
    // The close button is found as the first child of its menu. Null stands for a missing menu as
    // well as for an empty one.
    static engine::Node* closeButton(const HelpLayer* help) {
        const engine::Node* menu = help->getChildByTag(HelpLayer::kTagCloseMenu);
        return menu && !menu->getChildren().empty() ? menu->getChildren()[0] : nullptr;
    }
    // The arrow menu: the only menu with tag 2 holding the two arrows.
    static engine::Menu* arrowMenu(const HelpLayer* help) {
        // The pages carry the same tag but are sprites, so the cast drops them; the dot menu is
        // left out by comparing pointers. With a single page nothing is left and the result is
        // null.
        for (engine::Node* child : help->getChildren()) {
            auto* menu = dynamic_cast<engine::Menu*>(child);
            if (menu && child->getTag() == HelpLayer::kTagPage && menu != help->getDotMenu())
                return menu;
        }
        return nullptr;
    }

    // Not retained by the fixture, so it is good only while this scene is the one running. A test
    // that shows another scene must not use it afterwards.
    engine::Scene* _host = nullptr;
};

// The flag chooses between the two ways of creating the screen; without it, the back scene has to
// come out as the title by default.
struct CodeCase {
    const char* label;
    bool definedBackScene;
    GameSceneCode backScene;
    const char* closeReport;
};

// The number reported on closing belongs to the screen underneath: 1 for the title, 5 for stage
// select, 0 for the game. Help itself reports 3.
const CodeCase kCodeCases[] = {
    {"opened by the title", false, GameSceneCode::Title, "host: onSceneEnter(1)"},
    {"with stage select as its back scene", true, GameSceneCode::StageSelect, "host: onSceneEnter(5)"},
    {"with the game as its back scene", true, GameSceneCode::Game, "host: onSceneEnter(0)"},
};

TEST_F(HelpScreenTest, ItReportsHelpWhenBuiltAndItsBackSceneWhenClosed) {
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(c.label);
        // Emptied before the help screen is created, because opening it already makes a report.
        clearHostCalls();
        HelpLayer* help = open(c.definedBackScene ? HelpLayer::createWithDefinedBackScene(c.backScene)
                                                  : HelpLayer::create());
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(hostCalls(), std::vector<std::string>{"host: onSceneEnter(3)"});
        EXPECT_EQ(help->getBackScene(), c.backScene);
        // Keeps the help screen alive after it has removed itself from the scene; asking it for
        // its parent below would otherwise touch freed memory.
        help->retain();
        tapOn(closeButton(help));
        // Together with the wait below this brackets the fade: at 0.15 s the screen is still
        // there, at 0.25 s it has gone.
        runSeconds(0.15f);
        EXPECT_EQ(help->getParent(), _host) << "still fading out";
        runSeconds(0.1f);
        EXPECT_EQ(help->getParent(), nullptr);
        help->release();
        const std::vector<std::string> expected = {"host: onSceneEnter(3)", c.closeReport};
        EXPECT_EQ(hostCalls(), expected);
        runSeconds(0.3f);  // the slower fade of the close button was stopped with the screen
        EXPECT_EQ(hostCalls(), expected);
    }
}

TEST_F(HelpScreenTest, OnePageGetsNoArrowsOrDotsAndNoPageChange) {
    HelpLayer* help = open(HelpLayer::create());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getPageCount(), 1);
    // Counting the children also catches arrows or dots that were added but hidden.
    EXPECT_EQ(help->getChildrenCount(), 2u);  // the close menu and the picture
    EXPECT_EQ(help->getDotMenu(), nullptr);
    EXPECT_EQ(help->getDotMarker(), nullptr);
    EXPECT_EQ(arrowMenu(help), nullptr);
    // Page 0 is the only valid page here, so a page before it, the page itself and two pages
    // beyond it all change nothing.
    for (int page : {-1, 0, 1, 2}) {
        help->moveHelpTo(page);
        EXPECT_EQ(help->getCurrentPage(), 0) << page;
    }
    // Longer than a page change takes, so a slide started by one of the calls above would have
    // moved the picture by now.
    runSeconds(0.6f);
    EXPECT_NEAR(help->getPages()[0]->getPositionX(), VisibleRect::center().x, 0.01f);
}

TEST_F(HelpScreenTest, ThePictureAndTheCloseButtonCoverTheScreenScaledByTheBackgroundRate) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.label);
        openScreen(screen);
        // A new host for each screen size, since the one made in SetUp was built for the tall
        // screen.
        _host = engine::Scene::create();
        show(_host);
        HelpLayer* help = open(HelpLayer::create());
        ASSERT_NE(help, nullptr);
        const Vec2 rate = GameViewHelper::getBGScaleRate();
        EXPECT_EQ(help->getContentSize(), winSize());

        const engine::Node* closeMenu = help->getChildByTag(HelpLayer::kTagCloseMenu);
        ASSERT_NE(closeMenu, nullptr);
        EXPECT_EQ(closeMenu->getLocalZOrder(), HelpLayer::kTagCloseMenu);
        EXPECT_EQ(closeMenu->getPosition(), VisibleRect::center());
        const engine::Node* close = closeButton(help);
        EXPECT_FLOAT_EQ(close->getScaleX(), rate.x);
        EXPECT_FLOAT_EQ(close->getScaleY(), rate.y);
        // The content size stays that of the frame; the scale alone makes the button cover the
        // screen.
        EXPECT_EQ(close->getContentSize(), frameSize("help_back.png"));

        ASSERT_EQ(help->getPages().size(), 1u);
        const engine::Sprite* page = help->getPages()[0];
        EXPECT_EQ(page->getTag(), HelpLayer::kTagPage);
        EXPECT_EQ(page->getLocalZOrder(), HelpLayer::kTagPage);
        EXPECT_EQ(page->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("help_help.png"));
        EXPECT_EQ(page->getPosition(), VisibleRect::center());
        // The picture takes the smaller rate for both axes and so keeps its proportions, while the
        // close button behind it is stretched by each rate separately.
        EXPECT_FLOAT_EQ(page->getScaleX(), std::min(rate.x, rate.y));
        EXPECT_FLOAT_EQ(page->getScaleY(), std::min(rate.x, rate.y));
    }
}

TEST_F(HelpScreenTest, OverTheTitleItTakesTheTouchesMeantForTheTitlesButtons) {
    TitleLayer* title = TitleLayer::scene();
    show(title);
    // Opens the help screen the way the title's own button does, so it lies over the title's menu.
    title->helpTouched(nullptr);
    HelpLayer* help = dynamic_cast<HelpLayer*>(title->getChildByTag(TitleLayer::kTagHelp));
    ASSERT_NE(help, nullptr);
    clearHostCalls();
    const engine::Node* start =
        title->getChildByTag(TitleLayer::kTagMainMenu)->getChildByTag(TitleLayer::kTagStart);
    // The tap is aimed at the start button, but the close button covering the screen takes it:
    // help closes, and the title is the one screen reported.
    tapOn(start);
    runSeconds(0.3f);
    EXPECT_EQ(title->getChildByTag(TitleLayer::kTagHelp), nullptr);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"host: onSceneEnter(1)"});
    // Had start received the touch as well, the title would have been replaced by the end of this
    // wait.
    runSeconds(kFadeWait);
    EXPECT_EQ(director()->getRunningScene(), title);
}

TEST_F(HelpScreenTest, ThreePagesSlideOneVisibleWidthPerArrowAndTheMarkerFollows) {
    // The same picture three times over is enough, as the pages are told apart by their positions
    // alone.
    HelpLayer* help = open(HelpLayer::createWithPages({"help_help.png", "help_help.png", "help_help.png"}));
    ASSERT_NE(help, nullptr);
    const float step = VisibleRect::getVisibleRect().size.width;
    const float cx = VisibleRect::center().x;
    ASSERT_EQ(help->getPages().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(help->getPages()[i]->getPositionX(), cx + step * i, 0.01f);

    engine::Menu* arrows = arrowMenu(help);
    ASSERT_NE(arrows, nullptr);
    ASSERT_EQ(arrows->getChildrenCount(), 2u);
    engine::Menu* dots = help->getDotMenu();
    ASSERT_NE(dots, nullptr);
    ASSERT_EQ(dots->getChildrenCount(), 3u);
    // A dot's tag is the index of the page it leads to, counted from 0. The dots all keep one
    // grey, and the current page is shown by the separate marker.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dots->getChildren()[i]->getTag(), i);
        EXPECT_EQ(dots->getChildren()[i]->getColor(), engine::Color3B(166, 166, 166));
    }
    // A dot's position is relative to its menu. Adding the menu's own position makes it comparable
    // with the marker.
    const auto dotPosition = [dots](int i) {
        return dots->getPosition() + dots->getChildren()[i]->getPosition();
    };
    ASSERT_NE(help->getDotMarker(), nullptr);
    EXPECT_EQ(help->getDotMarker()->getPosition(), dotPosition(0));
    // The arrows (of one width) are centred on the picture's left and right edges; the dots sit under
    // its bottom edge.
    const engine::Rect picture = help->getPages()[0]->getBoundingBox();
    const engine::Node* left = arrows->getChildren()[0];
    const engine::Node* right = arrows->getChildren()[1];
    ASSERT_EQ(left->getContentSize().width, right->getContentSize().width);
    // The arrow boxes are relative to the menu and the picture's box is not, so the menu's offset
    // is added first.
    EXPECT_NEAR(arrows->getPositionX() + left->getBoundingBox().getMidX(), picture.getMinX(), 0.01f);
    EXPECT_NEAR(arrows->getPositionX() + right->getBoundingBox().getMidX(), picture.getMaxX(), 0.01f);
    // Half a dot's height above its position lies the picture's bottom edge, so the dots touch the
    // picture from below.
    EXPECT_NEAR(dotPosition(0).y + dots->getChildren()[0]->getContentSize().height / 2, picture.getMinY(),
                0.01f);

    struct Press {
        const engine::Node* arrow;
        int page;
    };
    // The third press asks for a page after the last one and changes nothing: the pager stops at
    // page 2 and does not wrap round to page 0. The last press then leads back to page 1.
    for (const Press& press : {Press{right, 1}, Press{right, 2}, Press{right, 2}, Press{left, 1}}) {
        tapOn(press.arrow);
        // The page number changes with the tap itself, while the pictures still have their slide
        // ahead of them.
        EXPECT_EQ(help->getCurrentPage(), press.page);
        runSeconds(0.25f);
        runSeconds(0.3f);
        // All pages move together. With page 2 showing, page 0 stands two widths to the left and
        // page 1 one width to the left.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(help->getPages()[i]->getPositionX(), cx + step * (i - press.page), 0.01f);
        EXPECT_EQ(help->getDotMarker()->getPosition(), dotPosition(press.page));
    }

    // A dot leads to its page directly, here from page 1 back to page 0.
    tapOn(dots->getChildren()[0]);
    EXPECT_EQ(help->getCurrentPage(), 0);
    runSeconds(0.55f);
    EXPECT_NEAR(help->getPages()[0]->getPositionX(), cx, 0.01f);
    EXPECT_EQ(help->getDotMarker()->getPosition(), dotPosition(0));
}

TEST_F(HelpScreenTest, APageChangeTakesTheMoveTime) {
    HelpLayer* help = open(HelpLayer::createWithPages({"help_help.png", "help_help.png"}));
    ASSERT_NE(help, nullptr);
    const float step = VisibleRect::getVisibleRect().size.width;
    const float cx = VisibleRect::center().x;
    help->moveRight(nullptr);
    runSeconds(0.25f);
    // After 0.25 s the slide is half done. The tolerance is one frame's travel: a move of 0.5 s
    // has 30 frames at 60 a second, so each covers a thirtieth of the width.
    EXPECT_NEAR(help->getPages()[0]->getPositionX(), cx - step * 0.5f, step / 30);
    runSeconds(0.3f);
    EXPECT_NEAR(help->getPages()[0]->getPositionX(), cx - step, 0.01f);
    help->moveLeft(nullptr);
    help->moveLeft(nullptr);  // already asked for page 0: nothing more
    // Counting both calls as steps would take the pages past the first one, and page 0 would not
    // come to rest at the centre.
    runSeconds(0.55f);
    EXPECT_NEAR(help->getPages()[0]->getPositionX(), cx, 0.01f);
}

}  // namespace
}  // namespace menu_screen_test
