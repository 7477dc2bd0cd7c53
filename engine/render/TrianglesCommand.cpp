/*
 * Checks an indexed triangle list and stores it with its draw state; two separate quads, for
 * example, make 8 vertices and 12 indices.
 */
#include "engine/render/TrianglesCommand.h"

#include "engine/base/Log.h"

namespace engine {

void TrianglesCommand::init(float globalZOrder, Texture2D* texture, GLProgram* program,
                            const BlendFunc& blend, const Triangles& triangles,
                            const AffineTransform& modelView) {
    ENGINE_ASSERT(triangles.vertCount <= kMaxVertices,
                  "split the triangle list: at most 65536 vertices a command");
    ENGINE_ASSERT(triangles.indexCount % 3 == 0, "a triangle list needs a multiple of 3 indices");
    setDrawState(globalZOrder, texture, program, blend, modelView);
    // Copies pointers and counts only, not the arrays behind them.
    _triangles = triangles;
}

}  // namespace engine
