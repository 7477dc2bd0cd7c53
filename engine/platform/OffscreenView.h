#pragma once
// A view drawing into an offscreen GLES2 surface (SDL's "offscreen" driver, no display needed): the
// screenshot tests and the headless game; or into a window never shown. It has no input of its own;
// hosts queue touches on it.

#include <memory>
#include <string>

#include "engine/core/GLView.h"

namespace engine {

class GLContext;

class OffscreenView : public GLView {
public:
    // Where the frame is drawn: SDL's offscreen driver (EGL, no display), or a window never shown on
    // the display's own driver (X11: GLX), to compare with programs that can only draw there.
    enum class Surface { Offscreen, HiddenWindow };

    // A frame of frameWidth × frameHeight pixels; null and one error line when no context can be made.
    static OffscreenView* create(const std::string& name, int frameWidth, int frameHeight,
                                 Surface surface = Surface::Offscreen);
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
    Surface _surface = Surface::Offscreen;
};

}  // namespace engine
