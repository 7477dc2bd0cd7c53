/*
 * Shows the item's state by switching the visibility of up to three child nodes. State changes and
 * image replacements both end in updateImagesVisibility, which works out from the flags and the
 * images present which node to show. The base class flag is changed first, because that method
 * reads it.
 */
#include "engine/scene/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage) {
    return create(normalImage, selectedImage, disabledImage, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, const Callback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const Callback& callback) {
    auto* item = new MenuItemSprite();
    return autoreleaseOrDestroy(
        item, item->initWithNormalSprite(normalImage, selectedImage, disabledImage, callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                          const Callback& callback) {
    if (!MenuItem::initWithCallback(callback))
        return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the image already in place has to stop here, or the removal below would take out the
    // node being kept.
    if (image == slot)
        return;
    if (image) {
        addChild(image);
        // With this anchor the image's corner sits at its position, which is the item's origin
        // unless the image was moved.
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image);
    // A null normal image leaves the previous content size, and with it the touch area, in place.
    if (image)
        setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabledImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The two flags exclude each other, as one needs the item disabled and the other enabled. A
    // disabled item without a disabled image makes both false, so the normal image shows even if
    // the item is still marked selected.
    const bool showDisabled = !_enabled && _disabledImage;
    const bool showSelected = _enabled && _selected && _selectedImage;
    if (_normalImage)
        _normalImage->setVisible(!showDisabled && !showSelected);
    if (_selectedImage)
        _selectedImage->setVisible(showSelected);
    if (_disabledImage)
        _disabledImage->setVisible(showDisabled);
}

}  // namespace engine
