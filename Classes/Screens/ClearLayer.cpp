/*
 * Lays out the result of an attempt and leads on from it. The factories build the layer and its
 * layout, onEnter compares the score with the best one, and the music and the advertisement wait
 * until the fade has finished. The buttons make their sound, send their report and then ask
 * Navigator for the next screen, or the host for a tweet. The current stage is not passed in: the
 * picture, the forward button, retry, next and the shared text all read the saved one, so it must
 * still be the stage just played when the layer is built.
 */
#include "Screens/ClearLayer.h"

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <vector>

#include "Native/NativeInterface.h"
#include "Navigation/Navigator.h"
#include "Screens/PauseLayer.h"
#include "Screens/ShareText.h"
#include "Utils/BestScores.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"
#include "Utils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Saved numbers come from a file that may hold anything: at the int's limit they stay there.
int oneMore(int saved) {
    return saved < INT_MAX ? saved + 1 : INT_MAX;
}

constexpr Color3B kPressedGrey(166, 166, 166);
constexpr const char* kResultMusic = "BGM_Result.mp3";
constexpr float kReviewDelaySeconds = 0.1f;
constexpr const char* kReviewKey = "ClearLayer.review";

constexpr float kNextButtonY = 265.0f;      // bottom of the button row on tall screens
constexpr float kButtonGap = 20.0f;         // between the next (or retry) button and its neighbours
constexpr float kSelectAboveTitle = 10.0f;  // between the title button and stage select above it
constexpr float kResultBelowTop = 130.0f;   // from the window's top to the result picture's top
// Places the emitter 150 above the top edge of the visible area, so the burst starts out of sight.
constexpr Vec2 kParticleAboveTop(0, 150);

void playButtonSound() {
    SoundManager::getInstance()->playSound(kButtonSound, false, 1.0f, 0.0f, 1.0f);
}

// Stages from 11 on whose start goes through the loading screen: 11, 21, 31 ...
bool startsThroughLoading(int stage) {
    // The first test keeps stage 1 out, for which (1 - 11) % 10 is also 0. Stage 21 passes with 10
    // % 10 = 0, while stage 20 gives 9 and starts directly.
    return stage > 10 && (stage - 11) % 10 == 0;
}

// Clear layers alive now: the sheet goes with the last of them, not with one that a newer one outlives.
int liveLayers = 0;

}  // namespace

// The sheet is loaded here, before initWithResult runs, because the layout looks its frames up by
// name.
ClearLayer::ClearLayer() {
    ++liveLayers;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
}

// When two layers overlap, the first to go takes the count from 2 to 1 and leaves the sheet for
// the other. A layer whose init failed passes through here too, which keeps the count right.
ClearLayer::~ClearLayer() {
    if (--liveLayers > 0)
        return;
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    Director::getInstance()->getTextureCache()->removeTextureForKey(kSheetTexture);
}

// A null result reaches Navigator::toResult, which then keeps the running screen.
Scene* ClearLayer::sceneWithResult(GameMode mode, int64_t score, bool isClear) {
    ClearLayer* layer = createWithResult(mode, score, isClear);
    if (!layer)
        return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(layer, kTagInScene, kTagInScene);
    return scene;
}

// The layer comes back autoreleased, so the caller must add it to a parent to keep it. On failure
// it has not been autoreleased yet and is deleted directly.
ClearLayer* ClearLayer::createWithResult(GameMode mode, int64_t score, bool isClear) {
    auto* layer = new ClearLayer();
    if (layer->initWithResult(mode, score, isClear)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The result and the window size must be stored before the layout is built, since
// initPortraitLayout and resultFrameName read them.
bool ClearLayer::initWithResult(GameMode mode, int64_t score, bool isClear) {
    if (!Node::init())
        return false;
    _gameMode = mode;
    _scorePoint = score;
    _isClear = isClear;
    _winSize = Director::getInstance()->getWinSize();
    setContentSize(_winSize);
    _center = Vec2(_winSize.width * 0.5f, _winSize.height * 0.5f);
    initPortraitLayout();
    return true;
}

// A failed attempt gets the plain backing whatever the stage, and the game-over picture is laid
// over it. The all-clear picture needs both a cleared attempt and a saved stage of 50.
std::string ClearLayer::resultFrameName() const {
    if (!_isClear)
        return "ending_detailback.png";
    return PrivateUserDefault::getCurrentStage() == kLastStage ? "ending_allstageclear.png"
                                                               : "ending_stageclear.png";
}

// The buttons are placed around the next button, the result picture is hung from the window's top,
// and if the two groups collide, stage select and the picture are spaced out again. The order
// matters, as each step measures boxes placed before it.
void ClearLayer::initPortraitLayout() {
    const float w = _winSize.width;
    const float h = _winSize.height;
    const bool wide = GameViewHelper::isAspectRatioWidePortrait();
    _layoutScale = GameViewHelper::squarerScreenScale();

    // The anchor at the bottom centre makes a button's y its lower edge, so buttons of different
    // heights share a base line. The scale is set here, before a caller measures the bounding box.
    const auto button = [this](const char* frame, int tag, const MenuItem::Callback& callback) {
        MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(frame, frame, callback);
        if (!item)
            item = MenuItemSpriteFrame::create("", "", callback);
        item->setSelectedColor(kPressedGrey);
        item->setScale(_layoutScale);
        item->setAnchorPoint(Vec2(0.5f, 0));
        item->setTag(tag);
        return item;
    };
    // Built and placed even when retry takes its spot in the menu, because its box sets the
    // positions of the title and Twitter buttons.
    MenuItemSpriteFrame* next =
        button("ending_btn_nextstage.png", kTagNext, [this](Ref* sender) { nextTouched(sender); });
    next->setPosition(w * 0.5f, wide ? h * 0.5f : kNextButtonY);
    const Rect nextBox = next->getBoundingBox();

    MenuItemSpriteFrame* title =
        button("ending_btn_title.png", kTagTitle, [this](Ref* sender) { titleButtonTouched(sender); });
    // The x is the button's centre. If next starts at x 220 and the title button is 100 wide, the
    // centre is 220 - 50 - 20 = 150, which leaves the gap of 20 between them.
    title->setPosition(nextBox.getMinX() - title->getBoundingBox().size.width * 0.5f - kButtonGap,
                       next->getPositionY());

    MenuItemSpriteFrame* retry =
        button("ending_btn_retry.png", kTagRetry, [this](Ref* sender) { retryTouched(sender); });
    retry->setPosition(next->getPosition());

    MenuItemSpriteFrame* twitter =
        button("ending_btn_twitter.png", kTagTwitter, [this](Ref* sender) { twitterTouched(sender); });
    twitter->setPosition(nextBox.getMaxX() + twitter->getBoundingBox().size.width * 0.5f + kButtonGap,
                         next->getPositionY());

    MenuItemSpriteFrame* select =
        button("ending_btn_stage.png", kTagSelect, [this](Ref* sender) { selectTouched(sender); });
    // Unlike the others it is anchored at its centre, so its y values here and in the respacing
    // below add half its height.
    select->setAnchorPoint(Vec2(0.5f, 0.5f));
    const float selectHeight = select->getBoundingBox().size.height;
    select->setPosition(title->getPositionX(),
                        title->getBoundingBox().getMaxY() + selectHeight * 0.5f + kSelectAboveTitle);

    const bool lastStage = _isClear && PrivateUserDefault::getCurrentStage() == kLastStage;
    // Only one of the two goes into the menu. Retry also stands in after a cleared stage 50, as
    // there is no stage to go on to.
    MenuItem* forward = (!_isClear || lastStage) ? static_cast<MenuItem*>(retry) : next;
    Menu* menu = Menu::create(title, forward, twitter, select);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, kTagMenu, kTagMenu);

    Sprite* result = Sprite::createWithSpriteFrameName(resultFrameName());
    if (!result)
        result = Sprite::create();
    const float resultHeight = result->getBoundingBox().size.height;
    result->setPosition(w * 0.5f, h - kResultBelowTop - resultHeight * 0.5f);
    // True when the picture's lower edge would reach below the top of the stage select button.
    if (result->getBoundingBox().getMinY() < select->getBoundingBox().getMaxY()) {
        const float adHeight = GameViewHelper::getAdHeight();
        const float titleTop = title->getBoundingBox().getMaxY();
        // The height left above the title button, less the advertisement, stage select and the
        // picture, is split into two equal gaps. With a window 960 high, an advertisement of 100,
        // the title's top at 400, select 80 and the picture 360 high, each gap is 10 and the
        // picture's top ends at 860.
        float gap = (h - adHeight - titleTop - selectHeight - resultHeight) / 2;
        // With room to spare, each gap gives up another half of the advertisement's height. With
        // an advertisement of 10 in the same window the gap is 55, then 50, and the picture's top
        // ends at 940.
        if (adHeight * 0.5f <= gap)
            gap -= adHeight * 0.5f;
        // When there is no room at all the gap becomes 0, so the pieces touch but do not overlap,
        // and the picture may rise into the advertisement's space.
        const float spacing = gap > 0 ? gap : 0;
        select->setPositionY(titleTop + spacing + selectHeight * 0.5f);
        result->setPosition(w * 0.5f, select->getBoundingBox().getMaxY() + spacing + resultHeight * 0.5f);
    }
    addChild(result, kTagResult, kTagResult);
    // Taken only after the picture has its final place, since the pictures laid over it are
    // positioned from this box.
    const Rect resultBox = result->getBoundingBox();

    if (!_isClear) {
        if (Sprite* gameOver = Sprite::createWithSpriteFrameName("ending_gameover.png")) {
            gameOver->setScale(0.9f);
            gameOver->setPosition(resultBox.getMidX(), resultBox.getMidY());
            addChild(gameOver, kTagGameOver, kTagGameOver);
        }
    }

    if (Sprite* newRecord = Sprite::createWithSpriteFrameName("ending_newrecord.png")) {
        newRecord->setPosition(resultBox.size.width * 0.7f,
                               resultBox.getMaxY() - newRecord->getContentSize().height * 0.35f);
        newRecord->setScale(0.8f);
        newRecord->setOpacity(0);
        addChild(newRecord, kTagNewRecord, kTagNewRecord);
        newRecord->setVisible(false);
    }
}

void ClearLayer::onEnter() {
    Node::onEnter();
    onSceneEnter(GameSceneCode::Clear);
    const int64_t best = BestScores::get(_gameMode, 1);
    // Equality counts, so the test still holds if this very score has already been saved as the
    // best. The lower bound of 1 keeps a score of 0 from matching a best of 0.
    const bool newRecord = _scorePoint >= 1 && _scorePoint >= best;
    if (Node* badge = getChildByTag(kTagNewRecord))
        badge->setVisible(newRecord);
    if (newRecord) {
        particleEnding();
        scheduleOnce([this](float dt) { callReviewPopup(dt); }, kReviewDelaySeconds, kReviewKey);
    }
}

void ClearLayer::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    SoundManager::getInstance()->playBackgroundMusic(kResultMusic, true);
    showInterstitialAd();
}

void ClearLayer::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Node::onExit();
}

// The burst is decoration: if its file cannot be loaded, the screen carries on without it.
void ClearLayer::particleEnding() {
    ParticleSystemQuad* particles = ParticleSystemQuad::create(kParticleFile);
    if (!particles)
        return;
    particles->setPosition(VisibleRect::top() + kParticleAboveTop);
    addChild(particles, kTagParticle, kTagParticle);
}

void ClearLayer::callReviewPopup(float) {
    showReviewPopup();
}

// The raised count is saved first, and the same number then goes to both the analytics report and
// the advertisement call.
void ClearLayer::showInterstitialAd() {
    const int count = oneMore(PrivateUserDefault::getPlayCount());
    PrivateUserDefault::setPlayCount(count);
    reportFlurryWithGameCount(count);
    showInterstitialAdWithCount(count);
}

std::string ClearLayer::shareText(int64_t stage, bool isClear) {
    // The longest 64-bit value takes 20 characters with its sign, plus the terminator, so 24 is
    // enough.
    char number[24];
    std::snprintf(number, sizeof number, "%" PRId64, stage);
    // Composed without a fixed buffer, so a longer store link is never cut inside a character.
    return std::string("ステージ") + number +
           (isClear ? "をクリア！\n脳トレ系爆弾パズルが今人気！！"
                    : "を失敗！！ \n脳トレ系爆弾パズルが今人気！！") +
           ShareText::kHashtags + ShareText::kStoreHeading + ShareText::kStoreLink;
}

void ClearLayer::titleButtonTouched(Ref* sender) {
    // Disabled at once, so a second press during the fade cannot report and ask for the title
    // again.
    if (auto* item = dynamic_cast<MenuItem*>(sender))
        item->setEnabled(false);
    SoundManager::getInstance()->stopBackgroundMusic();
    playButtonSound();
    reportFlurryWithEvent(AnalyticsEvent::E_TITLE_BUTTON);
    showInterstitialAdEveryTime();
    titleTouched();
}

void ClearLayer::titleTouched() {
    Navigator::toTitle();
}

void ClearLayer::retryTouched(Ref*) {
    SoundManager::getInstance()->stopBackgroundMusic();
    playButtonSound();
    reportFlurryWithEvent(AnalyticsEvent::E_RETRY_BUTTON);
    Navigator::toStage(GameMode::Normal, PrivateUserDefault::getCurrentStage(), false);
}

// Most stages start straight away with the number passed along: from 11 the next is 12. From 10
// the next is 11, which opens the loading screen over this one instead, and the stage starts when
// its button calls playTouched.
void ClearLayer::nextTouched(Ref*) {
    SoundManager::getInstance()->stopBackgroundMusic();
    playButtonSound();
    reportFlurryWithEvent(AnalyticsEvent::E_OTHER_BUTTON);
    const int next = oneMore(PrivateUserDefault::getCurrentStage());
    if (!startsThroughLoading(next)) {
        Navigator::toStage(GameMode::Normal, next, false);
        return;
    }
    onSceneEnter(GameSceneCode::Pause);
    // Saved before the loading screen appears, because playTouched takes the stage to start from
    // the saved value.
    PrivateUserDefault::setCurrentStage(next);
    if (getChildByTag(kTagLoading))
        return;
    // This layer is passed as the panel's delegate, so the panel's buttons come back to
    // playTouched and titleTouched.
    if (PauseLayer* loading = PauseLayer::create(this, true))
        addChild(loading, kTagLoading, kTagLoading);
}

void ClearLayer::selectTouched(Ref*) {
    SoundManager::getInstance()->stopBackgroundMusic();
    playButtonSound();
    reportFlurryWithEvent(AnalyticsEvent::E_OTHER_BUTTON);
    Navigator::toStageSelect();
}

// The music keeps playing, as this screen stays. The composed text is a temporary that lives only
// until the launch call returns.
void ClearLayer::twitterTouched(Ref*) {
    playButtonSound();
    reportFlurryWithEvent(AnalyticsEvent::E_TWITTER);
    launchTwitterWithMessage(shareText(PrivateUserDefault::getCurrentStage(), _isClear).c_str());
}

// The music needs no stop here: nextTouched stopped it before opening the loading screen.
void ClearLayer::playTouched() {
    playButtonSound();
    Navigator::toStage(GameMode::Normal, PrivateUserDefault::getCurrentStage(), false);
}
