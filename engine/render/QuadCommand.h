#pragma once
// N textured quads drawn with one texture, program and blend function. Their corners are in node
// space; the renderer moves them into world space with the model-view transform while batching.

#include <cstddef>

#include "engine/base/AffineTransform.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class GLProgram;
class Texture2D;

class QuadCommand : public RenderCommand {
public:
    QuadCommand() : RenderCommand(Type::Quad) {}

    // `quads` (quadCount of them) must stay valid until the frame is rendered; texture may be null for
    // untextured programs. With premultiplied blending the vertex colours should be premultiplied too.
    // Called for every sprite every frame, hence inline.
    void init(float globalZOrder, Texture2D* texture, GLProgram* program, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, size_t quadCount, const AffineTransform& modelView) {
        _globalZOrder = globalZOrder;
        _texture = texture;
        _program = program;
        _blend = blend;
        _quads = quads;
        _quadCount = quadCount;
        _modelView = modelView;
    }

    Texture2D* getTexture() const { return _texture; }
    GLProgram* getProgram() const { return _program; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
    size_t getQuadCount() const { return _quadCount; }
    const AffineTransform& getModelView() const { return _modelView; }

private:
    Texture2D* _texture = nullptr;  // not retained: the drawer holds it
    GLProgram* _program = nullptr;  // not retained
    BlendFunc _blend;
    const V3F_C4B_T2F_Quad* _quads = nullptr;
    size_t _quadCount = 0;
    AffineTransform _modelView;
};

}  // namespace engine
