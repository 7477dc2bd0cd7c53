#pragma once
// A sub-queue: the commands queued between Renderer::pushGroup and popGroup are sorted among
// themselves and drawn together at the group's place in the enclosing queue.

#include <cstdint>

#include "engine/render/RenderCommand.h"

namespace engine {

class GroupCommand : public RenderCommand {
public:
    GroupCommand() : RenderCommand(Type::Group) {}

    void init(float globalZOrder);
    // Assigned by the renderer when the group is pushed, valid for that frame.
    uint32_t getRenderQueueID() const { return _queueID; }

private:
    friend class Renderer;
    uint32_t _queueID = 0;
};

}  // namespace engine
