#pragma once
// The three steps of clipping by a stencil, queued (inside one group) around the stencil's and the
// content's own commands:
//   BeginWrite   -> the stencil's commands mark the stencil buffer instead of drawing colour;
//                   textured pixels whose alpha is at most the threshold do not mark (threshold < 1)
//   BeginContent -> what follows draws only where marked (or only where not, when inverted)
//   End          -> the enclosing clip, if any, is in force again.
// Clips nest up to kMaxDepth deep, one stencil bit each.

#include "engine/render/RenderCommand.h"

namespace engine {

class StencilCommand : public RenderCommand {
public:
    enum class Phase { BeginWrite, BeginContent, End };
    static constexpr int kMaxDepth = 8;

    StencilCommand() : RenderCommand(Type::Stencil) {}

    // alphaThreshold in 0..1: 1 (default) marks the whole geometry of the stencil's quads and
    // triangles; below 1 only texels with alpha above it. Inverted clips to what the stencil leaves out.
    // Only the BeginWrite step reads the threshold and the inversion.
    void init(float globalZOrder, Phase phase, float alphaThreshold = 1.0f, bool inverted = false);

    Phase getPhase() const { return _phase; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    bool isInverted() const { return _inverted; }

private:
    Phase _phase = Phase::BeginWrite;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

}  // namespace engine
