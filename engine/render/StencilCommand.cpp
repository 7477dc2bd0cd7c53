/*
 * Overwrites z order, phase, threshold and inversion together, so reuse keeps none of their old
 * values.
 */
#include "engine/render/StencilCommand.h"

namespace engine {

void StencilCommand::init(float globalZOrder, Phase phase, float alphaThreshold, bool inverted) {
    _globalZOrder = globalZOrder;
    _phase = phase;
    _alphaThreshold = alphaThreshold;
    _inverted = inverted;
}

}  // namespace engine
