#include "engine/scene/StillPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Window units to frame pixels: the renderer's projection, then its viewport.
Mat4 windowToFrame(const Renderer& renderer) {
    const Renderer::Viewport& v = renderer.getViewport();
    Mat4 viewport;
    viewport.m[0] = static_cast<float>(v.width) * 0.5f;
    viewport.m[5] = static_cast<float>(v.height) * 0.5f;
    viewport.m[12] = static_cast<float>(v.x) + static_cast<float>(v.width) * 0.5f;
    viewport.m[13] = static_cast<float>(v.y) + static_cast<float>(v.height) * 0.5f;
    return viewport * renderer.getProjection();
}

// What a node and its visible descendants cover, in the space `toSpace` maps their parent into.
void addBounds(const Node* node, const Mat4& toSpace, Rect& bounds, bool& any) {
    if (!node->isVisible())
        return;
    const Mat4 toNode = toSpace * Mat4::fromAffine(node->getNodeToParentTransform());
    const Size& size = node->getContentSize();
    if (size.width > 0 && size.height > 0) {
        const Vec2 corners[] = {toNode.transformPoint({0, 0}), toNode.transformPoint({size.width, 0}),
                                toNode.transformPoint({0, size.height}),
                                toNode.transformPoint({size.width, size.height})};
        for (const Vec2& p : corners) {
            const Rect point(p, Size(0, 0));
            bounds = any ? bounds.unionWithRect(point) : point;
            any = true;
        }
    }
    for (const Node* child : node->getChildren())
        addBounds(child, toNode, bounds, any);
}

bool inside(const Rect& inner, float left, float bottom, int width, int height) {
    return inner.origin.x >= left && inner.origin.y >= bottom &&
           inner.getMaxX() <= left + static_cast<float>(width) &&
           inner.getMaxY() <= bottom + static_cast<float>(height);
}

}  // namespace

StillPicture::StillPicture() {
    _begin.func = [this](const Mat4&) { beginPicture(); };
    _end.func = [this](const Mat4&) { endPicture(); };
    _partsBegin.func = [this](const Mat4&) { _renderer->setDrawingInParts(true); };
    _partsEnd.func = [this](const Mat4&) { _renderer->setDrawingInParts(false); };
}

StillPicture::~StillPicture() {
    // The target may outlive the picture in the autorelease pool until the frame ends.
    if (_target)
        _target->setOnRecreated(nullptr);
    safeRelease(_target);
    safeRelease(_program);
}

Rect StillPicture::framePixels(const Node* child, const AffineTransform& transform, const Mat4& toFrame) {
    Rect bounds;
    bool any = false;
    addBounds(child, toFrame * Mat4::fromAffine(transform), bounds, any);
    return any ? bounds : Rect();
}

bool StillPicture::placeTarget(const Rect& pixels) {
    _left = std::floor(pixels.origin.x) - 1;
    _bottom = std::floor(pixels.origin.y) - 1;
    _width = static_cast<int>(std::ceil(pixels.getMaxX()) - _left) + 1;
    _height = static_cast<int>(std::ceil(pixels.getMaxY()) - _bottom) + 1;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (_width > largest || _height > largest)
        return false;
    // A target large enough is kept: a part-pixel pan draws the picture again at the same size.
    if (_target && _target->getPixelsWide() >= _width && _target->getPixelsHigh() >= _height)
        return true;
    if (_target)
        _target->setOnRecreated(nullptr);
    safeRelease(_target);
    _target = RenderTarget::create(_width, _height);
    if (!_target)
        return false;
    _target->retain();
    // After a lost context the target is empty storage again.
    _target->setOnRecreated([this] { _whole = true; });
    if (!_program) {
        // The picture is copied as it is: no tint, so no colour to multiply by.
        static const std::string kProgram = GLProgramCache::SHADER_NAME_POSITION_TEXTURE;
        safeAssign(_program, GLProgramCache::getInstance()->getGLProgram(kProgram));
    }
    return _program != nullptr;
}

bool StillPicture::onSamePixelGrid(const Mat4& a, const Mat4& b) {
    const float dx = a.m[12] - b.m[12];
    const float dy = a.m[13] - b.m[13];
    return a.m[0] == b.m[0] && a.m[1] == b.m[1] && a.m[4] == b.m[4] && a.m[5] == b.m[5] &&
           dx == std::round(dx) && dy == std::round(dy);
}

void StillPicture::visitDirectly(Renderer* renderer, const AffineTransform& transform, Node* const* children,
                                 size_t count, uint32_t flags) {
    for (size_t i = 0; i < count; ++i)
        children[i]->visit(renderer, transform, flags);
    _whole = true;
}

void StillPicture::visitDirectlyInParts(Renderer* renderer, const AffineTransform& transform,
                                        Node* const* children, size_t count, uint32_t flags) {
    _renderer = renderer;
    _group.init(children[0]->getGlobalZOrder());
    renderer->pushGroup(&_group);
    _partsBegin.init(std::numeric_limits<float>::lowest());
    renderer->addCommand(&_partsBegin);
    visitDirectly(renderer, transform, children, count, flags);
    _partsEnd.init(std::numeric_limits<float>::max());
    renderer->addCommand(&_partsEnd);
    renderer->popGroup();
}

void StillPicture::visit(Renderer* renderer, const AffineTransform& transform, Node* const* children,
                         size_t count, uint32_t flags) {
    if (count == 0) {
        _drawn = 0;
        _lastDrawn = nullptr;
        _whole = true;
        return;
    }
    const Mat4 toFrame = windowToFrame(*renderer);
    const Mat4 drawnToFrame = toFrame * Mat4::fromAffine(transform);
    // While the children move on the frame other than by whole pixels (a shake, a drag, a zoom), a new
    // picture every frame would cost more than drawing them: they are drawn directly until they stay.
    const bool firstSight = !_seenBefore;
    const bool staying = _seenBefore && onSamePixelGrid(drawnToFrame, _previousToFrame);
    _previousToFrame = drawnToFrame;
    _seenBefore = true;
    if (firstSight) {
        visitDirectlyInParts(renderer, transform, children, count, flags);
        return;
    }
    if (!staying) {
        visitDirectly(renderer, transform, children, count, flags);
        return;
    }
    // Staying, the children are on the picture's pixel grid: it was drawn, or drawn from, last frame.
    if (!_whole) {
        if (_drawn > count || (_drawn > 0 && children[_drawn - 1] != _lastDrawn)) {
            _whole = true;
        } else {
            _left += drawnToFrame.m[12] - _drawnToFrame.m[12];
            _bottom += drawnToFrame.m[13] - _drawnToFrame.m[13];
        }
    }
    _drawnToFrame = drawnToFrame;
    for (size_t i = _drawn; !_whole && i < count; ++i) {
        const Rect pixels = framePixels(children[i], transform, toFrame);
        if (pixels.size.width > 0 && !inside(pixels, _left, _bottom, _width, _height))
            _whole = true;
    }
    if (_whole) {
        Rect pixels;
        bool any = false;
        for (size_t i = 0; i < count; ++i) {
            const Rect child = framePixels(children[i], transform, toFrame);
            if (child.size.width > 0 || child.size.height > 0) {
                pixels = any ? pixels.unionWithRect(child) : child;
                any = true;
            }
        }
        if (!any || !placeTarget(pixels)) {
            // Nothing to picture, or no picture to be had: the children are visited as any node's are.
            visitDirectly(renderer, transform, children, count, flags);
            return;
        }
        queueIntoPicture(renderer, transform, children, 0, count, flags);
    } else if (_drawn < count) {
        queueIntoPicture(renderer, transform, children, _drawn, count, flags);
    }
    queueQuad(renderer, toFrame);
}

void StillPicture::queueIntoPicture(Renderer* renderer, const AffineTransform& transform,
                                    Node* const* children, size_t first, size_t count, uint32_t flags) {
    _renderer = renderer;
    _clearFirst = first == 0;
    // Window units to the picture's clip space: to frame pixels, less the picture's corner, over its size.
    const float sx = 2.0f / static_cast<float>(_target->getPixelsWide());
    const float sy = 2.0f / static_cast<float>(_target->getPixelsHigh());
    Mat4 toPicture;
    toPicture.m[0] = sx;
    toPicture.m[5] = sy;
    toPicture.m[12] = -_left * sx - 1;
    toPicture.m[13] = -_bottom * sy - 1;
    _pictureProjection = toPicture * windowToFrame(*renderer);

    _group.init(children[0]->getGlobalZOrder());
    renderer->pushGroup(&_group);
    _begin.init(std::numeric_limits<float>::lowest());
    renderer->addCommand(&_begin);
    for (size_t i = first; i < count; ++i)
        children[i]->visit(renderer, transform, flags);
    _end.init(std::numeric_limits<float>::max());
    renderer->addCommand(&_end);
    renderer->popGroup();
    _drawn = count;
    _lastDrawn = children[count - 1];
    _whole = false;
}

void StillPicture::queueQuad(Renderer* renderer, const Mat4& toFrame) {
    // The picture's pixels on the frame's own: frame pixels back to window units.
    const float left = (_left - toFrame.m[12]) / toFrame.m[0];
    const float bottom = (_bottom - toFrame.m[13]) / toFrame.m[5];
    const float right = (_left + static_cast<float>(_width) - toFrame.m[12]) / toFrame.m[0];
    const float top = (_bottom + static_cast<float>(_height) - toFrame.m[13]) / toFrame.m[5];
    const float u = static_cast<float>(_width) / static_cast<float>(_target->getPixelsWide());
    const float v = static_cast<float>(_height) / static_cast<float>(_target->getPixelsHigh());
    const Color4B white{255, 255, 255, 255};
    _quad.bl = {{left, bottom, 0}, white, {0, 0}};
    _quad.br = {{right, bottom, 0}, white, {u, 0}};
    _quad.tl = {{left, top, 0}, white, {0, v}};
    _quad.tr = {{right, top, 0}, white, {u, v}};
    _quadCommand.init(_group.getGlobalZOrder(), _target->getTexture(), _program,
                      _opaque ? BlendFunc::DISABLE : BlendFunc::ALPHA_PREMULTIPLIED, &_quad, 1,
                      AffineTransform::IDENTITY);
    renderer->addCommand(&_quadCommand);
}

void StillPicture::beginPicture() {
    _target->begin();
    if (_clearFirst)
        RenderTarget::clear(_backdrop.r, _backdrop.g, _backdrop.b, _backdrop.a);
    _frameProjection = _renderer->getProjection();
    _renderer->setProjection(_pictureProjection);
    // Drawn whole, a picture of thousands of children would leave the driver holding as many
    // triangles' worth of memory for the rest of the run.
    _renderer->setDrawingInParts(true);
}

void StillPicture::endPicture() {
    _renderer->setDrawingInParts(false);
    _renderer->setProjection(_frameProjection);
    _target->end();
    _renderer->restoreViewport();
}

}  // namespace engine
