#pragma once
// A menu item that shows one of its sub-items at a time; each activation moves to the next sub-item
// (wrapping round) and then runs the callback, which thus sees the new index.

#include <vector>

#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);
    static MenuItemToggle* createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);
    template <typename... Items>
    static MenuItemToggle* createWithCallback(const Callback& callback, MenuItem* item, Items*... more) {
        return createWithCallback(callback, std::vector<MenuItem*>{item, more...});
    }
    ~MenuItemToggle() override;
    bool initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

    // Retains the sub-item; the first one added is shown.
    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return _subItems; }
    // Shows sub-item `index`; an index past the end is ignored.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    // The sub-item shown, or null when there is none.
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    // Also enables or disables every sub-item.
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

private:
    std::vector<MenuItem*> _subItems;  // retained
    unsigned int _selectedIndex = 0;
    MenuItem* _shownItem = nullptr;  // the child currently shown
};

}  // namespace engine
