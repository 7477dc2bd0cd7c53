/*
 * Cycles through a list of retained items, keeping the current one as its child. The pressed state
 * is forwarded to the current item, and activate moves the index before the base class runs the
 * callback. Changes of the item shown go through setSelectedIndex, which keeps the index, the
 * child and the content size in step.
 */
#include "engine/scene/MenuItemToggle.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemToggle* MenuItemToggle::create() {
    return createWithCallback(nullptr, std::vector<MenuItem*>{});
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    return createWithCallback(nullptr, std::vector<MenuItem*>{item});
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback,
                                                   const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    return autoreleaseOrDestroy(toggle, toggle->initWithCallback(callback, items));
}

MenuItemToggle::~MenuItemToggle() {
    // These references are the toggle's own; the shown item is also held as a child, and Node's
    // destructor releases that reference.
    for (MenuItem* item : _subItems)
        item->release();
}

bool MenuItemToggle::initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback))
        return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items)
        addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!ENGINE_VERIFY(item, "toggle sub-item is null"))
        return;
    item->retain();
    _subItems.push_back(item);
    if (!_shownItem)
        setSelectedIndex(_selectedIndex);
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= _subItems.size())
        return;
    _selectedIndex = index;
    MenuItem* item = _subItems[index];
    // The same item may be listed twice; the index still moves, but the child stays.
    if (item == _shownItem)
        return;
    // Sub-items stay retained by the toggle, so taking one off the tree keeps it for later.
    if (_shownItem)
        removeChild(_shownItem, false);
    _shownItem = item;
    addChild(item);
    const Size& size = item->getContentSize();
    setContentSize(size);
    // An unscaled item with the middle anchor then fills the toggle's content box exactly.
    item->setPosition(size.width * 0.5f, size.height * 0.5f);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return _selectedIndex < _subItems.size() ? _subItems[_selectedIndex] : nullptr;
}

void MenuItemToggle::activate() {
    if (_enabled && !_subItems.empty()) {
        // With three sub-items index 2 goes to 0; with one it stays 0. The emptiness check above
        // prevents a remainder by zero.
        setSelectedIndex((_selectedIndex + 1) % static_cast<unsigned int>(_subItems.size()));
    }
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem())
        item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem())
        item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : _subItems)
        item->setEnabled(enabled);
}

}  // namespace engine
