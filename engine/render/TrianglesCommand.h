#pragma once
// An indexed triangle list drawn with one texture, program and blend function; vertices in node
// space, moved into world space with the model-view transform while batching.

#include "engine/base/AffineTransform.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class GLProgram;
class Texture2D;

class TrianglesCommand : public RenderCommand {
public:
    // One command draws at most this many vertices (16-bit indices).
    static constexpr uint32_t kMaxVertices = 65536;

    TrianglesCommand() : RenderCommand(Type::Triangles) {}

    // The arrays behind `triangles` must stay valid until the frame is rendered; texture may be null
    // for untextured programs.
    void init(float globalZOrder, Texture2D* texture, GLProgram* program, const BlendFunc& blend,
              const Triangles& triangles, const AffineTransform& modelView);

    Texture2D* getTexture() const { return _texture; }
    GLProgram* getProgram() const { return _program; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    const Triangles& getTriangles() const { return _triangles; }
    const AffineTransform& getModelView() const { return _modelView; }

private:
    Texture2D* _texture = nullptr;  // not retained: the drawer holds it
    GLProgram* _program = nullptr;  // not retained
    BlendFunc _blend;
    Triangles _triangles;
    AffineTransform _modelView;
};

}  // namespace engine
