#pragma once
// What owns GL objects (textures, programs, buffers, render targets). A lost context takes every object
// with it, and the names the owners hold mean nothing in the next context, which hands the same names
// out again: each owner first forgets its names without deleting anything, then, once the new context
// is current, makes its objects again from what it keeps in memory or reads again from disk. Owners are
// made and destroyed on the engine's thread, as their GL objects are.

#include <vector>

namespace engine {

class GLObjectOwner {
public:
    // The order of re-creation: what later stages draw with comes first. A render target makes its
    // storage again empty and tells its owner to draw it anew.
    enum class Stage { Programs, Textures, Buffers, RenderTargets };

    // The context is gone: drop every name, call no GL.
    virtual void forgetGLObjects() = 0;
    // A new context is current: make the objects again.
    virtual void recreateGLObjects() = 0;

    // Every live owner forgets, then, stage by stage, makes its objects again.
    static void forgetAll();
    static void recreateAll();

    GLObjectOwner(const GLObjectOwner&) = delete;
    GLObjectOwner& operator=(const GLObjectOwner&) = delete;

protected:
    explicit GLObjectOwner(Stage stage);
    virtual ~GLObjectOwner();

private:
    Stage _stage;
};

}  // namespace engine
