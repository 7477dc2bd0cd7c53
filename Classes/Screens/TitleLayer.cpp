/*
 * Builds the title screen in init and then lets two endless actions run: the pulsing logo and the
 * ball, whose timer calls flyBall for a new random flight each period. What may change between
 * visits is set later, the best score and music in onEnter and the new badge once the transition
 * has finished. The button handlers play a sound where they need one, report to analytics and pass
 * control to the navigator, a help layer or the host. Sharing is the one handler that finishes
 * later: it keeps the scene alive until the screen capture answers.
 */
#include "Screens/TitleLayer.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "Native/NativeInterface.h"
#include "Navigation/Navigator.h"
#include "Screens/HelpLayer.h"
#include "Screens/ShareText.h"
#include "Utils/CommonFunction.h"
#include "Utils/GameClock.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/RandomHelper.h"
#include "Utils/SoundManager.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/CaptureScreen.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr Color3B kPressedGrey(166, 166, 166);
constexpr const char* kTitleMusic = "BGM_Title.mp3";
constexpr const char* kMakerAppsPage = "quibra_appinfo";
constexpr int kRankingLeaderboard = 1;

// Ball flight, seconds: the wait before it rises, the rise and the fall, the wait after it left.
constexpr float kFlightLead = 0.5f;
constexpr float kFlightHalf = 0.4f;
constexpr float kFlightTail = 0.5f;
// 0.4 + 0.4 + 0.5 + 0.5 = 1.8 s. It must equal the length of the sequence flyBall builds, or a new
// flight would start while the last still moves the ball, or after a pause.
constexpr float kFlightPeriod = kFlightHalf + kFlightHalf + kFlightLead + kFlightTail;
constexpr float kTrailSpacing = 25.0f;  // units between two trail marks
constexpr float kTrailFadeSeconds = 0.25f;

constexpr float kLogoPulseSeconds = 0.8f;
constexpr float kMenuPadding = 20.0f;
constexpr float kIconPadding = 10.0f;
constexpr float kIconRowMargin = 10.0f;  // from the left edge, and above the banner
constexpr float kBestLabelFontSize = 17.0f;

void playButtonSound() {
    SoundManager::getInstance()->playSound(kButtonSound, false, 1.0f, 0.0f, 1.0f);
}

// Both states use the same frame and differ only in tint. Null is passed on, and the callers leave
// such a button out.
MenuItemSpriteFrame* greyButton(const char* frame, const MenuItem::Callback& callback) {
    MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(frame, frame, callback);
    if (item)
        item->setSelectedColor(kPressedGrey);
    return item;
}

}  // namespace

TitleLayer* TitleLayer::scene() {
    return create();
}

TitleLayer* TitleLayer::create() {
    auto* title = new TitleLayer();
    if (title->init()) {
        title->autorelease();
        return title;
    }
    // Only a title that came through init goes to the autorelease pool; a failed one is deleted
    // here.
    delete title;
    return nullptr;
}

TitleLayer::~TitleLayer() = default;

bool TitleLayer::init() {
    if (!Scene::init())
        return false;
    _bestLabelPosition = Vec2::ZERO;
    _winSize = Director::getInstance()->getWinSize();
    _center = Vec2(_winSize.width * 0.5f, _winSize.height * 0.5f);
    // Kept as a member because setNewBadge later uses it to find the menu that holds the
    // maker-apps button.
    _portrait = GameViewHelper::isOrientationPortrait();
    if (_portrait)
        initPortraitLayout();
    else
        initLandscapeLayout();
    return true;
}

void TitleLayer::initPortraitLayout() {
    const float w = _winSize.width;
    const float h = _winSize.height;
    const Vec2 rate = GameViewHelper::getBGScaleRate();
    const bool wide = GameViewHelper::isAspectRatioWidePortrait();
    const float buttonScale = GameViewHelper::squarerScreenScale();

    if (Sprite* background = Sprite::createWithSpriteFrameName("title_back_1.png")) {
        background->setScale(rate.x, rate.y);
        background->setPosition(_center);
        addChild(background, kTagBackground, kTagBackground);
    }

    // An empty box at the foreground's place, so the ball's turning point can still be worked out
    // when the picture is missing.
    Rect foregroundBox(w * 0.5f, h * 0.4f, 0, 0);
    if (Sprite* foreground = Sprite::createWithSpriteFrameName("title_back_2.png")) {
        foreground->setPosition(w * 0.5f, h * 0.4f);
        addChild(foreground, kTagForeground, kTagForeground);
        foregroundBox = foreground->getBoundingBox();
    }

    if (Sprite* ball = Sprite::createWithSpriteFrameName("title_ball.png")) {
        ball->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size ballSize = ball->getBoundingBox().size;
        // The end points lie half a ball outside the window, so the ball is out of sight while it
        // waits: in a window 320 wide, a ball of 40 rests at x = -20 or 340. flyBall uses only
        // their x and picks a new height for each flight.
        _ballLeft = Vec2(-ballSize.width / 2, h * 0.6f - ballSize.height / 2);
        // The turning point is in the middle of the window, with the ball's lower edge on the
        // foreground's upper edge.
        _ballTop = Vec2(w * 0.5f, foregroundBox.getMaxY() + ballSize.height / 2);
        _ballRight = Vec2(w + ballSize.width / 2, h * 0.6f - ballSize.height / 2);
        ball->setPosition(_ballLeft);
        addChild(ball, kTagBall, kTagBall);
        // Both parts start together: the callback launches the flight as a separate action on the
        // ball, and the delay only holds back the next round until that flight is over.
        ball->runAction(RepeatForever::create(Spawn::create(
            DelayTime::create(kFlightPeriod), CallFuncN::create([this](Node* node) { flyBall(node); }))));
    }

    if (Sprite* logo = Sprite::createWithSpriteFrameName("title_title.png")) {
        logo->setPosition(w * 0.5f, h * 0.675f);
        addChild(logo, kTagLogo, kTagLogo);
        // The pulse ends on the scale read here, not on 1, so any scale the logo already has
        // survives each round of 1.6 s.
        const float sx = logo->getScaleX();
        const float sy = logo->getScaleY();
        logo->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(kLogoPulseSeconds, sx * 0.95f, sy * 0.9f),
                                                   ScaleTo::create(kLogoPulseSeconds, sx, sy))));
    }

    MenuItemSpriteFrame* start =
        greyButton("title_btn_start.png", [this](Ref* sender) { startTouched(sender); });
    MenuItemSpriteFrame* ranking =
        greyButton("title_btn_worldranking.png", [this](Ref* sender) { rankingTouched(sender); });
    MenuItemSpriteFrame* makerApps =
        greyButton("title_btn_quibra.png", [this](Ref* sender) { quibraMoreAppsTouched(sender); });
    MenuItemSprite* recommend = nullptr;
    // This button is made from a picture file by Sprite::create, unlike its neighbours, which use
    // sprite-frame names. It needs two sprites because the tint must not reach the normal image.
    Sprite* recommendNormal = Sprite::create("title_btn_moreapps.png");
    Sprite* recommendSelected = Sprite::create("title_btn_moreapps.png");
    if (recommendNormal && recommendSelected) {
        recommendSelected->setColor(kPressedGrey);
        recommend = MenuItemSprite::create(recommendNormal, recommendSelected,
                                           [this](Ref* sender) { moreAppsTouched(sender); });
    }

    std::vector<MenuItem*> mainItems;
    std::vector<MenuItem*> secondItems;
    // Leaves out buttons that could not be built, so the row closes up around them. Tag and scale
    // are set before the menus are aligned, so the layout works with the final items.
    const auto addItem = [buttonScale](std::vector<MenuItem*>& items, MenuItem* item, int tag) {
        if (!item)
            return;
        item->setTag(tag);
        item->setScale(buttonScale);
        items.push_back(item);
    };
    addItem(mainItems, start, kTagStart);
    addItem(mainItems, ranking, kTagRanking);
    addItem(secondItems, recommend, kTagRecommend);
    addItem(secondItems, makerApps, kTagMakerApps);

    Menu* mainMenu = Menu::createWithArray(mainItems);
    mainMenu->alignItemsHorizontallyWithPadding(kMenuPadding);
    mainMenu->setPosition(w * 0.5f, h * 0.3f);
    addChild(mainMenu, kTagMainMenu, kTagMainMenu);
    Menu* secondMenu = Menu::createWithArray(secondItems);
    secondMenu->alignItemsHorizontallyWithPadding(kMenuPadding);
    secondMenu->setPosition(w * 0.5f, h * 0.17f);
    addChild(secondMenu, kTagSecondMenu, kTagSecondMenu);

    std::vector<MenuItem*> icons;
    MenuItemSpriteFrame* speakerOn = MenuItemSpriteFrame::create("title_icon_speaker_on.png", "", "");
    MenuItemSpriteFrame* speakerOff = MenuItemSpriteFrame::create("title_icon_speaker_off.png", "", "");
    float toggleHeight = 0;
    if (speakerOn && speakerOff) {
        MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
            [this](Ref* sender) { soundTouched(sender); }, speakerOn, speakerOff);
        // Index 0 is the speaker-on picture and 1 the speaker-off one, the order soundTouched
        // relies on. Music and effects must both be enabled for the toggle to start at on.
        const SoundManager* sound = SoundManager::getInstance();
        toggle->setSelectedIndex(sound->isSoundEnable() && sound->isBackgroundMusicEnable() ? 0 : 1);
        toggle->setTag(kTagSoundToggle);
        toggleHeight = toggle->getContentSize().height;
        icons.push_back(toggle);
    }
    float twitterWidth = 0;
    if (MenuItemSpriteFrame* twitter =
            greyButton("title_icon_twitter.png", [this](Ref* sender) { twitterTouched(sender); })) {
        twitter->setTag(kTagTwitter);
        twitterWidth = twitter->getContentSize().width;
        icons.push_back(twitter);
    }
    if (MenuItemSpriteFrame* help =
            greyButton("title_icon_help.png", [this](Ref* sender) { helpTouched(sender); })) {
        help->setTag(kTagHelpIcon);
        icons.push_back(help);
    }
    Menu* iconMenu = Menu::createWithArray(icons);
    iconMenu->alignItemsHorizontallyWithPadding(kIconPadding);
    // The row is reckoned as three icons, each as wide as the Twitter one. At a width of 40 that
    // is (40 + 10) * 3 - 10 = 140, so the centre goes to 70 + 10 = 80 and the row starts 10 from
    // the left edge.
    const float iconCount = 3;
    const float bannerClearance = GameViewHelper::getAdHeight() + kIconRowMargin;
    const float iconX = ((twitterWidth + kIconPadding) * iconCount - kIconPadding) * 0.5f + kIconRowMargin;
    // In a window 480 high with a banner of 50 and a toggle of 40, the clearance is 60 and the
    // row's centre is at 480 - 20 - 60 = 400. On a wide portrait screen half the clearance is
    // enough, which gives 430.
    const float iconY = h - toggleHeight / 2 - (wide ? bannerClearance / 2 : bannerClearance);
    iconMenu->setPosition(iconX, iconY);
    addChild(iconMenu, kTagIconMenu, kTagIconMenu);

    _bestLabelPosition = Vec2(w - 10, iconY + 10);
    char first[16];
    // Only a first text; onEnter replaces it before the title is in use.
    std::snprintf(first, sizeof first, "best 0%s", "");
    if (Label* best = Label::createWithTTF(first, FONT_BASIC, kBestLabelFontSize, Size::ZERO,
                                           TextHAlignment::LEFT, TextVAlignment::TOP)) {
        best->setTextColor(Color4B(Color3B::BLACK, 255));
        // Anchored at its right end, so a longer score grows to the left and stays 10 units from
        // the window's edge.
        best->setAnchorPoint(Vec2(1, 0.5f));
        best->setPosition(_bestLabelPosition);
        addChild(best, kTagBestLabel, kTagBestLabel);
    }
}

// Builds one flight as a single sequence: wait, rise in short steps, fall in as many steps, wait.
// After each step a mark is left at the ball's place, which draws the trail.
void TitleLayer::flyBall(Node* ball) {
    const Size ballSize = ball->getBoundingBox().size;
    const float h = _winSize.height;
    const int k = RandomHelper::getRandInt(11, 20);
    // In a window 480 high with a ball of 40, k = 12 gives 480 * 0.6 - 20 = 268.
    const float flightY = h * (k * 0.05f) - ballSize.height / 2;
    // The fall's vertical part is the exact opposite of the rise's, so the ball leaves at the
    // height it came in. If that height is above the turning point, the rise is negative and the
    // ball dips instead.
    Vec2 rise(_ballTop.x - _ballLeft.x, _ballTop.y - flightY);
    Vec2 fall(_ballRight.x - _ballTop.x, flightY - _ballTop.y);
    // One step for each full 25 units; a distance of 200 makes 8 steps of 0.05 s. The count is a
    // divisor below and must not be 0: the way across alone is half the window and half the ball,
    // 180 units or 7 steps for a window of 320 and a ball of 40.
    const int steps = static_cast<int>(Vec2(_ballLeft.x, flightY).distance(_ballTop) / kTrailSpacing);
    Vec2 startPoint(_ballLeft.x, flightY);
    // Half of the flights go from right to left: the start moves to the other side and only the
    // horizontal parts change sign.
    if (!RandomHelper::coinToss()) {
        startPoint = Vec2(_ballRight.x, flightY);
        rise.x = -rise.x;
        fall.x = -fall.x;
    }

    std::vector<FiniteTimeAction*> flight;
    // Each of the two loops adds a move and a mark per step, which is 4 * steps, and the place and
    // the two waits make 3 more; 8 steps give 35.
    flight.reserve(4 * steps + 3);
    // The moves that follow are relative, so the ball must first be put at the start, wherever the
    // last flight left it.
    flight.push_back(Place::create(startPoint));
    flight.push_back(DelayTime::create(kFlightLead));
    const float stepSeconds = kFlightHalf / steps;
    // The position is read when the callback runs, after the move before it, and not while the
    // sequence is being built.
    const auto markAfter = [this](float delay) {
        return CallFuncN::create([this, delay](Node* node) { createBallMark(node->getPosition(), delay); });
    };
    for (int i = 0; i < steps; ++i) {
        flight.push_back(MoveBy::create(stepSeconds, rise * (1.0f / steps)));
        // Later marks wait one step less each, so the whole trail fades at once. With steps of
        // 0.05 s the first mark appears at 0.55 s and waits 1.3 s, the second appears at 0.6 s and
        // waits 1.25 s; both start to fade at 1.85 s, one step into the next period.
        flight.push_back(markAfter(2 * kFlightHalf - i * stepSeconds + kFlightTail));
    }
    for (int j = 0; j < steps; ++j) {
        // The first falling mark with the same steps appears at 0.95 s and waits 0.9 s, so it
        // joins the others at 1.85 s.
        flight.push_back(MoveBy::create(stepSeconds, fall * (1.0f / steps)));
        flight.push_back(markAfter(kFlightHalf - j * stepSeconds + kFlightTail));
    }
    flight.push_back(DelayTime::create(kFlightTail));
    ball->runAction(Sequence::create(flight));
}

void TitleLayer::createBallMark(const Vec2& position, float delay) {
    Sprite* mark = Sprite::createWithSpriteFrameName("title_ball_mark.png");
    if (!mark)
        return;
    mark->setPosition(position);
    // The ball is a child of this scene too, so its position can be used here unchanged. The marks
    // share its tag, which therefore does not single out the ball.
    addChild(mark, kTagBall, kTagBall);
    // Each mark removes itself after fading; without that, every flight would leave its marks
    // behind as invisible children.
    mark->runAction(
        Sequence::create(DelayTime::create(delay), FadeOut::create(kTrailFadeSeconds), RemoveSelf::create()));
}

Label* TitleLayer::getBestLabel() const {
    return dynamic_cast<Label*>(getChildByTag(kTagBestLabel));
}

void TitleLayer::onEnter() {
    Scene::onEnter();
    onSceneEnter(GameSceneCode::Title);
    // Read on each entry and not in init, so a title that is entered again shows the current
    // score.
    const int64_t best = PrivateUserDefault::getNormalBestScore(1);
    if (Label* label = getBestLabel()) {
        // The longest 64-bit value takes 20 characters with its sign, so 32 are enough. A best
        // score of 0 or less leaves the label empty.
        char text[32] = "";
        if (best > 0)
            std::snprintf(text, sizeof text, "%" PRId64 "%s", best, "");
        label->setString(text);
    }
    SoundManager::getInstance()->playBackgroundMusic(kTitleMusic, true);
}

void TitleLayer::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    setNewBadge();
}

void TitleLayer::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Scene::onExit();
}

void TitleLayer::setNewBadge() {
    const int64_t lastView = PrivateUserDefault::getLastViewDateMoreApps();
    // The badge is due when the last visit to the maker's page is older than the entry release
    // date, or when more than kBadgeAfterSeconds have passed since that visit.
    const bool due =
        lastView < CommonFunction::getEntryReleaseDate() || GameClock::now() - lastView > kBadgeAfterSeconds;
    if (!due)
        return;
    // The portrait layout keeps the maker-apps button in the second menu; otherwise it is looked
    // for in the main one.
    const Node* menu = getChildByTag(_portrait ? kTagSecondMenu : kTagMainMenu);
    const Node* button = menu ? menu->getChildByTag(kTagMakerApps) : nullptr;
    if (!button)
        return;
    Sprite* badge = Sprite::createWithSpriteFrameName("title_new.png");
    if (!badge)
        return;
    const Rect box = button->getBoundingBox();
    const float badgeWidth = badge->getContentSize().width;
    // The button's box is relative to its menu, so the menu's position is added to get scene
    // coordinates. With a right edge at 100 and a badge 40 wide, the badge is centred on 90 and a
    // quarter of it hangs over the edge.
    badge->setPosition(menu->getPosition() + Vec2(box.getMaxX() - badgeWidth * 0.25f, box.getMaxY()));
    addChild(badge, kTagNewBadge, kTagNewBadge);
}

void TitleLayer::setTitleMenusEnabled(bool enabled) {
    // Walks a range of tags instead of naming each menu; a tag without a child, or whose child is
    // not a menu, fails the cast and is passed over.
    for (int tag = kTagMainMenu; tag <= 11; ++tag) {
        if (auto* menu = dynamic_cast<Menu*>(getChildByTag(tag)))
            menu->setEnabled(enabled);
    }
}

void TitleLayer::gameStart() {
    gameStart(GameMode::Normal);
}

void TitleLayer::gameStart(GameMode mode) {
    Navigator::toStage(mode, 1, true);
}

// Leads to the stage select; gameStart is the way that skips it and opens stage 1 directly.
void TitleLayer::startTouched(Ref*) {
    playButtonSound();
    reportFlurryWithEvent(AnalyticsEvent::T_GAME_START);
    Navigator::toStageSelect();
}

void TitleLayer::helpTouched(Ref*) {
    playButtonSound();
    reportFlurryWithEvent(AnalyticsEvent::T_HELP);
    // The scene owns the help layer as a child, and the layer takes itself out again when it is
    // closed.
    if (HelpLayer* help = HelpLayer::create())
        addChild(help, kTagHelp, kTagHelp);
}

void TitleLayer::rankingTouched(Ref*) {
    playButtonSound();
    rankingShowLeaderBoard(kRankingLeaderboard);
    reportFlurryWithEvent(AnalyticsEvent::T_WORLD_RANKING);
    showInterstitialAdEveryTime();
}

void TitleLayer::quibraMoreAppsTouched(Ref*) {
    playButtonSound();
    launchWebView(kMakerAppsPage);
    // setNewBadge compares against this time, so the badge removed below does not come straight
    // back on the next visit.
    PrivateUserDefault::setLastViewDateMoreApps(static_cast<int>(GameClock::now()));
    removeChildByTag(kTagNewBadge, true);
    reportFlurryWithEvent(AnalyticsEvent::T_QUIBRA_APPS);
}

void TitleLayer::moreAppsTouched(Ref*) {
    playButtonSound();
    ENGINE_LOG("%s", __PRETTY_FUNCTION__);
    showWallAd();
    reportFlurryWithEvent(AnalyticsEvent::T_RECOMMEND_BUTTON);
}

void TitleLayer::soundTouched(Ref*) {
    const Node* icons = getChildByTag(kTagIconMenu);
    const auto* toggle =
        icons ? dynamic_cast<const MenuItemToggle*>(icons->getChildByTag(kTagSoundToggle)) : nullptr;
    if (!toggle)
        return;
    // The index already stands for the state after the tap: 0 means sound has just been switched
    // on.
    const unsigned int index = toggle->getSelectedIndex();
    ENGINE_LOG("%s toggle.selected:%d", "soundTouched", static_cast<int>(index));
    SoundManager* sound = SoundManager::getInstance();
    if (index == 0) {
        // Effects and music are switched together, which matches how the toggle's first index is
        // chosen from both settings.
        sound->setSoundEnable(true);
        sound->setBackgroundMusicEnable(true);
        sound->playBackgroundMusic(kTitleMusic, true);
        reportFlurryWithEvent(AnalyticsEvent::T_SOUND_ON);
    } else {
        sound->setSoundEnable(false);
        sound->setBackgroundMusicEnable(false);
        sound->stopBackgroundMusic();
        reportFlurryWithEvent(AnalyticsEvent::T_SOUND_OFF);
    }
}

void TitleLayer::twitterTouched(Ref*) {
    playButtonSound();
    reportFlurryWithEvent(AnalyticsEvent::T_TWITTER);
    // Stays up until afterCaptured hides it, whether or not the capture succeeds.
    showIndicator();
    // The capture answers after the next drawn frame, by which time the title may have been replaced.
    retain();
    utils::captureScreen(
        [this](bool succeeded, const std::string& path) {
            afterCaptured(succeeded, path);
            // Balances the retain above and must come last: it may destroy the title, so nothing
            // may use this object after it.
            release();
        },
        kCaptureFileName);
}

std::string TitleLayer::shareText() {
    // The first piece is made a std::string so that + joins text; two plain character pointers
    // cannot be added.
    return std::string("ウェクソロで、ボールをゴールへ導くんだ！\n脳トレ系爆弾パズルが面白いよ！") +
           ShareText::kHashtags + ShareText::kStoreHeading + ShareText::kStoreLink;
}

void TitleLayer::afterCaptured(bool succeeded, const std::string& path) {
    hideIndicator();
    // Held in a local so that the character pointer passed to the host stays valid for the whole
    // call.
    const std::string text = shareText();
    // Without a picture the same text is still shared on its own.
    if (succeeded)
        launchTwitterWithImage(text.c_str(), path.c_str());
    else
        launchTwitterWithMessage(text.c_str());
}
