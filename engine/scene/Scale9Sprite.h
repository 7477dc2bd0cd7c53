#pragma once
// A nine-slice sprite: the frame's picture cut by cap insets into corners (drawn at their size), edges
// (stretched along the edge) and a centre (stretched both ways), fitted to any content size.

#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgram;
class SpriteFrame;

class Scale9Sprite : public Node {
public:
    // Cap insets are points in the frame's rectangle (its trimmed picture), origin top-left: x, y are the
    // left and top caps, width, height the centre; Rect::ZERO cuts the picture in thirds.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    // An image through the texture cache.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    ~Scale9Sprite() override;

    bool init() override;
    // The content size becomes the frame's picture size. False for a null frame.
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }

    // Insets beyond the picture are clamped to it (with an assertion).
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    // Any size: when smaller than two caps, the caps shrink in proportion and the centre vanishes.
    void setContentSize(const Size& size) override;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return _contentSize; }
    // The frame's picture size in points.
    Size getOriginalSize() const;

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Scale9Sprite() = default;

private:
    // Non-virtual, so that a subclass's init() may call initWithSpriteFrame().
    bool initEmpty();
    void checkCapInsets() const;
    void updateQuads();
    void updateColor();

    SpriteFrame* _spriteFrame = nullptr;  // retained
    GLProgram* _program = nullptr;        // retained
    Rect _capInsets;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _quads[9];
    size_t _quadCount = 0;
    QuadCommand _command;
};

}  // namespace engine
