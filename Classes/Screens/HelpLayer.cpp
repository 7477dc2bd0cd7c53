/*
 * Lays picture pages side by side, one visible width apart, and changes page by sliding the whole
 * row. The factories end in initWithPages, where the number of pages decides what is built: arrows
 * and dots exist only for two or more. Arrows and dots both go through moveHelpTo, which checks
 * the index and keeps the current page, the pictures and the dot marker in step. Closing fades the
 * parts out, after which removeHelp detaches the layer and reports the screen beneath.
 */
#include "Screens/HelpLayer.h"

#include <algorithm>

#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/VisibleRect.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr Color3B kGrey(166, 166, 166);
constexpr float kCloseMenuFadeSeconds = 0.3f;
constexpr float kPageFadeSeconds = 0.2f;

// Returns null when the item cannot be made, so callers check the result before using it.
MenuItemSpriteFrame* greyButton(const char* frame, const MenuItem::Callback& callback) {
    MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(frame, frame, callback);
    if (item)
        item->setSelectedColor(kGrey);
    return item;
}

}  // namespace

HelpLayer* HelpLayer::create() {
    auto* help = new HelpLayer();
    if (help->init()) {
        help->autorelease();
        return help;
    }
    delete help;
    return nullptr;
}

HelpLayer* HelpLayer::createWithDefinedBackScene(GameSceneCode code) {
    HelpLayer* help = create();
    // Set only after create, because initWithPages resets the back scene to Title and would
    // overwrite an earlier value.
    if (help)
        help->setBackScene(code);
    return help;
}

HelpLayer* HelpLayer::createWithPages(const std::vector<std::string>& pages) {
    auto* help = new HelpLayer();
    if (help->initWithPages(pages)) {
        help->autorelease();
        return help;
    }
    delete help;
    return nullptr;
}

HelpLayer::~HelpLayer() = default;

bool HelpLayer::init() {
    return initWithPages({"help_help.png"});
}

bool HelpLayer::initWithPages(const std::vector<std::string>& pages) {
    if (!Node::init())
        return false;
    setContentSize(Director::getInstance()->getWinSize());
    // The host is told while the layer is still being built, so a help layer should be created
    // only when it is about to be shown.
    onSceneEnter(GameSceneCode::Help);
    _backScene = GameSceneCode::Title;

    const Vec2 center = VisibleRect::center();
    const float visibleWidth = VisibleRect::getVisibleRect().size.width;
    const Vec2 rate = GameViewHelper::getBGScaleRate();

    if (MenuItemSpriteFrame* close = MenuItemSpriteFrame::create(
            "help_back.png", "help_back.png", [this](Ref* sender) { closeHelp(sender); })) {
        // The background picture is itself the close button. It is stretched separately in x and y
        // to fill the screen, while the pages below use the smaller rate for both and keep their
        // proportions.
        close->setScale(rate.x, rate.y);
        Menu* closeMenu = Menu::create(close);
        closeMenu->setPosition(center);
        addChild(closeMenu, kTagCloseMenu, kTagCloseMenu);
    }

    _currentPage = 0;
    _moveTime = 0.5f;
    _showArrows = true;
    _showDots = true;
    _pageCount = static_cast<int>(pages.size());
    _pages.clear();
    for (int i = 0; i < _pageCount; ++i) {
        Sprite* page = Sprite::createWithSpriteFrameName(pages[i]);
        // An empty sprite stands in for a missing picture, so positions in _pages still match the
        // page numbers.
        if (!page)
            page = Sprite::create();
        // With a visible width of 640 and the centre at 320, the pages stand at 320, 960 and 1600,
        // so only the first is in view.
        page->setPosition(center.x + visibleWidth * i, center.y);
        page->setScale(std::min(rate.x, rate.y));
        addChild(page, kTagPage, kTagPage);
        _pages.push_back(page);
    }
    // A single page needs no controls, and returning here also keeps front() below from being
    // called on an empty list.
    if (_pageCount <= 1)
        return true;

    const Rect first = _pages.front()->getBoundingBox();
    const Vec2 leftPoint(first.getMinX(), first.getMinY() + first.size.height / 2);
    const Vec2 rightPoint(first.getMaxX(), first.getMinY() + first.size.height / 2);
    const Vec2 dotPoint(first.getMinX() + first.size.width / 2, first.getMinY());

    if (_showArrows) {
        MenuItemSpriteFrame* left =
            greyButton("help_btn_left.png", [this](Ref* sender) { moveLeft(sender); });
        MenuItemSpriteFrame* right =
            greyButton("help_btn_right.png", [this](Ref* sender) { moveRight(sender); });
        if (left && right) {
            left->setTag(kTagPage);
            right->setTag(kTagPage);
            Menu* arrows = Menu::create(left, right);
            // The padding is the page width less one arrow, which puts the centres of equally wide
            // arrows on the page's edges. For a page 400 wide and arrows of 60 it is 340, so the
            // centres are 400 apart.
            arrows->alignItemsHorizontallyWithPadding(rightPoint.x - leftPoint.x -
                                                      left->getContentSize().width);
            arrows->setPosition(center);
            addChild(arrows, kTagPage, kTagPage);
        }
    }
    if (_showDots) {
        std::vector<MenuItem*> dots;
        for (int i = 0; i < _pageCount; ++i) {
            MenuItemSpriteFrame* dot =
                greyButton("help_point.png", [this](Ref* sender) { moveByNavigation(sender); });
            if (!dot)
                continue;
            dot->setColor(kGrey);
            // The tag is the page number that moveByNavigation and moveHelpTo rely on; it stays
            // right even if another dot could not be made.
            dot->setTag(i);
            dots.push_back(dot);
        }
        if (!dots.empty()) {
            _dotMenu = Menu::createWithArray(dots);
            _dotMenu->alignItemsHorizontallyWithPadding(0);
            _dotMenu->setPosition(dotPoint.x, dotPoint.y - dots.front()->getContentSize().height / 2);
            addChild(_dotMenu, kTagPage, kTagPage);
            _dotMarker = Sprite::createWithSpriteFrameName("help_point.png");
            if (_dotMarker) {
                // A dot's position is relative to its menu, so the menu's own position is added to
                // place the marker in the layer.
                _dotMarker->setPosition(_dotMenu->getPosition() + dots.front()->getPosition());
                addChild(_dotMarker, kTagPage, kTagPage);
            }
        }
    }
    return true;
}

void HelpLayer::moveLeft(Ref*) {
    moveHelpTo(_currentPage - 1);
}

void HelpLayer::moveRight(Ref*) {
    moveHelpTo(_currentPage + 1);
}

void HelpLayer::moveByNavigation(Ref* sender) {
    if (auto* node = dynamic_cast<Node*>(sender))
        moveHelpTo(node->getTag());
}

void HelpLayer::moveHelpTo(int page) {
    // The arrows depend on this check at the ends of the row: moving left from page 0 asks for -1
    // and stops here.
    if (page == _currentPage || page < 0 || page >= _pageCount)
        return;
    const float visibleWidth = VisibleRect::getVisibleRect().size.width;
    // Going from page 0 to page 2 at width 640 gives (0 - 2) * 640 = -1280, so the row slides
    // left.
    const Vec2 step(static_cast<float>(_currentPage - page) * visibleWidth, 0);
    for (Sprite* picture : _pages)
        picture->runAction(MoveBy::create(_moveTime, step));
    // Updated at once, not when the slide ends, so a tap during the slide counts from the page
    // being moved to.
    _currentPage = page;
    if (_showDots && _dotMarker && _dotMenu) {
        const Node* dot = _dotMenu->getChildByTag(page);
        if (!dot)
            return;
        // The marker moves to an absolute point, so an unfinished earlier move has to stop first
        // or the two would pull it to different places.
        _dotMarker->stopAllActions();
        _dotMarker->runAction(MoveTo::create(_moveTime, _dotMenu->getPosition() + dot->getPosition()));
    }
}

// Each fade ends in removeHelp, and the shortest one gets there first. With a page present that is
// the 0.2 second fade; the menu's 0.3 second fade does the removal when there are no pages.
void HelpLayer::closeHelp(Ref*) {
    const auto fadeThenRemove = [this](float seconds) {
        return Sequence::create(FadeOut::create(seconds), CallFunc::create([this] { removeHelp(); }));
    };
    if (Node* closeMenu = getChildByTag(kTagCloseMenu))
        closeMenu->runAction(fadeThenRemove(kCloseMenuFadeSeconds));
    if (Node* page = getChildByTag(kTagPage))
        page->runAction(fadeThenRemove(kPageFadeSeconds));
    if (Node* closing = getChildByTag(kTagClosing))
        closing->runAction(fadeThenRemove(kPageFadeSeconds));
}

void HelpLayer::removeHelp() {
    // The report outlives the removal, which may release this node.
    const GameSceneCode backScene = _backScene;
    removeFromParentAndCleanup(true);
    onSceneEnter(backScene);
}
