#pragma once
// A layer filled with one colour: a quad over its content size, kept ready for drawing.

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

protected:
    LayerColor() = default;

private:
    void updateQuadColor();

    Quad _quad;
};

}  // namespace engine
