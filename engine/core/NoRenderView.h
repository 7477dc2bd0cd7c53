#pragma once
// A view with no GL context: logic tests and the solver run the whole engine without drawing.

#include <string>

#include "engine/core/GLView.h"

namespace engine {

class NoRenderView : public GLView {
public:
    // Frame in device pixels.
    static NoRenderView* create(const std::string& name, float frameWidth, float frameHeight);

    bool isOpenGLReady() override { return false; }
    void swapBuffers() override {}

private:
    NoRenderView() = default;
};

}  // namespace engine
