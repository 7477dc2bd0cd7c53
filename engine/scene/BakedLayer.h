#pragma once
// A node whose children are drawn once into a picture of their own (a render target) and then shown
// from it as one quad: for what is laid down and never moves again (a background, walls, marks left
// behind), so that a frame costs the same however many of them there are. Children are drawn in the
// layer's own space, (0, 0) to its size, at the given resolution; while they are in the picture they
// are not visited.
//
// A child added with a z-order at or above the last one drawn is drawn into the picture on the next
// visit, over what is there; removing or reordering a child, or adding one below, draws the whole
// picture again. A drawn child that changes is not seen until invalidate(). After a lost context,
// invalidate() makes a new target and draws every child into it again.

#include "engine/render/CustomCommand.h"
#include "engine/render/GroupCommand.h"
#include "engine/render/Mat4.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgram;
class RenderTarget;

class BakedLayer : public Node {
public:
    // `size` in node units (the content size), `pixelsPerUnit` picture pixels a unit (the pixels a
    // unit covers where the layer is shown keep the picture as sharp as direct drawing). `opaque`: the
    // children cover every pixel opaquely, so the picture replaces what is under it, unblended.
    static BakedLayer* create(const Size& size, float pixelsPerUnit, bool opaque);
    ~BakedLayer() override;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;

    // The whole picture is drawn again, into a new target, at the next visit.
    void invalidate();

    // Null until the first visit with a context.
    RenderTarget* getRenderTarget() const { return _target; }
    // Children in the picture.
    size_t getDrawnChildCount() const { return _drawn; }
    float getPixelsPerUnit() const { return _pixelsPerUnit; }
    bool isOpaque() const { return _opaque; }

private:
    BakedLayer() = default;
    bool initWithSize(const Size& size, float pixelsPerUnit, bool opaque);
    bool makeTarget();
    // Queues the children from `first` on between the commands that bind and unbind the target.
    void queueIntoPicture(Renderer* renderer, size_t first, uint32_t flags);
    void beginPicture();
    void endPicture();

    float _pixelsPerUnit = 1;
    bool _opaque = false;
    RenderTarget* _target = nullptr;
    bool _wholePicture = true;
    bool _clearFirst = true;
    size_t _drawn = 0;
    const Node* _lastDrawn = nullptr;  // compared, never followed

    Renderer* _renderer = nullptr;  // the one visiting, for the commands' callbacks
    Mat4 _pictureProjection;  // the layer's units over the target's pixels
    Mat4 _frameProjection;    // the renderer's, given back when the picture is drawn
    GLProgram* _program = nullptr;
    GroupCommand _group;
    CustomCommand _begin;
    CustomCommand _end;
    QuadCommand _quadCommand;
    V3F_C4B_T2F_Quad _quad;
};

}  // namespace engine
