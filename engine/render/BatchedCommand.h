#pragma once
// A command the renderer batches with its neighbours: drawn with one texture, program and blend
// function, its vertices in node space, moved into world space with the model-view transform while
// batching. Quads and triangle lists differ only in how they hold their vertices.

#include "engine/base/AffineTransform.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderCommand.h"

namespace engine {

class GLProgram;
class Texture2D;

class BatchedCommand : public RenderCommand {
public:
    Texture2D* getTexture() const { return _texture; }
    GLProgram* getProgram() const { return _program; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    const AffineTransform& getModelView() const { return _modelView; }

protected:
    explicit BatchedCommand(Type type) : RenderCommand(type) {}
    ~BatchedCommand() = default;

    // Set for every drawn node every frame, hence inline.
    void setDrawState(float globalZOrder, Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                      const AffineTransform& modelView) {
        _globalZOrder = globalZOrder;
        _texture = texture;
        _program = program;
        _blend = blend;
        _modelView = modelView;
    }

private:
    Texture2D* _texture = nullptr;  // not retained: the drawer holds it
    GLProgram* _program = nullptr;  // not retained
    BlendFunc _blend;
    AffineTransform _modelView;
};

}  // namespace engine
