#pragma once
// A layer filled with one colour: a quad over its content size, kept ready for drawing.

#include "engine/render/BlendFunc.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Window-sized, transparent black.
    static LayerColor* create();
    // Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    void setContentSize(const Size& size) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    // What a renderer draws: the corners in node space (lower-left, lower-right, upper-left,
    // upper-right) and the displayed colour with premultiplied alpha.
    struct Quad {
        Vec2 corners[4];
        Color4F color{0, 0, 0, 0};
    };
    const Quad& getQuad() const { return _quad; }

    // Default premultiplied (ONE, ONE_MINUS_SRC_ALPHA), matching the quad's colour.
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    LayerColor() = default;

private:
    void updateQuadColor();

    Quad _quad;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _drawQuad;  // _quad as vertices
    QuadCommand _command;
};

}  // namespace engine
