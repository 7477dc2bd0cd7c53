#pragma once
// A 2D texture: RGBA8 pixels on the GPU, its size in pixels and in points, its sampling parameters.
// With rendering disabled (no-render mode, or no GL context current) it keeps only its size.

#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/GLObjectOwner.h"

namespace engine {

class Image;

class Texture2D : public Ref, public GLObjectOwner {
public:
    // Fills the texture again after a lost context, from what its maker keeps (initWithData); false
    // when it cannot.
    using Restorer = std::function<bool(Texture2D& texture)>;

    struct TexParams {
        GLenum minFilter = GL_LINEAR;
        GLenum magFilter = GL_LINEAR;
        GLenum wrapS = GL_CLAMP_TO_EDGE;
        GLenum wrapT = GL_CLAMP_TO_EDGE;
    };

    Texture2D();
    ~Texture2D() override;

    // Uploads the image's pixels and takes over its premultiplied flag.
    bool initWithImage(const Image& image);
    // The same, but keeps the image's pixels (taken from it) and uploads them the first time the GL
    // object is asked for: a picture loaded ahead costs no upload until it is first drawn.
    bool initWithImageOnFirstUse(Image& image);
    // w×h RGBA8 pixels, rows top-down, stored as given; `premultiplied` says whether the colours
    // are already multiplied by alpha (it picks the blend function users draw with).
    bool initWithData(const uint8_t* rgba, int w, int h, bool premultiplied);
    // w×h premultiplied RGBA8 pixels on the GPU with undefined contents, for a render target to draw
    // into; no copy of them is made in memory. False without rendering or on a refused size.
    bool initForRendering(int w, int h);
    // Replaces the w×h pixels (RGBA8, rows top-down) whose top-left texel is (x, y), leaving the rest
    // as it was; pixels kept for first use are updated in memory. False, with nothing changed, when the
    // rectangle leaves the texture, or when the texture was made without a context and one is current
    // now: it has no GL object, and only a whole initWithData can give it one.
    bool updateWithData(const uint8_t* rgba, int x, int y, int w, int h);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSizeInPixels() const { return Size(float(_pixelsWide), float(_pixelsHigh)); }
    // Pixels ÷ the content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    // The GL texture object, uploading pixels kept for first use; 0 without rendering.
    GLuint getName() const {
        ensureUploaded();
        return _name;
    }
    // Uploads pixels kept for first use, if any.
    void ensureUploaded() const {
        if (isUploadPending())
            uploadPending();
    }
    // Pixels kept for first use and not uploaded yet.
    bool isUploadPending() const { return !_pendingPixels.empty(); }

    // Pixels kept for first use need none: they are still in memory. A texture without a restorer, or
    // whose restorer fails, comes back transparent at its size, with a warning.
    void setRestorer(Restorer restorer) { _restorer = std::move(restorer); }
    void forgetGLObjects() override;
    void recreateGLObjects() override;

    // GL_REPEAT on a size that is not a power of two is not allowed by OpenGL ES 2.0: that axis stays
    // GL_CLAMP_TO_EDGE, with a warning.
    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _params; }
    // Linear filtering / nearest filtering, wrap unchanged.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    // --- shared settings ---
    // Off in no-render mode: textures then read only their sizes. Default on; GL objects are also
    // skipped whenever no context is current.
    static void setRenderingEnabled(bool enabled);
    static bool isRenderingEnabled();
    // Device pixels per point (default 1); the director sets it.
    static void setContentScaleFactor(float factor);
    static float getContentScaleFactor();

    static bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

private:
    // Creates the GL object when needed and fills it with the pixels; false and an error line when the
    // driver refuses them.
    bool upload(const uint8_t* rgba) const;
    void uploadPending() const;
    void applyTexParameters() const;

    // Uploading on first use changes what a const getter returns, not what the texture is.
    mutable GLuint _name = 0;
    mutable std::vector<uint8_t> _pendingPixels;  // empty once uploaded
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    bool _premultiplied = false;
    TexParams _params;
    Restorer _restorer;
    bool _lost = false;  // had a GL object when its context went
};

}  // namespace engine
