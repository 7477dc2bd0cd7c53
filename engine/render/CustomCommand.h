#pragma once
// A callback run at the command's place in the queue, for drawers that issue their own GL draw
// (through GLProgramState and GLStateCache), or that hand their triangles to the renderer
// (Renderer::drawTriangles) to be batched with their neighbours'. It receives the renderer's projection.

#include <cstdint>
#include <functional>

#include "engine/base/AffineTransform.h"
#include "engine/render/Mat4.h"
#include "engine/render/RenderCommand.h"

namespace engine {

class CustomCommand : public RenderCommand {
public:
    using Callback = std::function<void(const Mat4& projection)>;

    CustomCommand() : RenderCommand(Type::Custom) {}

    // Called each frame before queuing; the transform and flags are kept for the callback to read.
    void init(float globalZOrder, const AffineTransform& modelView = AffineTransform::IDENTITY,
              uint32_t flags = 0);
    const AffineTransform& getModelView() const { return _modelView; }
    uint32_t getFlags() const { return _flags; }

    // Set once; capturing only `this` keeps queuing allocation-free.
    Callback func;
    // Set when the callback draws only through Renderer::drawTriangles and issues no GL of its own:
    // the renderer then leaves its pending batch open across the command.
    bool drawsThroughRenderer = false;

private:
    AffineTransform _modelView;
    uint32_t _flags = 0;
};

}  // namespace engine
