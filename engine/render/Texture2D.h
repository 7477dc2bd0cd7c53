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

    // Gives the pixels of a texture made by initWithSourceOnFirstUse when they are first needed: fills
    // `image` with the texture's size and premultiplied flag, or returns false with its reason logged.
    using PixelSource = std::function<bool(Image& image)>;

    // Uploads the image's pixels and takes over its premultiplied flag.
    bool initWithImage(const Image& image);
    // A w×h texture that holds nothing but its size until its GL object is first asked for (its first
    // draw): `source` then decodes the pixels, they are uploaded and the copy in memory is dropped. A source
    // that fails or gives pixels of another size leaves the texture transparent at its size (the error is
    // logged once, and nothing is tried again).
    bool initWithSourceOnFirstUse(int w, int h, bool premultiplied, PixelSource source);
    // w×h RGBA8 pixels, rows top-down, stored as given; `premultiplied` says whether the colours
    // are already multiplied by alpha (it picks the blend function users draw with).
    bool initWithData(const uint8_t* rgba, int w, int h, bool premultiplied);
    // w×h premultiplied RGBA8 pixels on the GPU with undefined contents, for a render target to draw
    // into; no copy of them is made in memory. False without rendering or on a refused size.
    bool initForRendering(int w, int h);
    // Replaces the w×h pixels (RGBA8, rows top-down) whose top-left texel is (x, y), leaving the rest
    // as it was; a texture not uploaded yet decodes its pixels and updates them in memory. False, with
    // nothing changed, when the rectangle leaves the texture, or when the texture was made without a context
    // and one is current now: it has no GL object, and only a whole initWithData can give it one.
    bool updateWithData(const uint8_t* rgba, int x, int y, int w, int h);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSizeInPixels() const { return Size(float(_pixelsWide), float(_pixelsHigh)); }
    // Pixels ÷ the content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    // The GL texture object, decoding and uploading the pixels of its first use; 0 without rendering.
    GLuint getName() const {
        ensureUploaded();
        return _name;
    }
    // Decodes and uploads the pixels of its first use, if it is still waiting for it and can draw.
    void ensureUploaded() const {
        if (isUploadPending())
            uploadPending();
    }
    // Made for first use and not uploaded yet (decoded or not).
    bool isUploadPending() const { return _source || !_pendingPixels.empty(); }
    // Still to be decoded: only its size is known.
    bool isDecodePending() const { return static_cast<bool>(_source); }
    // Bytes of decoded pixels held in memory, waiting for their upload.
    size_t getPixelBytesInMemory() const { return _pendingPixels.capacity(); }

    // A texture not uploaded yet needs none: it decodes its pixels when first used, in the new context.
    // A texture without a restorer, or whose restorer fails, comes back transparent at its size, with a
    // warning.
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
    // Takes the pixels from the source into _pendingPixels, transparent ones when it fails; drops it.
    void decodePending() const;
    void applyTexParameters() const;

    // Decoding and uploading on first use change what a const getter returns, not what the texture is.
    mutable GLuint _name = 0;
    mutable PixelSource _source;                  // empty once decoded
    mutable std::vector<uint8_t> _pendingPixels;  // decoded, not uploaded; empty once uploaded
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    bool _premultiplied = false;
    TexParams _params;
    Restorer _restorer;
    bool _lost = false;  // had a GL object when its context went
};

}  // namespace engine
