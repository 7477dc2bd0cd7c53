/*
 * Builds one grid of 25 stage buttons and reuses it for both pages: the arrows change the page
 * number, and updateStage gives the buttons new pictures and locks. A press turns the button's tag
 * and the page into a stage number, and gameStart either moves on to that stage or lays a loading
 * PauseLayer over the grid. In the second case the stage waits in the saved user data until the
 * layer's start button calls playTouched. The highest unlocked stage is read once in init, so the
 * first build and later repaints go by the same value.
 */
#include "Screens/StageSelectLayer.h"

#include "Native/NativeInterface.h"
#include "Navigation/Navigator.h"
#include "Screens/PauseLayer.h"
#include "Utils/CommonFunction.h"
#include "Utils/GameViewHelper.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The sheet stays cached while any stage select lives: one being built while the last is still
// fading out must not lose its frames when that one goes.
int gLiveStageSelects = 0;
// Added between rows as it is; the picture scale changes the buttons but not this gap.
constexpr float kRowGap = 5;
const Color3B kPressedGrey(166, 166, 166);
// Touch areas of the page arrows, in multiples of their pictures.
const Size kPageButtonTouchFactors(2.5f, 2.0f);
const char* const kStageFrameFormat = "main_select_stage_%d.png";
const char* const kLockFrame = "main_select_stage_lock.png";

std::string stageFrame(int stage) {
    return CommonFunction::formatIntPattern(kStageFrameFormat, stage);
}

// The tint goes on a sprite of its own, so the normal image keeps its colours. Null when the
// sprite cannot be made, which callers check before they build a menu item.
Sprite* greySprite(const std::string& frame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (sprite)
        sprite->setColor(kPressedGrey);
    return sprite;
}

// The stages that open with the loading screen: every tenth from 11 on.
bool needsLoadingScreen(int stage) {
    // The first test keeps stage 1 out, since (1 - 11) % 10 is also 0. Stage 21 gives 10 % 10 = 0
    // and matches; stage 20 gives 9 and does not.
    return stage > 10 && (stage - 11) % 10 == 0;
}

}  // namespace

// The sheet is loaded here and not in init, so its frames are there before init makes sprites, and
// the destructor's count stays balanced when init fails and create deletes the object.
StageSelectLayer::StageSelectLayer() {
    if (gLiveStageSelects++ == 0)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
}

StageSelectLayer::~StageSelectLayer() {
    // With two screens alive, the first to go lowers the count to 1 and leaves the sheet alone;
    // the second brings it to 0 and unloads it.
    if (--gLiveStageSelects > 0)
        return;
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    TextureCache::getInstance()->removeTextureForKey(kSheetTexture);
}

StageSelectLayer* StageSelectLayer::scene() {
    return create();
}

StageSelectLayer* StageSelectLayer::create() {
    auto* layer = new StageSelectLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A failed layer was not handed to the autorelease pool, so it is deleted directly.
    delete layer;
    return nullptr;
}

bool StageSelectLayer::init() {
    if (!Scene::init())
        return false;
    _windowSize = Director::getInstance()->getWinSize();
    _center = Vec2(_windowSize.width * 0.5f, _windowSize.height * 0.5f);
    _page = 1;
    _pageCount = kPageCount;
    _pictureScale = GameViewHelper::squarerScreenScale();
    // Must be known before addStageButtons, which enables buttons by it.
    _unlockedStage = PrivateUserDefault::getUnlockedStage();
    if (_unlockedStage < 1) {
        // Never written reads 0; below that the store was damaged, and stage 1 stays open either way.
        if (_unlockedStage < 0)
            ENGINE_LOG_ERROR("stage select: saved unlocked stage %d is out of range; stage 1 is open",
                             _unlockedStage);
        _unlockedStage = 1;
        // Written back so that later reads of the store also find stage 1 open.
        PrivateUserDefault::setUnlockedStage(_unlockedStage);
    }

    // Stretched to the window as on the title: drawn for 320 x 480, it would leave bare bands on a
    // taller window, and it stays the same picture through the fade between the two screens.
    if (Sprite* background = Sprite::createWithSpriteFrameName("title_back_1.png")) {
        const Size picture = background->getContentSize();
        // A picture without size would mean a division by zero, so it keeps its own scale.
        if (picture.width > 0 && picture.height > 0)
            background->setScale(_windowSize.width / picture.width, _windowSize.height / picture.height);
        background->setPosition(_center);
        addChild(background, kTagBackground, kTagBackground);
    }

    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    // The grid goes in first because the heading and the title button are placed by measuring its
    // outer buttons.
    addStageButtons(menu);
    // The heading sits halfway between the banner and the grid's top edge, the title button halfway
    // between the grid's bottom edge and the bottom banner.
    const Node* first = menu->getChildByTag(kTagFirstStageButton);
    // Tag 15 + 25 - 1 = 39, the bottom right button; the first button is in the top left corner.
    const Node* last = menu->getChildByTag(kTagFirstStageButton + kStagesPerPage - 1);
    // The boxes are in the menu's coordinates, which match the scene's because the menu sits at 0,
    // 0. A missing button makes the window's centre stand in for that edge.
    const float gridTop = first ? first->getBoundingBox().getMaxY() : _center.y;
    const float gridBottom = last ? last->getBoundingBox().getMinY() : _center.y;
    const float adHeight = GameViewHelper::getAdHeight();
    // With a window 480 high, a banner of 50 and a grid from 80 to 400, the heading goes to (430 +
    // 400) / 2 = 415 and the title button to (50 + 80) / 2 = 65.
    const float headingY = ((_windowSize.height - adHeight) + gridTop) * 0.5f;
    const float titleButtonY = (adHeight + gridBottom) * 0.5f;

    if (Sprite* heading = Sprite::createWithSpriteFrameName("main_select_title.png")) {
        heading->setScale(_pictureScale);
        heading->setPosition(_center.x, headingY);
        addChild(heading, kTagHeading, kTagHeading);
    }
    Sprite* titleNormal = Sprite::createWithSpriteFrameName("main_select_titleback.png");
    Sprite* titleSelected = greySprite("main_select_titleback.png");
    Sprite* titleDisabled = greySprite("main_select_titleback.png");
    if (titleNormal && titleSelected && titleDisabled) {
        MenuItemSprite* title = MenuItemSprite::create(titleNormal, titleSelected, titleDisabled,
                                                       [this](Ref* sender) { titleButtonTouched(sender); });
        title->setScale(_pictureScale);
        title->setPosition(_center.x, titleButtonY);
        menu->addChild(title, 0, kTagTitleButton);
    }
    addPageButtons(menu, headingY);
    addChild(menu, kTagMenu, kTagMenu);
    return true;
}

// Lays out page 1; updateStage later changes pictures and locks but leaves positions and tags
// alone.
void StageSelectLayer::addStageButtons(Menu* menu) {
    for (int i = 0; i < kStagesPerPage; ++i) {
        const std::string frame = stageFrame(i + 1);
        Sprite* normal = Sprite::createWithSpriteFrameName(frame);
        Sprite* selected = greySprite(frame);
        Sprite* disabled = Sprite::createWithSpriteFrameName(kLockFrame);
        // A button that cannot be built leaves its cell empty. Tag and position come from i, so
        // the others keep theirs, and updateStage skips the missing one.
        if (!normal || !selected || !disabled)
            continue;
        MenuItemSprite* button =
            MenuItemSprite::create(normal, selected, disabled, [this](Ref* sender) { startTouched(sender); });
        button->setEnabled(i + 1 <= _unlockedStage);
        // Scaled before it is measured, because the spacing below uses the size as drawn.
        button->setScale(_pictureScale);
        // Five columns with equal gaps at both edges and between; five rows centred on the window.
        const Size size = button->getBoundingBox().size;
        // Five buttons 50 wide in a window of 320 leave 70 units for six gaps, about 11.7 each.
        const float gap = (_windowSize.width - kColumns * size.width) / (kColumns + 1);
        const int column = i % kColumns;
        const int row = i / kColumns;
        // Row 2 lands on the window's centre. With buttons 50 high a row step is 55, so row 0 sits
        // 110 above the centre and row 4 110 below.
        button->setPosition(size.width * 0.5f + gap + (size.width + gap) * column,
                            _center.y + (size.height + kRowGap) * 2 - (size.height + kRowGap) * row);
        menu->addChild(button, 0, kTagFirstStageButton + i);
    }
}

void StageSelectLayer::addPageButtons(Menu* menu, float headingY) {
    // The arrows stand at one and six sevenths of the width, level with the heading and at equal
    // distances from the edges.
    const float step = _windowSize.width / 7;
    if (MenuItemSprite* previous = CommonFunction::CreateMenuItemSpriteWideContentSize(
            kPageButtonTouchFactors, "main_select_left.png",
            [this](Ref* sender) { previousTouched(sender); })) {
        previous->setScale(_pictureScale);
        previous->setPosition(step, headingY);
        // The screen opens on page 1, which has nothing before it; updateStage shows the arrow
        // from page 2 on.
        previous->setVisible(false);
        menu->addChild(previous, 0, kTagPreviousButton);
    }
    if (MenuItemSprite* next = CommonFunction::CreateMenuItemSpriteWideContentSize(
            kPageButtonTouchFactors, "main_select_right.png", [this](Ref* sender) { nextTouched(sender); })) {
        next->setScale(_pictureScale);
        next->setPosition(step * 6, headingY);
        menu->addChild(next, 0, kTagNextButton);
    }
}

void StageSelectLayer::onEnter() {
    Scene::onEnter();
    onSceneEnter(GameSceneCode::StageSelect);
    SoundManager::getInstance()->playBackgroundMusic("BGM_Title.mp3", true);
}

Menu* StageSelectLayer::getMenu() const {
    // The cast passes null through, so a missing child and a child of another type both give null.
    return dynamic_cast<Menu*>(getChildByTag(kTagMenu));
}

MenuItemSprite* StageSelectLayer::getMenuItem(int tag) const {
    const Menu* menu = getMenu();
    return menu ? dynamic_cast<MenuItemSprite*>(menu->getChildByTag(tag)) : nullptr;
}

void StageSelectLayer::updateStage() {
    if (!getMenu())
        return;
    if (Node* previous = getMenuItem(kTagPreviousButton))
        previous->setVisible(_page != 1);
    if (Node* next = getMenuItem(kTagNextButton))
        next->setVisible(_page != _pageCount);
    for (int i = 0; i < kStagesPerPage; ++i) {
        MenuItemSprite* button = getMenuItem(kTagFirstStageButton + i);
        if (!button)
            continue;
        // On page 2 the first button is (2 - 1) * 25 + 0 + 1 = 26 and the last is 50.
        const int stage = (_page - 1) * kStagesPerPage + i + 1;
        // Two pages of 25 hold the 50 stages exactly; a count that did not fill the last page
        // would hide the buttons left over.
        if (stage > kStageCount) {
            button->setVisible(false);
            continue;
        }
        // The lock picture is the same on every page; the grey of the selected image stays.
        const std::string frame = stageFrame(stage);
        CommonFunction::setNodeFrameName(button->getNormalImage(), frame);
        CommonFunction::setNodeFrameName(button->getSelectedImage(), frame);
        // Brings back a button that another page may have hidden.
        button->setVisible(true);
        button->setEnabled(stage <= _unlockedStage);
    }
}

void StageSelectLayer::startTouched(Ref* sender) {
    SoundManager* sound = SoundManager::getInstance();
    // The music stops even when only the loading screen follows; onEnter is what starts it.
    sound->stopBackgroundMusic();
    sound->playSound(kButtonSound);
    reportFlurryWithEvent(AnalyticsEvent::T_GAME_START);
    // Stays 1 when the sender is not a menu item.
    int stage = 1;
    // On page 2, tag 15 gives 2 * 25 + 15 - (25 + 15 - 1) = 26, the same number updateStage showed
    // on that button.
    if (const auto* item = dynamic_cast<const MenuItem*>(sender))
        stage = _page * kStagesPerPage + item->getTag() - (kStagesPerPage + kTagFirstStageButton - 1);
    gameStart(GameMode::Normal, stage);
}

void StageSelectLayer::previousTouched(Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    // Keeps the page at 1 or above however the call arrives; nothing is repainted when the page
    // does not change.
    if (_page >= 2) {
        --_page;
        updateStage();
    }
}

void StageSelectLayer::nextTouched(Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    if (_page < _pageCount) {
        ++_page;
        updateStage();
    }
}

void StageSelectLayer::titleButtonTouched(Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    titleTouched();
}

void StageSelectLayer::titleTouched() {
    Navigator::toTitle();
}

void StageSelectLayer::gameStart(GameMode mode, int stage) {
    if (!needsLoadingScreen(stage)) {
        Navigator::toStage(mode, stage, true);
        return;
    }
    onSceneEnter(GameSceneCode::Pause);
    // Saved before the layer opens, because playTouched has no argument and reads the stage from
    // here.
    PrivateUserDefault::setCurrentStage(stage);
    // A repeated call keeps the one loading screen that is already open, though the report and the
    // saved stage have been renewed by then.
    if (getChildByTag(kTagLoadingScreen))
        return;
    if (PauseLayer* loading = PauseLayer::create(this, true))
        addChild(loading, kTagLoadingScreen, kTagLoadingScreen);
}

// Stage 1 is not a loading stage, so this always goes straight to the game scene.
void StageSelectLayer::gameStart() {
    gameStart(GameMode::Normal, 1);
}

void StageSelectLayer::playTouched() {
    SoundManager::getInstance()->playSound(kButtonSound);
    Navigator::toStage(GameMode::Normal, PrivateUserDefault::getCurrentStage(), true);
}
