/*
 * Draws the children into a render target and shows that picture as one quad on each visit. A
 * visit creates the target if there is none, sorts the children, and decides whether nothing, the
 * newly added tail or the whole picture must be drawn. The children's commands go into a group
 * between two callbacks that bind and unbind the target and swap the projection. The count and
 * last child drawn are remembered to tell an appended child from a changed order.
 */
#include "engine/scene/BakedLayer.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

BakedLayer* BakedLayer::create(const Size& size, float pixelsPerUnit, bool opaque) {
    auto* layer = new BakedLayer();
    if (!layer->initWithSize(size, pixelsPerUnit, opaque)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BakedLayer::~BakedLayer() {
    safeRelease(_target);
    safeRelease(_program);
}

bool BakedLayer::initWithSize(const Size& size, float pixelsPerUnit, bool opaque) {
    if (!Node::init())
        return false;
    // Written as a negated "all positive" test, so that NaN is refused as well.
    if (!(size.width > 0 && size.height > 0 && pixelsPerUnit > 0)) {
        ENGINE_LOG_ERROR("baked layer: %gx%g units at %g pixels a unit is not a picture", size.width, size.height,
                         pixelsPerUnit);
        return false;
    }
    setContentSize(size);
    _pixelsPerUnit = pixelsPerUnit;
    _opaque = opaque;
    _begin.func = [this](const Mat4&) { beginPicture(); };
    _end.func = [this](const Mat4&) { endPicture(); };
    return true;
}

// Dropping the target makes the next visit build a new one; the flag makes it draw from the first
// child, since the new target holds nothing.
void BakedLayer::invalidate() {
    safeRelease(_target);
    _wholePicture = true;
}

// Drawn pixels cannot be taken out of the picture one child at a time, so any removal starts it
// over.
void BakedLayer::removeChild(Node* child, bool cleanup) {
    _wholePicture = true;
    Node::removeChild(child, cleanup);
}

void BakedLayer::removeAllChildrenWithCleanup(bool cleanup) {
    _wholePicture = true;
    Node::removeAllChildrenWithCleanup(cleanup);
}

void BakedLayer::reorderChild(Node* child, int localZOrder) {
    _wholePicture = true;
    Node::reorderChild(child, localZOrder);
}

// Rounds the size up to whole pixels and stretches the quad to match. For example, 10.3 units at 2
// pixels a unit need 20.6 pixels, so the target is 21 wide and the quad 10.5 units.
bool BakedLayer::makeTarget() {
    const Size& size = getContentSize();
    const int w = static_cast<int>(std::ceil(size.width * _pixelsPerUnit));
    const int h = static_cast<int>(std::ceil(size.height * _pixelsPerUnit));
    _target = RenderTarget::create(w, h);
    if (!_target)
        return false;
    _target->retain();
    // The quad covers the target's whole pixels, so that a unit maps to exactly _pixelsPerUnit of them.
    const float right = static_cast<float>(w) / _pixelsPerUnit;
    const float top = static_cast<float>(h) / _pixelsPerUnit;
    const Color4B white{255, 255, 255, 255};
    _quad.bl = {{0, 0, 0}, white, {0, 0}};
    _quad.br = {{right, 0, 0}, white, {1, 0}};
    _quad.tl = {{0, top, 0}, white, {0, 1}};
    _quad.tr = {{right, top, 0}, white, {1, 1}};
    // Spans the rounded size, not the content size; otherwise the children would be scaled
    // slightly against the quad.
    _pictureProjection = Mat4::ortho(0, right, 0, top, -1024, 1024);
    static const std::string kProgram = GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR;
    safeAssign(_program, GLProgramCache::getInstance()->getGLProgram(kProgram));
    return _program != nullptr;
}

void BakedLayer::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!isVisible())
        return;
    if (!_target && !makeTarget()) {
        // Without a picture the children are drawn as any node's are.
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The test below relies on the drawn children being the first ones in sorted order.
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    // With A, B, C drawn, adding D on top leaves C at index 2 and just D is drawn. Adding D below
    // gives A, D, B, C, where index 2 is B, so everything is drawn again.
    if (_drawn > children.size() || (_drawn > 0 && children[_drawn - 1] != _lastDrawn))
        _wholePicture = true;
    if (_wholePicture) {
        queueIntoPicture(renderer, 0, parentFlags);
    } else if (_drawn < children.size()) {
        queueIntoPicture(renderer, _drawn, parentFlags);
    }
    draw(renderer, parentTransform.concat(getNodeToParentTransform()), parentFlags);
}

void BakedLayer::queueIntoPicture(Renderer* renderer, size_t first, uint32_t flags) {
    const std::vector<Node*>& children = getChildren();
    _renderer = renderer;
    _clearFirst = first == 0;
    _group.init(getGlobalZOrder());
    renderer->pushGroup(&_group);
    // The lowest and highest global z keep the two callbacks at the ends of the group when it is
    // sorted, whatever z the children use.
    _begin.init(std::numeric_limits<float>::lowest());
    renderer->addCommand(&_begin);
    for (size_t i = first; i < children.size(); ++i)
        children[i]->visit(renderer, AffineTransform::IDENTITY, flags);
    _end.init(std::numeric_limits<float>::max());
    renderer->addCommand(&_end);
    renderer->popGroup();
    _drawn = children.size();
    _lastDrawn = _drawn > 0 ? children[_drawn - 1] : nullptr;
    _wholePicture = false;
}

// Clears just for a drawing that starts at the first child; an appended one must keep what is
// there. The frame's projection is saved for endPicture(), so the two must run as a pair.
void BakedLayer::beginPicture() {
    _target->begin();
    if (_clearFirst)
        RenderTarget::clear(0, 0, 0, 0);
    _frameProjection = _renderer->getProjection();
    _renderer->setProjection(_pictureProjection);
}

void BakedLayer::endPicture() {
    _renderer->setProjection(_frameProjection);
    _target->end();
    _renderer->restoreViewport();
}

void BakedLayer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    if (!_target)
        return;
    // Colours blended over the transparent black clear are already multiplied by their alpha,
    // hence the premultiplied blend.
    _quadCommand.init(getGlobalZOrder(), _target->getTexture(), _program,
                      _opaque ? BlendFunc::DISABLE : BlendFunc::ALPHA_PREMULTIPLIED, &_quad, 1, transform);
    renderer->addCommand(&_quadCommand);
}

}  // namespace engine
