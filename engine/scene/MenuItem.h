#pragma once
// A pressable item of a Menu: enabled and selected (pressed) state and the callback run on activation.
// The menu calls selected() when a press lands on the item, unselected() when the press moves off it
// or ends on it, and activate() right after that last unselected().

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;  // receives the item

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool init() override;
    bool initWithCallback(const Callback& callback);

    // Runs the callback when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    // A disabled item is not pressed by its menu and does not activate. Default enabled.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const Callback& callback) { _callback = callback; }

    // The item's bounding box in its parent's space.
    Rect rect() const;
    // True when `worldPoint` falls in the item's content rectangle (its touch area), edges included.
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    MenuItem() = default;

    bool _enabled = true;
    bool _selected = false;
    Callback _callback;
};

}  // namespace engine
