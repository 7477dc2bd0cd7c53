#pragma once
// A window-sized layer of menu items that turns touches into item presses. Its origin stands at the
// window centre by default (items at (0, 0) sit in the middle of the window). A press is taken only
// when it lands on an enabled, visible item of an enabled menu that is visible with all its
// ancestors; other touches go on to whatever lies beneath. The menu swallows the touches it takes.

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Layer {
public:
    static constexpr float kDefaultPadding = 5;

    // Menu::create(), Menu::create(a), Menu::create(a, b, c) ...
    template <typename... Items>
    static Menu* create(Items*... items) {
        return createWithArray(std::vector<MenuItem*>{items...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    bool init() override;
    // Items are added in order with z-orders 0, 1, 2 ...
    bool initWithArray(const std::vector<MenuItem*>& items);

    // A disabled menu takes no touches; disabling it during a press releases the pressed item
    // without activating it. Default enabled.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // Centre the children on the menu's origin in a column (first at the top) or a row (first at the
    // left), `padding` units between neighbours' scaled content boxes.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    // The item being pressed, or null.
    MenuItem* getSelectedItem() const { return _selectedItem; }

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onExit() override;

protected:
    Menu() = default;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    // The topmost enabled, visible item whose touch area holds the touch, or null.
    MenuItem* getItemForTouch(const Touch* touch) const;

private:
    bool isShownWithAncestors() const;
    // Releases the pressed item (unselected) and stops following the press.
    void abandonPress();

    bool _enabled = true;
    MenuItem* _selectedItem = nullptr;     // a child; cleared when it leaves the menu
    const Touch* _trackedTouch = nullptr;  // the press being followed; null when waiting
};

}  // namespace engine
