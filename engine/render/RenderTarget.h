#pragma once
// An offscreen RGBA8 picture the renderer can draw into (a GL framebuffer whose colour is a texture,
// with a stencil of its own for the clips drawn into it), kept from frame to frame. After a lost
// context it makes its storage again, empty, and tells its owner to draw the picture anew.

#include <GLES2/gl2.h>

#include <functional>

#include "engine/base/Ref.h"
#include "engine/render/GLObjectOwner.h"
#include "engine/render/Texture2D.h"

namespace engine {

class RenderTarget : public Ref, public GLObjectOwner {
public:
    // w × h pixels, cleared to transparent black; null, with a logged error, when the driver refuses.
    static RenderTarget* create(int w, int h);
    ~RenderTarget() override;

    int getPixelsWide() const { return _texture->getPixelsWide(); }
    int getPixelsHigh() const { return _texture->getPixelsHigh(); }
    // Rows bottom-up, as GL draws them; premultiplied alpha.
    Texture2D* getTexture() const { return _texture; }

    // Binds the target and its whole viewport; end() binds back the framebuffer that was bound before.
    void begin();
    void end();
    // While begun: every pixel becomes `r, g, b, a`.
    static void clear(float r, float g, float b, float a);

    // Called once the storage is made again after a lost context: the picture in it is gone.
    void setOnRecreated(std::function<void()> callback) { _onRecreated = std::move(callback); }
    void forgetGLObjects() override;
    void recreateGLObjects() override;

private:
    RenderTarget();
    bool make(int w, int h);
    // The stencil and the framebuffer around the texture; false when the driver refuses them.
    bool attach();

    Texture2D* _texture = nullptr;
    GLuint _framebuffer = 0;
    GLuint _stencil = 0;
    GLint _previousFramebuffer = 0;
    bool _lost = false;
    std::function<void()> _onRecreated;
};

}  // namespace engine
