#pragma once
// An indexed triangle list drawn with one texture, program and blend function; vertices in node
// space, moved into world space with the model-view transform while batching.

#include "engine/render/BatchedCommand.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class TrianglesCommand : public BatchedCommand {
public:
    // One command draws at most this many vertices (16-bit indices).
    static constexpr uint32_t kMaxVertices = 65536;

    TrianglesCommand() : BatchedCommand(Type::Triangles) {}

    // The arrays behind `triangles` must stay valid until the frame is rendered; texture may be null
    // for untextured programs.
    void init(float globalZOrder, Texture2D* texture, GLProgram* program, const BlendFunc& blend,
              const Triangles& triangles, const AffineTransform& modelView);

    const Triangles& getTriangles() const { return _triangles; }

private:
    Triangles _triangles;
};

}  // namespace engine
