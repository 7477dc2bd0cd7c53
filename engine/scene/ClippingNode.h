#pragma once
// Draws its children only where its stencil node draws (or only where it does not, when inverted),
// through the renderer's stencil buffer. The stencil is not a child: it is entered, exited and visited
// with the clipping node, in the clipping node's space.

#include "engine/render/GroupCommand.h"
#include "engine/render/StencilCommand.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    // Without a stencil the children are drawn unclipped.
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    bool init() override;
    bool init(Node* stencil);

    // Retained; may be null.
    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil; }
    // 0..1, default 1: the stencil's whole geometry counts. Below 1, only texels of the stencil's
    // textured quads with alpha above the threshold count.
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return _alphaThreshold; }
    // Default false.
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    ClippingNode() = default;

private:
    Node* _stencil = nullptr;  // retained
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
    GroupCommand _group;         // the whole clip, at this node's global z
    GroupCommand _stencilGroup;  // the stencil's commands, sorted among themselves
    GroupCommand _contentGroup;  // the children's commands, sorted among themselves
    StencilCommand _beginWrite;
    StencilCommand _beginContent;
    StencilCommand _end;
};

}  // namespace engine
