/*
 * Keeps one coloured rectangle in two forms: float corners and colour for callers, and packed
 * vertices for the draw command. Size changes go through setContentSize(), which rewrites the
 * positions, while colour and opacity changes arrive through the updateDisplayed overrides, which
 * rewrite the colours. Drawing therefore only looks up the program and queues a command over
 * vertices that are already up to date.
 */
#include "engine/scene/LayerColor.h"

#include <cmath>

#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/internal/SceneContext.h"

namespace engine {

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return autoreleaseOrDestroy(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return autoreleaseOrDestroy(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleaseOrDestroy(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size winSize = SceneContext::get().getWinSize();
    return initWithColor(color, winSize.width, winSize.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The base init must run first: it sets the window size, which the width and height given here
    // then replace.
    if (!Layer::init())
        return false;
    // Real and displayed values start equal, as no parent tints the layer yet; a cascading parent
    // recomputes the displayed ones when the layer is added.
    _realColor = _displayedColor = Color3B(color.r, color.g, color.b);
    _realOpacity = _displayedOpacity = color.a;
    setContentSize(Size(width, height));
    updateQuadColor();
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    _quad.corners[0] = Vec2(0, 0);
    _quad.corners[1] = Vec2(size.width, 0);
    _quad.corners[2] = Vec2(0, size.height);
    _quad.corners[3] = Vec2(size.width, size.height);
    // The pointers must follow the order of the corners: lower-left, lower-right, upper-left,
    // upper-right.
    V3F_C4B_T2F* vertices[4] = {&_drawQuad.bl, &_drawQuad.br, &_drawQuad.tl, &_drawQuad.tr};
    for (int i = 0; i < 4; ++i)
        vertices[i]->vertices = {_quad.corners[i].x, _quad.corners[i].y, 0};
}

void LayerColor::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call comes first because it computes _displayedOpacity, which updateQuadColor()
    // reads.
    Layer::updateDisplayedOpacity(parentOpacity);
    updateQuadColor();
}

void LayerColor::updateDisplayedColor(const Color3B& parentColor) {
    Layer::updateDisplayedColor(parentColor);
    updateQuadColor();
}

void LayerColor::updateQuadColor() {
    const float alpha = _displayedOpacity / 255.0f;
    // Red 200 at opacity 128 gives alpha 0.502 and red 0.784 * 0.502 = 0.394, which becomes the
    // byte 100 below.
    _quad.color = Color4F(_displayedColor.r / 255.0f * alpha, _displayedColor.g / 255.0f * alpha,
                          _displayedColor.b / 255.0f * alpha, alpha);
    // Rounds to nearest; a plain cast would drop the fraction and darken values just under a whole
    // step.
    auto toByte = [](float value) { return static_cast<uint8_t>(std::lround(value * 255.0f)); };
    const Color4B color(toByte(_quad.color.r), toByte(_quad.color.g), toByte(_quad.color.b), toByte(alpha));
    _drawQuad.bl.colors = _drawQuad.br.colors = _drawQuad.tl.colors = _drawQuad.tr.colors = color;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    if (!renderer)
        return;
    // Looked up every draw (the cache may be rebuilt between runs); a static name allocates nothing.
    static const std::string kProgramName = GLProgramCache::SHADER_NAME_POSITION_COLOR;
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(kProgramName);
    if (!program)
        return;
    _command.init(_globalZOrder, nullptr, program, _blendFunc, &_drawQuad, 1, transform);
    renderer->addCommand(&_command);
}

}  // namespace engine
