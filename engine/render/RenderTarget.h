#pragma once
// An offscreen RGBA8 picture the renderer can draw into (a GL framebuffer whose colour is a texture,
// with a stencil of its own for the clips drawn into it),
// kept from frame to frame. Made lazily by its user once a context is current; after a lost context the
// user drops it and makes a new one, and draws its picture again.

#include <GLES2/gl2.h>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class RenderTarget : public Ref {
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

private:
    RenderTarget() = default;
    bool make(int w, int h);

    Texture2D* _texture = nullptr;
    GLuint _framebuffer = 0;
    GLuint _stencil = 0;
    GLint _previousFramebuffer = 0;
};

}  // namespace engine
