#pragma once
// A rectangle of a texture that a sprite shows: where it lies in the texture, whether it is stored
// turned, and how its trimmed image sits inside the untrimmed original.

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // The texture of an image file (through the texture cache) and a rectangle of it in pixels,
    // unrotated and untrimmed; null when the file cannot be loaded.
    static SpriteFrame* create(const std::string& textureFile, const Rect& rectInPixels);
    // `rectInPoints`: origin = top-left of the frame's area in the texture (y down), size = the
    // unrotated trimmed size. Rotated frames are stored turned 90 degrees clockwise. The offset is the
    // centre of the trimmed image minus the centre of the original (y up). Null for a null texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated,
                                          const Vec2& offsetInPoints, const Size& originalSizeInPoints);
    // The whole frame: no trim, no rotation.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPoints);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    // Points (texture pixels ÷ the content scale factor at creation).
    const Rect& getRect() const { return _rect; }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    const Size& getOriginalSize() const { return _originalSize; }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }

    // A new, auto-released frame with the same texture and geometry.
    SpriteFrame* clone() const;

protected:
    SpriteFrame() = default;
    bool initWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated,
                         const Vec2& offsetInPoints, const Size& originalSizeInPoints);

private:
    Texture2D* _texture = nullptr;  // retained
    Rect _rect;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offset;
    Vec2 _offsetInPixels;
    Size _originalSize;
    Size _originalSizeInPixels;
};

}  // namespace engine
