// The floor of any frame that covers the screen on this driver: one full-frame opaque textured quad a
// frame and a finish, with GLES2 and no engine; nearest sampling, the cheapest copy of a picture to the
// frame. On a bare EGL pbuffer by default; with --sdl, on a context of SDL's offscreen driver, as our
// view makes its own: the floor of the resident size; with --x11, on a window never shown of SDL's
// display driver (GLX under Xvfb, where SFML and LÖVE draw), as `bench_peer_ours --x11` draws. Prints
// the line PeerWorkload.h describes.
// Run: bench_peer_floor [--sdl|--x11] (scripts/bench peers runs it beside the others).

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

#include "PeerWorkload.h"

namespace {

const char* kVertexShader =
    "attribute vec2 a_position;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "    v_uv = a_position * 0.5 + 0.5;\n"
    "    gl_Position = vec4(a_position, 0.0, 1.0);\n"
    "}\n";
const char* kFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "varying vec2 v_uv;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_uv); }\n";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

// Mesa's surfaceless platform when it has one (no X server needed), else the default display.
EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
            return display;
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) ? display : EGL_NO_DISPLAY;
}

bool makeContext() {
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY)
        return false;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config;
    EGLint configs = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1)
        return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, peers::kWidth, EGL_HEIGHT, peers::kHeight, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    return surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT &&
           eglMakeCurrent(display, surface, surface, context);
}

// A GLES2 context on a hidden window of SDL's offscreen driver, or of its display driver.
bool makeSdlContext(bool display) {
    if (!display)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (display && (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_SetError("no display");
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("floor", 0, 0, peers::kWidth, peers::kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window || !SDL_GL_CreateContext(window))
        return false;
    SDL_GL_SetSwapInterval(0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool x11 = argc > 1 && std::strcmp(argv[1], "--x11") == 0;
    const bool sdl = x11 || (argc > 1 && std::strcmp(argv[1], "--sdl") == 0);
    if (!(sdl ? makeSdlContext(x11) : makeContext())) {
        std::fprintf(stderr, "floor: no GLES2 context (%s)\n", sdl ? SDL_GetError() : "EGL pbuffer");
        return 1;
    }
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!vertex || !fragment || !linked) {
        std::fprintf(stderr, "floor: the shaders do not build\n");
        return 1;
    }
    glUseProgram(program);

    // The pixels go once uploaded, as every peer's do: the floor holds no copy of its own.
    std::vector<uint8_t> pixels = peers::backgroundPixels();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, peers::kWidth, peers::kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    std::vector<uint8_t>().swap(pixels);

    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glViewport(0, 0, peers::kWidth, peers::kHeight);
    glDisable(GL_BLEND);

    const peers::Timings timings =
        peers::timeFrames([] { glDrawArrays(GL_TRIANGLE_STRIP, 0, 4); }, [] { glFinish(); });
    peers::report(x11 ? "floor-x11" : sdl ? "floor-sdl" : "floor", 0, timings);
    return 0;
}
