/*
 * Draws a sprite frame cut into a 3 by 3 grid, so that the corners keep their size while the edges
 * and the middle stretch with the node. Changes of frame, insets or content size go through
 * updateQuads(), which rebuilds positions and texture coordinates; changes of colour or opacity go
 * through updateColor(), which rewrites only the vertex colours. Both work on the shared _quads
 * array, and updateQuads() takes the current colour from its first entry. draw() just submits the
 * quads already built.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

GLProgram* defaultProgram() {
    return GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR);
}

Scale9Sprite* finish(Scale9Sprite* sprite, bool ok) {
    return autoreleaseOrDestroy(sprite, ok);
}

}  // namespace

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    // An unknown name needs no check here if the cache returns null for it, as
    // createWithSpriteFrame() passes null on.
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame)
        return nullptr;
    auto* sprite = new Scale9Sprite();
    return finish(sprite, sprite->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture)
        return nullptr;
    // The frame spans the entire texture, so the insets are measured from the image's own top-left
    // corner.
    return createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())), capInsets);
}

Scale9Sprite::~Scale9Sprite() {
    safeRelease(_spriteFrame);
    safeRelease(_program);
}

bool Scale9Sprite::init() {
    return initEmpty();
}

// Leaves the node without a frame: updateQuads() then builds nothing and draw() returns early
// until setSpriteFrame() is called.
bool Scale9Sprite::initEmpty() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    safeAssign(_program, defaultProgram());
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!ENGINE_VERIFY(frame, "a nine-slice sprite needs a frame") || !initEmpty())
        return false;
    // Stored before setSpriteFrame(), which checks the insets and cuts the quads by them.
    _capInsets = capInsets;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null is ignored and the old frame stays.
    if (!frame)
        return;
    safeAssign(_spriteFrame, frame);
    // Chosen anew from each frame's texture, so a blend function set earlier is lost when the
    // frame changes.
    _blendFunc = frame->getTexture()->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                              : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    checkCapInsets();
    // Resets the node to the frame's natural size, so a stretched size has to be set after the
    // frame. The call also rebuilds the quads, even when the size is unchanged.
    setContentSize(frame->getRect().size);
    // Needed after the rebuild, which copied the old colours: the new texture may differ in
    // whether it is premultiplied.
    updateColor();
}

Size Scale9Sprite::getOriginalSize() const {
    return _spriteFrame ? _spriteFrame->getRect().size : Size::ZERO;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    checkCapInsets();
    updateQuads();
}

// Only reports. _capInsets keeps the values as given and updateQuads() clamps its own copies, so
// insets too large for one frame apply in full again to a bigger one. Without a frame the check
// waits for setSpriteFrame().
void Scale9Sprite::checkCapInsets() const {
    if (!_spriteFrame)
        return;
    const Size& size = _spriteFrame->getRect().size;
    const Rect& insets = _capInsets;
    const bool inside = insets.origin.x >= 0 && insets.origin.y >= 0 && insets.size.width >= 0 &&
                        insets.size.height >= 0 && insets.getMaxX() <= size.width &&
                        insets.getMaxY() <= size.height;
    ENGINE_ASSERT(inside, "cap insets must lie inside the frame's rectangle (they are clamped to it)");
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    updateQuads();
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
    // Node's step comes first because updateColor() reads the displayed colour it works out.
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Scale9Sprite::updateQuads() {
    _quadCount = 0;
    if (!_spriteFrame)
        return;
    const Rect& rect = _spriteFrame->getRect();
    const float fw = rect.size.width;
    const float fh = rect.size.height;
    const Rect& insets = _capInsets;
    // Frame space: x right, y down from the picture's top-left; node space: y up.
    float frameX[4] = {0, fw / 3, fw * 2 / 3, fw};
    float frameY[4] = {0, fh / 3, fh * 2 / 3, fh};
    // All-zero insets mean "not given" and keep the cuts at thirds; otherwise the insets rectangle
    // is the stretching middle cell.
    if (!insets.equals(Rect::ZERO)) {
        frameX[1] = std::clamp(insets.origin.x, 0.0f, fw);
        // The first cut is the lower bound for the second, which keeps the cuts in ascending order
        // and no cell with a negative size.
        frameX[2] = std::clamp(insets.getMaxX(), frameX[1], fw);
        frameY[1] = std::clamp(insets.origin.y, 0.0f, fh);
        frameY[2] = std::clamp(insets.getMaxY(), frameY[1], fh);
    }
    // Places the cuts along one node axis: the end caps keep their length and the middle takes the
    // rest. Caps of 10 and 10 in a length of 100 give 0, 10, 90, 100. In a length of 10 they
    // shrink by half to 0, 5, 5, 10, leaving an empty middle. The caps > 0 test avoids dividing by
    // zero.
    auto fit = [](float first, float last, float length, float out[4]) {
        const float caps = first + last;
        const float shrink = caps > length && caps > 0 ? length / caps : 1.0f;
        out[0] = 0;
        out[1] = first * shrink;
        out[2] = length - last * shrink;
        out[3] = length;
    };
    float nodeX[4], nodeDown[4];
    fit(frameX[1], fw - frameX[2], _contentSize.width, nodeX);
    fit(frameY[1], fh - frameY[2], _contentSize.height, nodeDown);

    const Texture2D* texture = _spriteFrame->getTexture();
    // The frame rectangle is in points and the texture size in pixels; the scale joins them. With
    // scale 2 and a texture 200 pixels wide, x = 10 gives 20 / 200 = 0.1.
    const float scale = Texture2D::getContentScaleFactor();
    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());
    // Avoids dividing by zero; _quadCount is already 0, so nothing is drawn.
    if (wide <= 0 || high <= 0)
        return;
    const bool rotated = _spriteFrame->isRotated();
    // A rotated frame is stored turned clockwise: frame point (x, y) is sheet point (X + h - y, Y + x).
    auto texCoord = [&](float x, float y) {
        // The axes swap: u follows y and v follows x. With the rectangle at (0, 0) and fh = 20,
        // the picture's top-left corner is found at sheet point (20, 0).
        if (rotated)
            return Tex2F{(rect.origin.x + fh - y) * scale / wide, (rect.origin.y + x) * scale / high};
        return Tex2F{(rect.origin.x + x) * scale / wide, (rect.origin.y + y) * scale / high};
    };
    // updateColor() gives all quads one colour, so the first entry holds it even if that quad was
    // not in use.
    const Color4B color = _quads[0].bl.colors;
    for (int row = 0; row < 3; ++row) {
        // Turns distances from the top into y-up coordinates: at height 100, a top row from 0 to
        // 10 spans y = 100 down to 90.
        const float top = _contentSize.height - nodeDown[row];
        const float bottom = _contentSize.height - nodeDown[row + 1];
        // Empty rows and columns are left out and the rest packed together, so the first
        // _quadCount entries are exactly those to draw.
        if (top <= bottom)
            continue;
        for (int column = 0; column < 3; ++column) {
            const float left = nodeX[column];
            const float right = nodeX[column + 1];
            if (right <= left)
                continue;
            V3F_C4B_T2F_Quad& quad = _quads[_quadCount++];
            quad.bl = {{left, bottom, 0}, color, texCoord(frameX[column], frameY[row + 1])};
            quad.br = {{right, bottom, 0}, color, texCoord(frameX[column + 1], frameY[row + 1])};
            quad.tl = {{left, top, 0}, color, texCoord(frameX[column], frameY[row])};
            quad.tr = {{right, top, 0}, color, texCoord(frameX[column + 1], frameY[row])};
        }
    }
}

void Scale9Sprite::updateColor() {
    Color4B color(_displayedColor, _displayedOpacity);
    // White at opacity 128 becomes (128, 128, 128, 128) for a premultiplied texture and stays
    // (255, 255, 255, 128) otherwise.
    if (!_spriteFrame || _spriteFrame->getTexture()->hasPremultipliedAlpha()) {
        color.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255);
        color.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255);
        color.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255);
    }
    // Covers unused entries too, because updateQuads() reads the first one and a later layout may
    // need more quads.
    for (V3F_C4B_T2F_Quad& quad : _quads)
        quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    if (!renderer || !_spriteFrame || _quadCount == 0)
        return;
    // Tries again when initEmpty() got no program from the cache.
    if (!_program)
        safeAssign(_program, defaultProgram());
    if (!_program)
        return;
    // The quads are in node space and the transform travels separately, so moving the node needs
    // no rebuild.
    _command.init(_globalZOrder, _spriteFrame->getTexture(), _program, _blendFunc, _quads, _quadCount,
                  transform);
    renderer->addCommand(&_command);
}

}  // namespace engine
