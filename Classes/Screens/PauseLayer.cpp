/*
 * Covers the screen with a dark shade and builds one of two forms on it: the pause buttons, or a
 * loading gauge with a start button. The gauge follows a timed animation and measures no real
 * work: startMeterAnim moves an empty carrier node, meterUpdate copies its height to the gauge,
 * and prepareDone ends this and unlocks the button. The button handlers pass the touch on to the
 * delegate, which has to stay alive as long as the layer can be touched. Children are found again
 * by tag, so the tags link the forms to the later steps.
 */
#include "Screens/PauseLayer.h"

#include "Native/NativeInterface.h"
#include "Screens/PauseDelegate.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/MeterSprite.h"
#include "Utils/RandomHelper.h"
#include "Utils/SoundManager.h"
#include "Utils/VisibleRect.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The sheet stays cached while any layer lives, so that one going does not take the frames of
// another still shown (a panel over a game that a loading screen led into, for one).
int gLivePauseLayers = 0;
// Out of 255, these make the pause shade about half opaque and the loading shade about 82 percent,
// so the screen beneath shows far less while loading.
constexpr uint8_t kPauseShadeAlpha = 128;
constexpr uint8_t kLoadingShadeAlpha = 208;
// The panel picture only marks where the buttons go: it is never seen.
constexpr float kPanelHeightFraction = 0.3f;
constexpr float kButtonRowPadding = 15;
constexpr float kMoreAppsGap = 10;
const Color3B kPressedGrey(166, 166, 166);
const char* const kMeterUpdateKey = "PauseLayer.meterUpdate";

// Gives null when the item cannot be made, so each caller checks it before building a menu.
MenuItemSpriteFrame* panelButton(const char* frame, PauseLayer* layer, void (PauseLayer::*handler)(Ref*),
                                 int tag) {
    MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(frame, frame, layer, handler);
    if (item) {
        item->setSelectedColor(kPressedGrey);
        item->setTag(tag);
    }
    return item;
}

Sprite* greySprite(const char* frame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (sprite)
        sprite->setColor(kPressedGrey);
    return sprite;
}

}  // namespace

PauseLayer::PauseLayer() {
    // The count is tested before it is raised, so only the first layer loads the sheet. With two
    // layers it goes 0, 1, 2 and back to 1 with the frames kept; the step to 0 removes them.
    if (gLivePauseLayers++ == 0)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kLoadingSheet);
}

PauseLayer::~PauseLayer() {
    if (--gLivePauseLayers == 0)
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kLoadingSheet);
}

PauseLayer* PauseLayer::create(PauseDelegate* delegate, bool loading) {
    auto* layer = new PauseLayer();
    if (layer->initWithDelegate(delegate, loading)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool PauseLayer::initWithDelegate(PauseDelegate* delegate, bool loading) {
    if (!ModalLayer::init())
        return false;
    _delegate = delegate;
    const Size window = Director::getInstance()->getWinSize();
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, loading ? kLoadingShadeAlpha : kPauseShadeAlpha),
                                           window.width, window.height);
    if (shade)
        addChild(shade, kTagShade, kTagShade);
    if (Sprite* panel = Sprite::createWithSpriteFrameName("main_pause.png")) {
        panel->setPosition(VisibleRect::center().x, window.height * kPanelHeightFraction);
        panel->setOpacity(0);
        addChild(panel, kTagPanel, kTagPanel);
    }
    // Both forms look up the panel by its tag to place their buttons, so it has to be added before
    // this point.
    if (loading)
        addLoadingForm();
    else
        addPauseForm();
    return true;
}

void PauseLayer::addPauseForm() {
    const Node* panel = getChildByTag(kTagPanel);
    const Vec2 anchor = panel ? panel->getPosition() : Vec2::ZERO;
    MenuItemSpriteFrame* backToGame =
        panelButton("main_btn_backgame.png", this, &PauseLayer::restartTouched, kTagBackToGameButton);
    MenuItemSpriteFrame* backToTitle =
        panelButton("main_btn_backtitle.png", this, &PauseLayer::titleTouched, kTagBackToTitleButton);
    // The two back buttons appear together or not at all, while the more-apps button below does
    // not depend on them.
    if (backToGame && backToTitle) {
        Menu* menu = Menu::create(backToGame, backToTitle);
        menu->alignItemsHorizontallyWithPadding(kButtonRowPadding);
        menu->setPosition(anchor);
        addChild(menu, kTagButtonMenu, kTagButtonMenu);
    }
    if (MenuItemSpriteFrame* moreApps =
            panelButton("main_btn_quibra.png", this, &PauseLayer::moreAppsTouched, kTagMoreAppsButton)) {
        Menu* menu = Menu::create(moreApps);
        // One button height plus 10 below the row: with the row at 300 and a height of 60 the
        // centre is at 230, which leaves 10 between buttons of equal height.
        menu->setPosition(anchor.x, anchor.y - moreApps->getContentSize().height - kMoreAppsGap);
        addChild(menu, kTagMoreAppsMenu, kTagMoreAppsMenu);
    }
}

void PauseLayer::addLoadingForm() {
    const Size window = Director::getInstance()->getWinSize();
    const float centerX = VisibleRect::center().x;
    const Node* panel = getChildByTag(kTagPanel);
    // Without the panel picture the same 30 percent of the window height is worked out directly,
    // so the gauge keeps its place.
    const float panelY = panel ? panel->getPositionY() : window.height * kPanelHeightFraction;
    if (MeterSprite* gauge = MeterSprite::create("loading_gage_empty.png", "loading_gage_full.png")) {
        gauge->setPercentage(0);
        gauge->setPosition(centerX, panelY);
        addChild(gauge, kTagGauge, kTagGauge);
    }
    Sprite* normal = Sprite::createWithSpriteFrameName("loading_btn_gamestart.png");
    Sprite* selected = greySprite("loading_btn_gamestart.png");
    Sprite* disabled = greySprite("loading_btn_gamestart.png");
    if (normal && selected && disabled) {
        MenuItemSprite* start =
            MenuItemSprite::create(normal, selected, disabled, [this](Ref* sender) { playTouched(sender); });
        start->setTag(kTagStartButton);
        // Stays disabled until prepareDone, so the player cannot start before the gauge is full.
        start->setEnabled(false);
        const Size button = start->getContentSize();
        const float rowY = panelY - button.height * 1.3f;
        Menu* menu = Menu::create(start);
        // With a window of 640 and a button of 200 the centre is at 640 - 110 = 530, so the button
        // spans 430 to 630. The caption is then centred at (640 - 210) / 2 = 215, the middle of
        // the remaining 430.
        menu->setPosition(window.width - button.width * 0.55f, rowY);
        addChild(menu, kTagStartMenu, kTagStartMenu);
        if (Sprite* caption = Sprite::createWithSpriteFrameName("loading_text.png")) {
            // Centred in the room left of the start button.
            caption->setPosition((window.width - button.width * 1.05f) * 0.5f, rowY);
            addChild(caption, kTagCaption, kTagCaption);
        }
    }
    // An interval of 0 runs the update every frame, and the key lets prepareDone cancel it. The
    // carrier does not exist yet at this point, which is why meterUpdate checks for it.
    schedule([this](float dt) { meterUpdate(dt); }, 0, kMeterUpdateKey);
    startMeterAnim();
}

// Null for the loading form, which has no button menu under this tag.
Menu* PauseLayer::getMenu() const {
    return dynamic_cast<Menu*>(getChildByTag(kTagButtonMenu));
}

void PauseLayer::restartTouched(Ref*) {
    SoundManager::getInstance()->stopAllSound();
    onSceneEnter(GameSceneCode::Game);
    // The layer is still used after this call, so the delegate must not destroy it from its
    // handler.
    if (_delegate)
        _delegate->restartTouched();
    menuCloseCallBack(this);
}

void PauseLayer::titleTouched(Ref* sender) {
    SoundManager::getInstance()->stopAllSound();
    // A disabled item takes no second tap while the screen is being left.
    if (auto* item = dynamic_cast<MenuItem*>(sender))
        item->setEnabled(false);
    onSceneEnter(GameSceneCode::Title);
    if (_delegate)
        _delegate->titleTouched();
    showInterstitialAdEveryTime();
    menuCloseCallBack(this);
}

void PauseLayer::moreAppsTouched(Ref*) {
    if (_delegate)
        _delegate->moreAppsTouched();
}

// Only passes the touch on; the layer neither closes itself nor changes scene, so that is the
// delegate's work.
void PauseLayer::playTouched(Ref*) {
    if (_delegate)
        _delegate->playTouched();
}

// Runs the loading show: a carrier node whose y position is the percentage pauses and moves three
// times, then calls prepareDone. Random weights make each run look different, while the whole
// length stays within the drawn total.
void PauseLayer::startMeterAnim() {
    Layer* carrier = Layer::create();
    carrier->setPosition(0, 0);
    addChild(carrier, kTagProgressCarrier, kTagProgressCarrier);

    // Tenths of a second: a draw of 45 gives a show of 4.5 seconds.
    const float total = RandomHelper::getRandInt(40, 50) * 0.1f;
    // Move and wait weights, drawn in this order: a, b, c move; d, e, f wait.
    const int a = RandomHelper::getRandInt(5, 20);
    const int b = RandomHelper::getRandInt(20, 40);
    const int c = RandomHelper::getRandInt(5, 20);
    const int d = RandomHelper::getRandInt(5, 20);
    const int e = RandomHelper::getRandInt(5, 20);
    const int f = RandomHelper::getRandInt(20, 40);
    // Scales the six weights to fill the total exactly. With weights adding up to 100 and a total
    // of 4.5, one unit is 0.045 seconds, so a wait of 10 lasts 0.45 and a move of 30 lasts 1.35.
    const float perWeight = total / static_cast<float>(a + b + c + d + e + f);
    // Progress weights of the first two moves and the last.
    const int p = RandomHelper::getRandInt(40, 60);
    const int q = RandomHelper::getRandInt(40, 60);
    const int r = RandomHelper::getRandInt(20, 30);
    // For 50, 50 and 25 the factor is 100 / 125 = 0.8, so the gauge stops at 40 and 80 before
    // reaching 100. The last weight counts only through the sum, since the final move goes
    // straight to 100.
    const float perProgress = 100.0f / static_cast<float>(p + q + r);

    carrier->runAction(Sequence::create(
        DelayTime::create(d * perWeight), MoveTo::create(a * perWeight, Vec2(0, p * perProgress)),
        DelayTime::create(e * perWeight), MoveTo::create(b * perWeight, Vec2(0, (p + q) * perProgress)),
        DelayTime::create(f * perWeight), MoveTo::create(c * perWeight, Vec2(0.7f, 100)),
        CallFunc::create([this] { prepareDone(); })));
}

void PauseLayer::meterUpdate(float) {
    auto* gauge = dynamic_cast<MeterSprite*>(getChildByTag(kTagGauge));
    const Node* carrier = getChildByTag(kTagProgressCarrier);
    if (gauge && carrier)
        gauge->setPercentage(carrier->getPositionY());
}

void PauseLayer::prepareDone() {
    // The frame update stops first, then the gauge is set to exactly 100, so it no longer depends
    // on the carrier's last position.
    unschedule(kMeterUpdateKey);
    if (auto* gauge = dynamic_cast<MeterSprite*>(getChildByTag(kTagGauge)))
        gauge->setPercentage(100);
    if (Node* menu = getChildByTag(kTagStartMenu)) {
        // The start item is a child of the menu, not of the layer, so it takes two lookups by tag.
        // If either finds nothing, the step is passed over.
        if (auto* start = dynamic_cast<MenuItem*>(menu->getChildByTag(kTagStartButton)))
            start->setEnabled(true);
    }
    if (Node* caption = getChildByTag(kTagCaption))
        caption->setVisible(false);
}
