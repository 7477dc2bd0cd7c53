#pragma once
// What a run of a node's children draws, drawn once into a picture of the frame's own pixels (a render
// target) and then shown from it with one unblended or blended quad: for what is laid down and never
// moves again (a background, walls, marks left behind), so that a frame costs the same however many of
// them there are. The picture is on the frame's pixel grid, so a pixel of it is the pixel the children
// would have drawn: nothing changes on screen.
//
// The first visit draws the children directly. While the children's place on the frame changes other
// than by whole pixels from one frame to the next (a scale, a rotation, a part-pixel pan or shake) they
// are drawn directly; once it stays, the picture is drawn whole again. It is also drawn whole again when
// a child is removed or reordered (redraw()), or when a child added later lands outside the picture or
// below the last one drawn. A child added above the last one drawn is drawn into the picture on the next
// visit, over what is there. A drawn child that changes is not seen until redraw(). After a lost context
// its target comes back empty and every child is drawn into it again at the next visit. What goes into
// the picture, and the first visit's direct draw, reach the driver in parts
// (Renderer::setDrawingInParts): a one-off draw of every child leaves the driver's memory as it was.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/GroupCommand.h"
#include "engine/render/Mat4.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class GLProgram;
class Node;
class RenderTarget;
class Renderer;

class StillPicture {
public:
    StillPicture();
    ~StillPicture();
    StillPicture(const StillPicture&) = delete;
    StillPicture& operator=(const StillPicture&) = delete;

    // The colour the picture starts from (transparent black by default).
    void setBackdrop(const Color4F& colour) { _backdrop = colour; }
    // The backdrop or the children cover the whole picture opaquely: it then replaces what is under it.
    void setOpaque(bool opaque) { _opaque = opaque; }
    bool isOpaque() const { return _opaque; }

    // Queues what `children[0, count)` (sorted, as a node's children are) would draw under `transform`
    // (the parent node's to window units), from the picture, and draws into it what it lacks.
    void visit(Renderer* renderer, const AffineTransform& transform, Node* const* children, size_t count,
               uint32_t flags);

    // The whole picture is drawn again at the next visit.
    void redraw() { _whole = true; }

    // Null until the first visit with a context, or when the driver refused one (the children are then
    // visited as any node's are).
    RenderTarget* getRenderTarget() const { return _target; }
    // Children in the picture.
    size_t getDrawnCount() const { return _drawn; }

private:
    // The two map onto the same pixel grid: the same linear part, translations whole pixels apart.
    static bool onSamePixelGrid(const Mat4& a, const Mat4& b);
    void visitDirectly(Renderer* renderer, const AffineTransform& transform, Node* const* children,
                       size_t count, uint32_t flags);
    void visitDirectlyInParts(Renderer* renderer, const AffineTransform& transform, Node* const* children,
                              size_t count, uint32_t flags);
    // The frame pixels a child covers, or an empty rectangle.
    static Rect framePixels(const Node* child, const AffineTransform& transform, const Mat4& toFrame);
    bool placeTarget(const Rect& pixels);
    void queueIntoPicture(Renderer* renderer, const AffineTransform& transform, Node* const* children,
                          size_t first, size_t count, uint32_t flags);
    void queueQuad(Renderer* renderer, const Mat4& toFrame);
    void beginPicture();
    void endPicture();

    Color4F _backdrop{0, 0, 0, 0};
    bool _opaque = false;
    RenderTarget* _target = nullptr;
    GLProgram* _program = nullptr;
    bool _whole = true;
    bool _clearFirst = true;
    size_t _drawn = 0;
    const Node* _lastDrawn = nullptr;  // compared, never followed
    // Where the picture was drawn: the children's parent to frame pixels, and the picture's lower-left
    // pixel and size on the frame, moved along with whole-pixel pans.
    Mat4 _drawnToFrame;
    Mat4 _previousToFrame;  // the last visit's, to tell children that stay from children that move
    bool _seenBefore = false;
    float _left = 0;
    float _bottom = 0;
    int _width = 0;
    int _height = 0;

    Renderer* _renderer = nullptr;  // the one visiting, for the commands' callbacks
    Mat4 _pictureProjection;        // window units to the picture
    Mat4 _frameProjection;          // the renderer's, given back when the picture is drawn
    GroupCommand _group;
    CustomCommand _begin;
    CustomCommand _end;
    CustomCommand _partsBegin;
    CustomCommand _partsEnd;
    QuadCommand _quadCommand;
    V3F_C4B_T2F_Quad _quad;
};

}  // namespace engine
