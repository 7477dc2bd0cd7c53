#pragma once
// The player's view: an SDL2 window with an OpenGL ES 2.0 context. The frame is the drawable size in
// pixels, read again whenever the window changes; the left mouse button is the finger (a mouse pointer,
// or a touch screen's finger when SDL made the button events from one); minimising or
// losing focus sends the application to the background, restoring or regaining focus brings it back.

#include <memory>
#include <string>

#include "engine/core/GLView.h"

union SDL_Event;

namespace engine {

class GLContext;

class SdlWindowView : public GLView {
public:
    // A window of width × height screen units (pixels on ordinary screens); null and one error line when
    // no window or context can be made (no display, for instance).
    static SdlWindowView* create(const std::string& title, int width, int height, bool resizable = true);
    ~SdlWindowView() override;

    bool isOpenGLReady() override { return _context != nullptr; }
    void swapBuffers() override;
    // Reads every pending SDL event and queues touches and lifecycle changes.
    void pollEvents() override;
    // True once the window was asked to close.
    bool windowShouldClose() override { return _shouldClose; }
    // Closes the window and its context.
    void end() override;

    // What pollEvents does with one event; hosts that read SDL events themselves pass them on here.
    void handleEvent(const SDL_Event& event);
    GLContext* getContext() const { return _context.get(); }

private:
    SdlWindowView();
    void refreshFrameSize();
    void queueMouse(TouchPhase phase, int windowX, int windowY, unsigned int mouseID);
    void enterBackground();
    void enterForeground();

    std::unique_ptr<GLContext> _context;
    unsigned int _windowID = 0;
    bool _shouldClose = false;
    bool _fingerDown = false;
    float _lastX = 0;  // frame pixels of the last touch
    float _lastY = 0;
    bool _inBackground = false;
};

}  // namespace engine
