// The title's buttons: their sounds, analytics events and host calls, the maker's-apps badge and its
// ten-day rule, the sound switch and the way to stage select and to help.

#include <string>
#include <vector>

#include "MenuScreenTestSupport.h"
#include "Screens/HelpLayer.h"
#include "Screens/StageSelectLayer.h"
#include "Screens/TitleLayer.h"
#include "Utils/CommonFunction.h"
#include "Utils/PrivateUserDefault.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"

namespace menu_screen_test {
namespace {

using engine::Vec2;

// In seconds, the unit of the game clock and of the saved view date; ten of them are the 864000 of
// the badge rule.
constexpr int64_t kDay = 86400;

// Presses the title's buttons and checks the effects: the sounds, the exact calls to the host, the
// saved values and the scene that follows. The title is opened anew whenever a saved value or the
// clock has changed, because the badge and the sound toggle are checked on a newly built title.
// SoundManager is destroyed at chosen points to act as a new launch, which has to read its
// switches back from storage.
class TitleButtonsTest : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        openScreen(kTallScreen);
    }
    TitleLayer* openTitle() {
        TitleLayer* title = TitleLayer::scene();
        show(title);
        return title;
    }
    // The buttons are children of their menus, not of the title, so two lookups are needed. Null
    // means that the menu or the item is missing.
    static engine::Node* itemOf(const TitleLayer* title, int menuTag, int itemTag) {
        const engine::Node* menu = title->getChildByTag(menuTag);
        return menu ? menu->getChildByTag(itemTag) : nullptr;
    }
    static engine::MenuItemToggle* soundToggle(const TitleLayer* title) {
        return dynamic_cast<engine::MenuItemToggle*>(
            itemOf(title, TitleLayer::kTagIconMenu, TitleLayer::kTagSoundToggle));
    }
    // A time well after the game's release date.
    static int64_t someDay() { return CommonFunction::getEntryReleaseDate() + 400 * kDay; }
};

struct ButtonCase {
    const char* label;
    int menuTag;
    int itemTag;
    // Compared as a whole list, so a missing, additional or swapped call fails the row.
    std::vector<std::string> hostCalls;  // in order
};

const ButtonCase kButtonCases[] = {
    {"start", 7, TitleLayer::kTagStart, {"host: reportFlurryWithEvent(\"T_GAME_START\")"}},
    {"world ranking",
     7,
     TitleLayer::kTagRanking,
     {"host: rankingShowLeaderBoard(1)", "host: reportFlurryWithEvent(\"T_WORLD_RANKING\")",
      "host: showOptionalAdRank()"}},
    {"recommend",
     8,
     TitleLayer::kTagRecommend,
     {"host: showWallAd()", "host: reportFlurryWithEvent(\"T_RECOMMEND_BUTTON\")"}},
    {"maker's apps",
     8,
     TitleLayer::kTagMakerApps,
     {"host: launchWebView(\"quibra_appinfo\")", "host: reportFlurryWithEvent(\"T_QUIBRA_APPS\")"}},
    {"help",
     9,
     TitleLayer::kTagHelpIcon,
     {"host: reportFlurryWithEvent(\"T_HELP\")", "host: onSceneEnter(3)"}},
};

TEST_F(TitleButtonsTest, EachButtonSoundsAndTellsTheHost) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.label);
        TitleLayer* title = openTitle();
        // Destroyed after the title has opened, so a button sound found below comes from this
        // press and not from an earlier row.
        SoundManager::destroyInstance();
        // Opening the title reports to the host too; without this, that call would stand at the
        // front of the list.
        clearHostCalls();
        tapOn(itemOf(title, c.menuTag, c.itemTag));
        EXPECT_NE(latestPlay(kButtonSound), 0u);
        EXPECT_EQ(hostCalls(), c.hostCalls);
    }
}

TEST_F(TitleButtonsTest, StartFadesToStageSelect) {
    TitleLayer* title = openTitle();
    tapOn(itemOf(title, 7, TitleLayer::kTagStart));
    // The title is still running right after the press; the fade is seen 0.3 seconds later.
    EXPECT_EQ(director()->getRunningScene(), title);
    runSeconds(0.3f);
    EXPECT_TRUE(director()->isTransitionRunning());
    EXPECT_NE(dynamic_cast<StageSelectLayer*>(settledScene()), nullptr);
}

TEST_F(TitleButtonsTest, HelpOpensOverTheTitle) {
    TitleLayer* title = openTitle();
    tapOn(itemOf(title, 9, TitleLayer::kTagHelpIcon));
    engine::Node* help = title->getChildByTag(TitleLayer::kTagHelp);
    ASSERT_NE(dynamic_cast<HelpLayer*>(help), nullptr);
    EXPECT_EQ(help->getLocalZOrder(), TitleLayer::kTagHelp);
    // Help is a child laid over the title and not a scene of its own, so the running scene stays
    // the same.
    EXPECT_EQ(director()->getRunningScene(), title);
}

// Times are relative, so the rows do not depend on the release date: the clock is set to that date
// plus nowAfterRelease, and the last view lies secondsSinceView before the clock.
struct BadgeCase {
    const char* label;
    int64_t nowAfterRelease;  // seconds after the game's release date
    // Saves 0 as the last view; secondsSinceView is then not used.
    bool neverOpened;
    int64_t secondsSinceView;
    bool badge;
};

// The limit is inclusive: 864000 seconds show the badge, 863999 do not. In the last row the view
// is only a day and a second old, but it lies one second before the release date and so counts as
// no view at all.
const BadgeCase kBadgeCases[] = {
    {"never opened", 400 * kDay, true, 0, true},
    {"opened nine days ago", 400 * kDay, false, 9 * kDay, false},
    {"opened 863999 seconds ago", 400 * kDay, false, 863999, false},
    {"opened exactly ten days ago", 400 * kDay, false, 864000, true},
    {"opened a minute ago", 400 * kDay, false, 60, false},
    {"opened a second before the release date", kDay, false, kDay + 1, true},
};

TEST_F(TitleButtonsTest, TheBadgeShowsTenDaysAfterTheLastViewOfTheMakersApps) {
    for (const BadgeCase& c : kBadgeCases) {
        SCOPED_TRACE(c.label);
        const int64_t now = CommonFunction::getEntryReleaseDate() + c.nowAfterRelease;
        // The clock and the saved date are both set before the title is opened, so that it is
        // built with them.
        GameClock::set(now);
        PrivateUserDefault::setLastViewDateMoreApps(
            c.neverOpened ? 0 : static_cast<int>(now - c.secondsSinceView));
        TitleLayer* title = openTitle();
        const engine::Node* badge = title->getChildByTag(TitleLayer::kTagNewBadge);
        // Compares presence with the expectation, which covers rows with and without a badge; the
        // latter have no position to check.
        ASSERT_EQ(badge != nullptr, c.badge);
        if (!badge)
            continue;
        EXPECT_EQ(badge->getLocalZOrder(), TitleLayer::kTagNewBadge);
        // On the maker's-apps button's top right corner, a quarter of its width inside.
        const engine::Node* menu = title->getChildByTag(TitleLayer::kTagSecondMenu);
        // This box is in the menu's coordinates while the badge is a child of the title, hence the
        // menu's position added below.
        const engine::Rect button = menu->getChildByTag(TitleLayer::kTagMakerApps)->getBoundingBox();
        const float badgeWidth = frameSize("title_new.png").width;
        EXPECT_NEAR(badge->getPositionX(), menu->getPositionX() + button.getMaxX() - badgeWidth * 0.25f,
                    0.01f);
        EXPECT_NEAR(badge->getPositionY(), menu->getPositionY() + button.getMaxY(), 0.01f);
    }
}

TEST_F(TitleButtonsTest, OpeningTheMakersAppsSavesTheTimeAndTakesTheBadgeAway) {
    GameClock::set(someDay());
    PrivateUserDefault::setLastViewDateMoreApps(0);
    TitleLayer* title = openTitle();
    ASSERT_NE(title->getChildByTag(TitleLayer::kTagNewBadge), nullptr);
    tapOn(itemOf(title, 8, TitleLayer::kTagMakerApps));
    EXPECT_EQ(title->getChildByTag(TitleLayer::kTagNewBadge), nullptr);
    // someDay() is worked out from the release date and not from the clock, so it gives the same
    // time at each call.
    EXPECT_EQ(PrivateUserDefault::getLastViewDateMoreApps(), someDay());

    // The clock moves on from the view just saved: nine days are too few, and at ten the
    // difference is 864000 and the badge is back.
    GameClock::set(someDay() + 9 * kDay);
    EXPECT_EQ(openTitle()->getChildByTag(TitleLayer::kTagNewBadge), nullptr);
    GameClock::set(someDay() + 10 * kDay);
    EXPECT_NE(openTitle()->getChildByTag(TitleLayer::kTagNewBadge), nullptr);
}

struct SoundCase {
    const char* label;
    bool effectsOn;  // saved at an earlier launch
    bool musicOn;
    // 0 is the picture for on, 1 the one for off.
    unsigned int shownIndex;
    const char* event;  // after one press
};

// The toggle shows on only when both switches are on. With one of them off it shows off, and a
// press then turns both on.
const SoundCase kSoundCases[] = {
    {"fresh install: on, a press switches off", true, true, 0,
     "host: reportFlurryWithEvent(\"T_SOUND_OFF\")"},
    {"both off: a press switches on", false, false, 1, "host: reportFlurryWithEvent(\"T_SOUND_ON\")"},
    {"effects off only", false, true, 1, "host: reportFlurryWithEvent(\"T_SOUND_ON\")"},
    {"music off only", true, false, 1, "host: reportFlurryWithEvent(\"T_SOUND_ON\")"},
};

TEST_F(TitleButtonsTest, TheSoundToggleShowsTheSavedSwitchesAndSwitchesBoth) {
    for (const SoundCase& c : kSoundCases) {
        SCOPED_TRACE(c.label);
        // These calls save the switches; the manager is destroyed after them so that the title
        // starts from the stored values and not from those in memory.
        SoundManager::getInstance()->setSoundEnable(c.effectsOn);
        SoundManager::getInstance()->setBackgroundMusicEnable(c.musicOn);
        SoundManager::destroyInstance();  // the next launch reads the saved switches
        TitleLayer* title = openTitle();
        engine::MenuItemToggle* toggle = soundToggle(title);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->getSelectedIndex(), c.shownIndex);
        clearHostCalls();
        tapOn(toggle);
        // A press turns the shown state round: index 1, off, becomes on and index 0.
        const bool nowOn = c.shownIndex == 1;
        SoundManager* sound = SoundManager::getInstance();
        EXPECT_EQ(toggle->getSelectedIndex(), nowOn ? 0u : 1u);
        EXPECT_EQ(sound->isSoundEnable(), nowOn);
        EXPECT_EQ(sound->isBackgroundMusicEnable(), nowOn);
        EXPECT_EQ(sound->isBackgroundMusicPlaying(), nowOn);
        EXPECT_EQ(hostCalls(), std::vector<std::string>{c.event});
        // The toggle plays no button sound of its own.
        EXPECT_EQ(latestPlay(kButtonSound), 0u);
        // Reading the switches through a new manager shows that the press saved them and did not
        // merely change the old one.
        SoundManager::destroyInstance();
        EXPECT_EQ(SoundManager::getInstance()->isSoundEnable(), nowOn);
        EXPECT_EQ(SoundManager::getInstance()->isBackgroundMusicEnable(), nowOn);
    }
}

TEST_F(TitleButtonsTest, TheMenusCanBeDisabledTogether) {
    TitleLayer* title = openTitle();
    title->setTitleMenusEnabled(false);
    for (int tag : {7, 8, 9})
        EXPECT_FALSE(dynamic_cast<engine::Menu*>(title->getChildByTag(tag))->isEnabled()) << tag;
    clearHostCalls();
    // A tap on a disabled menu must not reach the host.
    tapOn(itemOf(title, 7, TitleLayer::kTagRanking));
    EXPECT_TRUE(hostCalls().empty());
    // The same tap has to work again once the menus are enabled, which also shows that the silent
    // one had hit the button.
    title->setTitleMenusEnabled(true);
    tapOn(itemOf(title, 7, TitleLayer::kTagRanking));
    EXPECT_EQ(hostCallCount("host: rankingShowLeaderBoard(1)"), 1);
}

}  // namespace
}  // namespace menu_screen_test
