/*
 * Builds a menu item from sprite-frame names and animates its press. selected() records the
 * resting scale and colour, then scales and tints the item; unselected() animates back to those
 * values and activate() restores them at once. Both therefore rely on an earlier selected(). Press
 * and return animations share one tag, so each can find and replace the other.
 */
#include "Utils/MenuItemSpriteFrame.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Sprite.h"

using namespace engine;

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled) {
    return create(normal, selected, disabled, Callback());
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const Callback& callback) {
    return create(normal, selected, std::string(), callback);
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled, const Callback& callback) {
    auto* item = new MenuItemSpriteFrame();
    // Until autorelease() the item belongs to this function, which is why a failed init must
    // delete it.
    if (item->initWithFrameNames(normal, selected, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSpriteFrame::initWithFrameNames(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, const Callback& callback) {
    Sprite* images[3] = {nullptr, nullptr, nullptr};
    const std::string* names[3] = {&normal, &selected, &disabled};
    for (int i = 0; i < 3; ++i) {
        // An empty name means the image is not wanted and stays null, whereas a name that yields
        // no sprite fails the whole item.
        if (names[i]->empty())
            continue;
        images[i] = Sprite::createWithSpriteFrameName(*names[i]);
        if (!images[i])
            return false;
    }
    return initWithNormalSprite(images[0], images[1], images[2], callback);
}

MenuItemSpriteFrame::~MenuItemSpriteFrame() = default;

void MenuItemSpriteFrame::selected() {
    if (!_enabled)
        return;
    MenuItemSprite::selected();
    // A tagged action still running means the item may be between two scales. Recording the scale
    // then would make a half-finished size the new resting size, and quick repeated presses would
    // make it drift, so the earlier values are kept.
    if (Action* running = getActionByTag(kPressActionTag)) {
        stopAction(running);
    } else {
        _restingScaleX = getScaleX();
        _restingScaleY = getScaleY();
        _restingColor = getColor();
    }
    // The target is computed from the resting scale, not the current one, so a press that
    // interrupts a return still ends at the same size.
    Action* press = ScaleTo::create(kPressDuration, _restingScaleX * _selectedScaleRatio,
                                    _restingScaleY * _selectedScaleRatio);
    press->setTag(kPressActionTag);
    runAction(press);
    setColor(_selectedColor);
}

void MenuItemSpriteFrame::unselected() {
    if (!_enabled)
        return;
    MenuItemSprite::unselected();
    // The press may still be running, and two scale actions at once would fight over the item.
    stopActionByTag(kPressActionTag);
    Action* back = ScaleTo::create(kPressDuration, _restingScaleX, _restingScaleY);
    back->setTag(kPressActionTag);
    runAction(back);
    setColor(_restingColor);
}

void MenuItemSpriteFrame::activate() {
    if (!_enabled)
        return;
    // Puts the item back without animation before the base class activates it, so whatever that
    // triggers finds it at its resting scale and colour.
    stopActionByTag(kPressActionTag);
    setScaleX(_restingScaleX);
    setScaleY(_restingScaleY);
    setColor(_restingColor);
    MenuItemSprite::activate();
}
