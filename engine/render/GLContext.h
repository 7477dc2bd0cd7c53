#pragma once
// An SDL2 window (or an offscreen surface) with an OpenGL ES 2.0 context: RGBA8, stencil 8, no depth.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class GLContext {
public:
    struct Options {
        int width = 450;  // window size in screen units (offscreen: pixels)
        int height = 800;
        std::string title = "Wexolo";
        // SDL's "offscreen" video driver (EGL, no display) instead of a window.
        bool offscreen = false;
        // A window never shown, on the display's own driver (X11: GLX), drawn into and finished as an
        // offscreen surface is: to run beside programs that can only draw there. No vsync.
        bool hidden = false;
        bool resizable = true;
        // Swap interval 1 where the driver supports it; ignored offscreen.
        bool vsync = true;
    };

    // Initialises SDL video, creates the surface and the context and makes it current; null and one
    // logged error line when any step fails.
    static std::unique_ptr<GLContext> create(const Options& options);
    // Starts SDL video with the driver create() uses (offscreen: SDL's "offscreen"), so that a host can
    // start it ahead of the context; false and one logged error line when it cannot. Each success is
    // paired with an SDL_QuitSubSystem(SDL_INIT_VIDEO).
    static bool startVideo(bool offscreen);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // The context most recently made current by this class, or null.
    static GLContext* getCurrent();
    // True when any GL context (ours, or one a host made through EGL) is current on this thread.
    static bool isAnyContextCurrent();

    void makeCurrent();
    // Offscreen, also waits until the driver has finished the frame.
    void swapBuffers();
    bool isOffscreen() const { return _offscreen; }
    SDL_Window* getWindow() const { return _window; }

    // Drawable size in pixels (larger than the window size on high-DPI screens).
    int getDrawableWidth() const { return _drawableWidth; }
    int getDrawableHeight() const { return _drawableHeight; }
    // Reads the drawable size again; call after window resize events.
    void refreshDrawableSize();

    // RGBA8 pixels of a rectangle of the current context's framebuffer (origin lower-left), rows
    // bottom-up as GL returns them.
    static bool readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba);
    // The same, rows top-down as images store them.
    static bool readPixelsTopDown(int x, int y, int w, int h, std::vector<uint8_t>& rgba);
    // Reverses the order of the rows of a w×h RGBA8 image.
    static void flipRows(std::vector<uint8_t>& rgba, int w, int h);

private:
    GLContext() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    bool _offscreen = false;
    bool _hidden = false;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
};

}  // namespace engine
