/*
 * Sets the sort z; call it before pushGroup, which copies the value.
 */
#include "engine/render/GroupCommand.h"

namespace engine {

void GroupCommand::init(float globalZOrder) {
    _globalZOrder = globalZOrder;
}

}  // namespace engine
