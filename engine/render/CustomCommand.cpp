/*
 * Refreshes a command's queue order, transform and flags without touching its callback or
 * drawsThroughRenderer.
 */
#include "engine/render/CustomCommand.h"

namespace engine {

void CustomCommand::init(float globalZOrder, const AffineTransform& modelView, uint32_t flags) {
    _globalZOrder = globalZOrder;
    _modelView = modelView;
    _flags = flags;
}

}  // namespace engine
