#pragma once
// The game's standard button: a menu item whose images are sprite frames by name, which takes the
// selected colour (and the selected scale ratio times its resting scale, over 0.1 s) while pressed.

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/MenuItemSprite.h"

class MenuItemSpriteFrame : public engine::MenuItemSprite {
public:
    // The press animation's action tag 0xc0c05002: above INT_MAX, so it is kept as the int with the
    // same bits.
    static constexpr int kPressActionTag = static_cast<int>(0xc0c05002u);
    // Seconds of the scale animation on press and release.
    static constexpr float kPressDuration = 0.1f;

    // Sprite-frame names from the cache; an empty name means no image for that state. Null when a
    // named frame is missing (logged).
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const Callback& callback);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, const Callback& callback);
    // A member function of `target` as the callback; `target` is not retained.
    template <typename T>
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected, T* target,
                                       void (T::*selector)(engine::Ref*)) {
        return create(normal, selected, std::string(), target, selector);
    }
    template <typename T>
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, T* target,
                                       void (T::*selector)(engine::Ref*)) {
        return create(normal, selected, disabled,
                      Callback([target, selector](engine::Ref* sender) { (target->*selector)(sender); }));
    }
    bool initWithFrameNames(const std::string& normal, const std::string& selected,
                            const std::string& disabled, const Callback& callback);
    ~MenuItemSpriteFrame() override;

    // Factor on the resting scale while pressed; default 1 (the size stays).
    void setSelectedScaleRatio(float ratio) { _selectedScaleRatio = ratio; }
    float getSelectedScaleRatio() const { return _selectedScaleRatio; }
    // Colour while pressed; default white.
    void setSelectedColor(const engine::Color3B& color) { _selectedColor = color; }
    const engine::Color3B& getSelectedColor() const { return _selectedColor; }

    // Menu hooks, each doing nothing on a disabled item. Activation comes right after the release of
    // a press that ends on the item: the resting scale and colour return at once, then the callback.
    void activate() override;
    void selected() override;
    void unselected() override;

protected:
    MenuItemSpriteFrame() = default;

private:
    float _selectedScaleRatio = 1.0f;
    float _restingScaleX = 1.0f;  // recorded when a press begins with no press animation running
    float _restingScaleY = 1.0f;
    engine::Color3B _restingColor = engine::Color3B::WHITE;
    engine::Color3B _selectedColor = engine::Color3B::WHITE;
};
