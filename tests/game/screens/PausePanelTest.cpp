// The pause panel: its buttons reach the delegate and the host, it closes or stays as each says, and
// no touch gets past it to what lies beneath.

#include <string>
#include <vector>

#include "PauseTestSupport.h"
#include "Screens/PauseLayer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

namespace screens_test {
namespace {

// Opens PauseLayer in its panel form over the test scene and presses its buttons with queued
// touches, or in one case by calling the handler directly. Each press is judged by the calls a
// RecordingDelegate collected, the host calls recorded by the fixture and whether tag 303 is still
// in the scene. That tag must be free before another panel opens, or a lookup could find the old
// one. The last test checks the layout instead.
class PausePanelTest : public ScreenTest {
protected:
    // Runs one frame after adding the panel, so callers get one that is already on screen and can
    // be tapped. A null panel is reported but still returned.
    PauseLayer* openPanel(PauseDelegate* delegate) {
        PauseLayer* panel = PauseLayer::create(delegate, false);
        EXPECT_NE(panel, nullptr);
        if (panel)
            _scene->addChild(panel, 303, 303);
        runFrames(1);
        return panel;
    }
    // Returns a plain Node, enough for tapping and measuring; the test that needs the enabled
    // state casts it.
    static engine::Node* button(const PauseLayer* panel, int menuTag, int itemTag) {
        const engine::Node* menu = panel->getChildByTag(menuTag);
        return menu ? menu->getChildByTag(itemTag) : nullptr;
    }
};

// One press and what must follow. Both call lists are compared whole, so order matters and an
// empty list means that no call is allowed.
struct ButtonCase {
    const char* label;
    int menuTag;
    int itemTag;
    std::vector<std::string> delegateCalls;
    std::vector<std::string> hostCalls;
    bool closes;
};

const ButtonCase kButtonCases[] = {
    {"back to the game",
     PauseLayer::kTagButtonMenu,
     PauseLayer::kTagBackToGameButton,
     {"restart"},
     {"host: onSceneEnter(0)"},
     true},
    {"back to the title",
     PauseLayer::kTagButtonMenu,
     PauseLayer::kTagBackToTitleButton,
     {"title"},
     {"host: onSceneEnter(1)", "host: showOptionalAdRank()"},
     true},
    {"maker's apps", PauseLayer::kTagMoreAppsMenu, PauseLayer::kTagMoreAppsButton, {"moreApps"}, {}, false},
};

TEST_F(PausePanelTest, EachButtonReachesTheDelegateAndTheHost) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.label);
        RecordingDelegate delegate;
        PauseLayer* panel = openPanel(&delegate);
        ASSERT_NE(panel, nullptr);
        // Drops whatever opening the panel recorded, leaving only the calls caused by the press.
        clearHostCalls();
        tapOn(button(panel, c.menuTag, c.itemTag));
        runFrames(1);
        EXPECT_EQ(delegate.calls, c.delegateCalls);
        EXPECT_EQ(hostCalls(), c.hostCalls);
        // Compares two booleans: the panel must be gone when closes is true and still there when
        // it is false.
        EXPECT_EQ(_scene->getChildByTag(303) == nullptr, c.closes);
        // Clears the panel that maker's apps leaves open, before the delegate it calls goes out of
        // scope.
        _scene->removeChildByTag(303);
    }
}

TEST_F(PausePanelTest, LeavingThePanelStopsEveryEffect) {
    for (int itemTag : {PauseLayer::kTagBackToGameButton, PauseLayer::kTagBackToTitleButton}) {
        SCOPED_TRACE(itemTag);
        RecordingDelegate delegate;
        PauseLayer* panel = openPanel(&delegate);
        // A looping effect does not end by itself, so silence after the press can only come from
        // the panel stopping it. The two checks below make sure it was really playing first.
        const unsigned int loop = SoundManager::getInstance()->playSound("SE_Explo.mp3", true);
        ASSERT_NE(loop, 0u);
        ASSERT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(loop));
        tapOn(button(panel, PauseLayer::kTagButtonMenu, itemTag));
        EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(loop));
    }
}

TEST_F(PausePanelTest, ThePressedTitleButtonIsDisabled) {
    RecordingDelegate delegate;
    PauseLayer* panel = openPanel(&delegate);
    auto* title = dynamic_cast<engine::MenuItem*>(
        button(panel, PauseLayer::kTagButtonMenu, PauseLayer::kTagBackToTitleButton));
    ASSERT_NE(title, nullptr);
    // Pressing this button closes the panel, which may free its children. The extra reference
    // keeps the button readable until its state has been checked.
    title->retain();
    // Called directly with the button as sender, so the state is read before another frame runs.
    panel->titleTouched(title);
    EXPECT_FALSE(title->isEnabled());
    title->release();
}

TEST_F(PausePanelTest, APanelWithoutDelegateStillDoesItsOwnPart) {
    PauseLayer* panel = openPanel(nullptr);
    ASSERT_NE(panel, nullptr);
    tapOn(button(panel, PauseLayer::kTagMoreAppsMenu, PauseLayer::kTagMoreAppsButton));
    // Without a delegate this press has nobody to tell, and the panel must neither crash nor
    // close.
    ASSERT_EQ(_scene->getChildByTag(303), panel);
    clearHostCalls();
    tapOn(button(panel, PauseLayer::kTagButtonMenu, PauseLayer::kTagBackToGameButton));
    EXPECT_EQ(_scene->getChildByTag(303), nullptr);
    // The host is still told about the scene, so that call does not depend on a delegate.
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"host: onSceneEnter(0)"});
}

TEST_F(PausePanelTest, NoTouchReachesTheMenuBeneath) {
    int pressedBeneath = 0;
    // A window-wide button under the panel.
    engine::MenuItem* beneath =
        engine::MenuItem::create([&pressedBeneath](engine::Ref*) { ++pressedBeneath; });
    beneath->setContentSize(engine::Size(kWindowWidth, kWindowHeight));
    engine::Menu* menu = engine::Menu::create(beneath);
    _scene->addChild(menu, 12, 12);
    tap(engine::Vec2(160, 400));
    // Proves that the button beneath does receive touches while uncovered; without this the later
    // count of 1 would prove nothing.
    ASSERT_EQ(pressedBeneath, 1);

    RecordingDelegate delegate;
    PauseLayer* panel = openPanel(&delegate);
    // Covers open space, two opposite corners of the window and a button of the panel itself.
    // Maker's apps is used because it leaves the panel open, and it is the only point expected to
    // reach the delegate.
    for (const engine::Vec2& point :
         {engine::Vec2(160, 400), engine::Vec2(5, 5), engine::Vec2(315, 475),
          middleOf(button(panel, PauseLayer::kTagMoreAppsMenu, PauseLayer::kTagMoreAppsButton))})
        tap(point);
    EXPECT_EQ(pressedBeneath, 1);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"moreApps"});
}

TEST_F(PausePanelTest, ButtonsSitInARowOnThePanelWithMakersAppsBelow) {
    RecordingDelegate delegate;
    PauseLayer* panel = openPanel(&delegate);
    const auto* shade = dynamic_cast<engine::LayerColor*>(panel->getChildByTag(PauseLayer::kTagShade));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getOpacity(), 128);
    EXPECT_EQ(shade->getContentSize(), engine::Size(kWindowWidth, kWindowHeight));

    const engine::Node* anchor = panel->getChildByTag(PauseLayer::kTagPanel);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->getPosition(), engine::Vec2(160, 144));
    // The anchor is fully transparent and serves as the reference position for the row.
    EXPECT_EQ(anchor->getOpacity(), 0);
    const engine::Node* row = panel->getChildByTag(PauseLayer::kTagButtonMenu);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(panel->getMenu(), row);
    EXPECT_EQ(row->getPosition(), anchor->getPosition());

    // Both boxes are relative to the row, whose origin lies on the anchor, so a centred pair is
    // symmetric about x = 0. With widths of 60 and 80 the pair spans 155 including the gap: the
    // first runs from -77.5 to -17.5, the second from -2.5 to 77.5.
    const engine::Rect game =
        button(panel, PauseLayer::kTagButtonMenu, PauseLayer::kTagBackToGameButton)->getBoundingBox();
    const engine::Rect title =
        button(panel, PauseLayer::kTagButtonMenu, PauseLayer::kTagBackToTitleButton)->getBoundingBox();
    EXPECT_NEAR(title.getMinX() - game.getMaxX(), 15, 0.01f);
    EXPECT_NEAR((game.getMinX() + title.getMaxX()) * 0.5f, 0, 0.01f);  // centred on the anchor

    const engine::Node* apps = panel->getChildByTag(PauseLayer::kTagMoreAppsMenu);
    ASSERT_NE(apps, nullptr);
    const float appsHeight =
        button(panel, PauseLayer::kTagMoreAppsMenu, PauseLayer::kTagMoreAppsButton)->getContentSize().height;
    // The offset is the button's full height plus 10, so a button 40 high would put the menu at y
    // = 94.
    EXPECT_EQ(apps->getPosition(), engine::Vec2(160, 144 - appsHeight - 10));
}

}  // namespace
}  // namespace screens_test
