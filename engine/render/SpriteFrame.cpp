/*
 * Builds sprite frames from a texture and a rectangle, keeping each measure in both points and
 * pixels. Both shorter factories end in the five-argument createWithTexture, which has
 * initWithTexture fill the new object. The frame holds a reference to its texture from then until
 * its destructor.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rectInPixels) {
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture)
        return nullptr;
    // Pixels become points here and initWithTexture multiplies them back: at a scale of 2, a width
    // of 64 pixels is passed on as 32 points.
    const float scale = Texture2D::getContentScaleFactor();
    Rect rect(rectInPixels.origin / scale, rectInPixels.size / scale);
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated,
                                            const Vec2& offsetInPoints, const Size& originalSizeInPoints) {
    auto* frame = new SpriteFrame();
    return autoreleaseOrDestroy(
        frame, frame->initWithTexture(texture, rectInPoints, rotated, offsetInPoints, originalSizeInPoints));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPoints) {
    return createWithTexture(texture, rectInPoints, false, Vec2::ZERO, rectInPoints.size);
}

SpriteFrame::~SpriteFrame() {
    safeRelease(_texture);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated,
                                  const Vec2& offsetInPoints, const Size& originalSizeInPoints) {
    ENGINE_ASSERT(texture, "a sprite frame needs a texture");
    if (!texture)
        return false;
    safeAssign(_texture, texture);
    const float scale = Texture2D::getContentScaleFactor();
    _rect = rectInPoints;
    _rectInPixels = Rect(rectInPoints.origin * scale, rectInPoints.size * scale);
    _rotated = rotated;
    _offset = offsetInPoints;
    _offsetInPixels = offsetInPoints * scale;
    _originalSize = originalSizeInPoints;
    _originalSizeInPixels = originalSizeInPoints * scale;
    return true;
}

// Only the point values are handed over; the pixel values are worked out again with the content
// scale factor in force at the time of cloning.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
}

}  // namespace engine
