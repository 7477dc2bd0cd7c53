#pragma once
// Base of everything the renderer queues: a kind and a global z. Commands are owned by their
// drawers (usually as members) and must stay alive until Renderer::render() has run.

namespace engine {

class RenderCommand {
public:
    enum class Type { Quad, Triangles, Custom, Group, Stencil };

    Type getType() const { return _type; }
    // Lower draws first; equal values keep the order of queuing.
    float getGlobalZOrder() const { return _globalZOrder; }

protected:
    explicit RenderCommand(Type type) : _type(type) {}
    ~RenderCommand() = default;

    Type _type;
    float _globalZOrder = 0;
};

}  // namespace engine
