/*
 * Follows one touch at a time from press to release and keeps the item under it selected.
 * onTouchBegan() claims a press by returning true, moves shift the selection between items, and
 * the end activates the item still selected. _trackedTouch and _selectedItem carry this state;
 * disabling the menu, cancelling the touch, removing the pressed child or leaving the scene clears
 * both through abandonPress(). The align methods are separate from this and place the children in
 * their sorted order.
 */
#include "engine/scene/Menu.h"

#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/internal/SceneContext.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return autoreleaseOrDestroy(menu, menu->initWithArray(items));
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray(std::vector<MenuItem*>{item});
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init())
        return false;
    const Size winSize = SceneContext::get().getWinSize();
    setPosition(winSize.width * 0.5f, winSize.height * 0.5f);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    int z = 0;
    for (MenuItem* item : items) {
        // A null entry is skipped without using up a z-order: {a, null, b} gives a 0 and b 1.
        if (item)
            addChild(item, z++);
    }
    _enabled = true;
    _selectedItem = nullptr;
    _trackedTouch = nullptr;

    EventDispatcher* dispatcher = SceneContext::get().getEventDispatcher();
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    if (!dispatcher || !listener)
        return false;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    // Registered against this node, whose cleanup() and destructor remove its listeners; the
    // lambdas capture a bare `this` and depend on that.
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Menu::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled)
        abandonPress();
}

bool Menu::isShownWithAncestors() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

MenuItem* Menu::getItemForTouch(const Touch* touch) const {
    const std::vector<Node*>& children = getChildren();
    // Children later in the list are drawn on top, so they are asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->containsWorldPoint(touch->getLocation())) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second touch is refused while one is followed, so two fingers cannot both drive the
    // selection.
    if (_trackedTouch || !_enabled || !isShownWithAncestors())
        return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item)
        return false;
    _trackedTouch = touch;
    _selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (touch != _trackedTouch)
        return;
    MenuItem* item = getItemForTouch(touch);
    if (item == _selectedItem)
        return;
    if (_selectedItem)
        _selectedItem->unselected();
    // This may be null when the touch has slid off the items. The touch stays tracked, so sliding
    // back onto an item selects it again.
    _selectedItem = item;
    if (_selectedItem)
        _selectedItem->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (touch != _trackedTouch)
        return;
    // The press is forgotten before the callback runs, so a callback that disables or empties this
    // menu finds nothing to abandon.
    MenuItem* item = _selectedItem;
    _trackedTouch = nullptr;
    _selectedItem = nullptr;
    if (!item)
        return;
    // Activation may remove the item or this menu: nothing of the menu is used after it.
    item->retain();
    item->unselected();
    item->activate();
    item->release();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (touch == _trackedTouch)
        abandonPress();
}

void Menu::abandonPress() {
    MenuItem* item = _selectedItem;
    _trackedTouch = nullptr;
    _selectedItem = nullptr;
    if (item)
        item->unselected();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Must precede the base call, which may free the child. Removing a child that is not pressed
    // leaves the press going.
    if (child == _selectedItem)
        abandonPress();
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    abandonPress();
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit() {
    // The base call pauses this menu's listeners, so the end of a press in progress could go
    // unseen and leave its item selected.
    abandonPress();
    Layer::onExit();
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    // Starts one padding short because the loop adds one per child, while n children have n - 1
    // gaps. Heights 40 and 20 with padding 5 give -5 + 45 + 25 = 65.
    float height = -padding;
    for (const Node* child : children)
        height += child->getContentSize().height * child->getScaleY() + padding;
    // The top edge of the next box. In that example it starts at 32.5, the first child goes to
    // 12.5, the edge drops to -12.5 and the second child goes to -22.5.
    float y = height * 0.5f;
    for (Node* child : children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h * 0.5f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<Node*>& children = getChildren();
    float width = -padding;
    for (const Node* child : children)
        width += child->getContentSize().width * child->getScaleX() + padding;
    // The left edge of the next box. Widths 30 and 50 with padding 5 total 85, so the children go
    // to -27.5 and 17.5.
    float x = -width * 0.5f;
    for (Node* child : children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w * 0.5f, 0);
        x += w + padding;
    }
}

}  // namespace engine
