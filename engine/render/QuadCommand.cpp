/*
 * Records a quad draw's state and a pointer to its quads without copying them; the renderer reads
 * them later, when it batches.
 */
#include "engine/render/QuadCommand.h"

namespace engine {

void QuadCommand::init(float globalZOrder, Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad* quads, size_t quadCount, const AffineTransform& modelView) {
    _globalZOrder = globalZOrder;
    _texture = texture;
    _program = program;
    _blend = blend;
    _quads = quads;
    _quadCount = quadCount;
    _modelView = modelView;
}

}  // namespace engine
