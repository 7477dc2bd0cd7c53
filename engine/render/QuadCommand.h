#pragma once
// N textured quads drawn with one texture, program and blend function. Their corners are in node
// space; the renderer moves them into world space with the model-view transform while batching.

#include <cstddef>

#include "engine/render/BatchedCommand.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class QuadCommand : public BatchedCommand {
public:
    QuadCommand() : BatchedCommand(Type::Quad) {}

    // `quads` (quadCount of them) must stay valid until the frame is rendered; texture may be null for
    // untextured programs. With premultiplied blending the vertex colours should be premultiplied too.
    // Called for every sprite every frame, hence inline.
    void init(float globalZOrder, Texture2D* texture, GLProgram* program, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, size_t quadCount, const AffineTransform& modelView) {
        setDrawState(globalZOrder, texture, program, blend, modelView);
        _quads = quads;
        _quadCount = quadCount;
    }

    const V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
    size_t getQuadCount() const { return _quadCount; }

private:
    const V3F_C4B_T2F_Quad* _quads = nullptr;
    size_t _quadCount = 0;
};

}  // namespace engine
