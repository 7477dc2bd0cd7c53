/*
 * Keeps one textured quad up to date as its inputs change and hands it to the renderer when drawn.
 * updateVertices() writes the corners, updateTexCoords() the texture coordinates and updateColor()
 * the colours; setters call those that their change affects, so draw() computes no geometry.
 * Sprite frames and plain rectangles both end in applyTexture() and applyRect(). Drawing takes one
 * of two ways: a quad command using _program, or, while a program state is set, a custom command
 * that calls back drawWithProgramState().
 */
#include "engine/scene/Sprite.h"

#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/internal/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/internal/SceneContext.h"

namespace engine {

namespace {

// May give null, which draw() allows for by asking again.
GLProgram* defaultProgram() {
    // Named once: every sprite made asks for it.
    static const std::string kName = GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR;
    return GLProgramCache::getInstance()->getGLProgram(kName);
}

// Runs the chosen initialiser and passes its result on with the sprite. The callers construct the
// sprite themselves because the constructor is protected, out of a free function's reach.
template <typename Init>
Sprite* make(Sprite* sprite, Init init) {
    return autoreleaseOrDestroy(sprite, init(sprite));
}

}  // namespace

Sprite* Sprite::create() {
    return make(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return make(new Sprite(), [&file](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return make(new Sprite(), [&name](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make(new Sprite(), [frame](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make(new Sprite(), [texture](Sprite* s) {
        // Null is tested here because the texture's size is needed before initWithTexture() could
        // make its own check.
        return texture && s->initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPoints) {
    return make(new Sprite(),
                [texture, &rectInPoints](Sprite* s) { return s->initWithTexture(texture, rectInPoints); });
}

Sprite::~Sprite() {
    safeRelease(_texture);
    safeRelease(_spriteFrame);
    safeRelease(_program);
    safeRelease(_programState);
}

bool Sprite::init() {
    return initEmpty();
}

// Leaves a complete quad even without a picture: an empty rectangle in the node's colour. Each
// initialiser runs this before setting its picture, since the setters rely on the node being set
// up.
bool Sprite::initEmpty() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    safeAssign(_program, defaultProgram());
    updateVertices();
    updateColor();
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame && initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!ENGINE_VERIFY(frame, "initWithSpriteFrame needs a frame") || !initEmpty())
        return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPoints) {
    if (!ENGINE_VERIFY(texture, "initWithTexture needs a texture") || !initEmpty())
        return false;
    setTexture(texture);
    setTextureRect(rectInPoints);
    return true;
}

// --- what it shows ---

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    // Not setTexture(), which would also drop the frame the sprite holds.
    applyTexture(frame->getTexture());
    safeAssign(_spriteFrame, frame);
    // Must precede applyRect(), which places the corners using this offset.
    _unflippedOffset = frame->getOffset();
    applyRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

// The same texture returns before the frame is released, so a sprite showing a frame keeps it. For
// a new one the rectangle stays in points and its coordinates are worked out again for the new
// size.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture)
        return;
    safeRelease(_spriteFrame);
    applyTexture(texture);
}

void Sprite::setTextureRect(const Rect& rectInPoints) {
    setTextureRect(rectInPoints, false, rectInPoints.size);
}

void Sprite::setTextureRect(const Rect& rectInPoints, bool rotated, const Size& untrimmedSize) {
    safeRelease(_spriteFrame);
    // Without this, the trim offset of an earlier frame would shift the rectangle off centre.
    _unflippedOffset = Vec2::ZERO;
    applyRect(rectInPoints, rotated, untrimmedSize);
}

// All three updates depend on the texture: the default blend function and the colours on whether
// it is premultiplied, the coordinates on its pixel size.
void Sprite::applyTexture(Texture2D* texture) {
    if (texture == _texture)
        return;
    safeAssign(_texture, texture);
    updateDefaultBlendFunc();
    updateTexCoords();
    updateColor();
}

// The rectangle is stored before setContentSize(), because that call rebuilds the corners from
// both sizes.
void Sprite::applyRect(const Rect& rectInPoints, bool rotated, const Size& untrimmedSize) {
    _rect = rectInPoints;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateTexCoords();
}

// --- appearance ---

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped)
        return;
    _flippedX = flipped;
    // The corners change too, because the trim offset is mirrored; a picture without an offset
    // keeps its place.
    updateVertices();
    updateTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped)
        return;
    _flippedY = flipped;
    updateVertices();
    updateTexCoords();
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    _blendFunc = blend;
    _blendFuncSet = true;
}

void Sprite::updateDefaultBlendFunc() {
    if (_blendFuncSet)
        return;
    // No texture counts as premultiplied, the same choice updateColor() makes, so colours and
    // blending agree.
    _blendFunc = !_texture || _texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                                : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// The state has to go, since draw() takes the unbatched way for as long as one is set.
void Sprite::setGLProgram(GLProgram* program) {
    safeRelease(_programState);
    safeAssign(_program, program ? program : defaultProgram());
}

void Sprite::setGLProgramState(GLProgramState* state) {
    if (!state) {
        setGLProgram(nullptr);
        return;
    }
    safeAssign(_programState, state);
    safeAssign(_program, state->getGLProgram());
    // Made once and reused for later states. Capturing this is sound because the sprite owns the
    // command.
    if (!_stateCommand) {
        _stateCommand = std::make_unique<CustomCommand>();
        _stateCommand->func = [this](const Mat4& projection) { drawWithProgramState(projection); };
    }
    // The quad is a member: the pointers stay valid for the sprite's life.
    constexpr auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    // Each pointer starts in bl and steps by a whole vertex through br, tl and tr. They read the
    // sprite's own quad, so later changes to corners or colours need no new call.
    state->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                                  &_quad.bl.vertices);
    state->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  &_quad.bl.colors);
    state->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                                  &_quad.bl.texCoords);
}

void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    updateVertices();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

// --- geometry ---

void Sprite::updateVertices() {
    // Worked out from the unflipped offset each time, so that repeated flips do not add up.
    const Vec2 offset(_flippedX ? -_unflippedOffset.x : _unflippedOffset.x,
                      _flippedY ? -_unflippedOffset.y : _unflippedOffset.y);
    // Centres the trimmed picture in the content area, then shifts it. Content 100 × 80, picture
    // 60 × 40 and offset (5, -10) give (25, 10), with the far corner at (85, 50); flipped in x,
    // the left edge moves to 15.
    _offsetPosition = Vec2((_contentSize.width - _rect.size.width) * 0.5f + offset.x,
                           (_contentSize.height - _rect.size.height) * 0.5f + offset.y);
    const float x1 = _offsetPosition.x;
    const float y1 = _offsetPosition.y;
    const float x2 = x1 + _rect.size.width;
    const float y2 = y1 + _rect.size.height;
    _quad.bl.vertices = {x1, y1, 0};
    _quad.br.vertices = {x2, y1, 0};
    _quad.tl.vertices = {x1, y2, 0};
    _quad.tr.vertices = {x2, y2, 0};
}

void Sprite::updateTexCoords() {
    if (!_texture)
        return;
    const float scale = Texture2D::getContentScaleFactor();
    const float wide = static_cast<float>(_texture->getPixelsWide());
    const float high = static_cast<float>(_texture->getPixelsHigh());
    // Avoids dividing by zero; the previous coordinates stay.
    if (wide <= 0 || high <= 0)
        return;
    // The frame's area in the sheet: a rotated frame occupies height × width.
    const float areaW = _rectRotated ? _rect.size.height : _rect.size.width;
    const float areaH = _rectRotated ? _rect.size.width : _rect.size.height;
    // Points become pixels, then fractions of the texture. An unrotated rectangle at x 10, 30
    // wide, with scale 2 in a texture 200 pixels wide, runs from 0.1 to 0.4.
    const float left = _rect.origin.x * scale / wide;
    const float right = (_rect.origin.x + areaW) * scale / wide;
    const float top = _rect.origin.y * scale / high;
    const float bottom = (_rect.origin.y + areaH) * scale / high;
    Tex2F tl{left, top}, tr{right, top}, bl{left, bottom}, br{right, bottom};
    if (_rectRotated) {
        // Turned clockwise in the sheet: the frame's top edge runs down the area's right side.
        tl = {right, top};
        tr = {right, bottom};
        bl = {left, top};
        br = {left, bottom};
    }
    // Flips come after the rotation has been undone, so they mirror the picture as seen on the
    // node, however it is stored in the sheet. Both together make a half turn.
    if (_flippedX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (_flippedY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    _quad.tl.texCoords = tl;
    _quad.tr.texCoords = tr;
    _quad.bl.texCoords = bl;
    _quad.br.texCoords = br;
}

void Sprite::updateColor() {
    Color4B color(_displayedColor, _displayedOpacity);
    // Premultiplied textures need the tint scaled by opacity as well; otherwise the alpha alone
    // carries the fade. The product is formed as an int before dividing, so it cannot overflow:
    // 200 at opacity 128 gives 25600 / 255 = 100.
    if (!_texture || _texture->hasPremultipliedAlpha()) {
        color.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255);
        color.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255);
        color.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255);
    }
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color;
}

// --- drawing ---

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    if (!_texture || !renderer)
        return;
    // A sprite made before the default program was available picks it up at its first draw after
    // that.
    if (!_program)
        safeAssign(_program, defaultProgram());
    if (!_program)
        return;
    if (_programState) {
        _stateCommand->init(_globalZOrder, transform, flags);
        renderer->addCommand(_stateCommand.get());
        return;
    }
    _quadCommand.init(_globalZOrder, _texture, _program, _blendFunc, &_quad, 1, transform);
    renderer->addCommand(&_quadCommand);
}

// Called through the command's func with the projection; the model-view comes from the command
// that draw() filled in. Texture and blend function are bound here because this quad does not go
// through a quad command.
void Sprite::drawWithProgramState(const Mat4& projection) {
    GLStateCache::bindTexture2D(_texture->getName());
    GLStateCache::blendFunc(_blendFunc);
    _programState->apply(projection, _stateCommand->getModelView());
    // bl, br, tl, tr is already strip order.
    GLStateCache::drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // This draw is outside the quad batches, so it adds its own batch and four vertices to the
    // counts.
    if (Renderer* renderer = SceneContext::get().getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(4);
    }
    ENGINE_CHECK_GL_ERROR();
}

}  // namespace engine
