#pragma once
// A view drawing into an offscreen GLES2 surface (SDL's "offscreen" driver, no display needed): the
// screenshot tests and the headless game. It has no input of its own; hosts queue touches on it.

#include <memory>
#include <string>

#include "engine/core/GLView.h"

namespace engine {

class GLContext;

class OffscreenView : public GLView {
public:
    // A frame of frameWidth × frameHeight pixels; null and one error line when no context can be made.
    static OffscreenView* create(const std::string& name, int frameWidth, int frameHeight);
    ~OffscreenView() override;

    bool isOpenGLReady() override { return _context != nullptr; }
    void swapBuffers() override;
    // Destroys the surface and its context.
    void end() override;
    // Destroys the context with every object in it and makes a new one of the same frame, as a phone's
    // GL view does in the background; the director's restoreGLContext then fills it again. False, with
    // one error line and no context, when the new one cannot be made.
    bool replaceContext();

    GLContext* getContext() const { return _context.get(); }

private:
    OffscreenView();

    std::unique_ptr<GLContext> _context;
};

}  // namespace engine
