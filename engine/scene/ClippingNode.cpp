/*
 * Wraps the drawing of the children in stencil steps and passes the node's life-cycle calls on to
 * the stencil, which is not a child and would otherwise miss them. A visit queues the start of
 * writing, the stencil's own commands, the switch to content, the children and the end step, in
 * that order. Without a stencil or a renderer it is a plain node visit.
 */
#include "engine/scene/ClippingNode.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    return autoreleaseOrDestroy(node, node->init(stencil));
}

ClippingNode::~ClippingNode() {
    safeRelease(_stencil);
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init())
        return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil)
        return;
    // When the node is running, a swap must catch up on life-cycle calls: the old stencil is told
    // to exit, and the new one enters and hears of the finished transition only if this node
    // already has.
    if (_stencil && _running) {
        _stencil->onExitTransitionDidStart();
        _stencil->onExit();
    }
    safeAssign(_stencil, stencil);
    if (_stencil && _running) {
        _stencil->onEnter();
        if (_transitionFinished)
            _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    ENGINE_ASSERT(threshold >= 0 && threshold <= 1, "the alpha threshold lies in 0..1");
    // The clamp holds the range even if the assertion lets the value through: 1.5 is stored as 1.
    _alphaThreshold = std::clamp(threshold, 0.0f, 1.0f);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil)
        _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil)
        _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil)
        _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil)
        _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil)
        _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!_visible)
        return;
    if (!_stencil || !renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The steps share the outer group's z, so they keep their queuing order; the stencil's and the
    // children's commands sort by their own z inside their groups, which stay between the steps.
    const float z = _globalZOrder;
    _group.init(z);
    renderer->pushGroup(&_group);
    _beginWrite.init(z, StencilCommand::Phase::BeginWrite, _alphaThreshold, _inverted);
    renderer->addCommand(&_beginWrite);
    _stencilGroup.init(z);
    renderer->pushGroup(&_stencilGroup);
    // The stencil gets the parent's transform joined with this node's, so it moves along with the
    // clipping node.
    _stencil->visit(renderer, parentTransform.concat(getNodeToParentTransform()), parentFlags);
    renderer->popGroup();
    _beginContent.init(z, StencilCommand::Phase::BeginContent);
    renderer->addCommand(&_beginContent);
    // With this node at z 0, a child at z -1 would sort ahead of the BeginWrite step if the
    // children had no group of their own.
    _contentGroup.init(z);
    renderer->pushGroup(&_contentGroup);
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popGroup();
    _end.init(z, StencilCommand::Phase::End);
    renderer->addCommand(&_end);
    renderer->popGroup();
}

}  // namespace engine
