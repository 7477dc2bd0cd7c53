/*
 * Keeps a texture's size, alpha kind and sampling parameters, and brings its pixels to GL either
 * at once or later. Deferred pixels come from _source, which decodePending() turns into
 * _pendingPixels, which uploadPending() then passes to upload(). While rendering is off,
 * initialising from an image or data keeps no pixels, just the size and alpha kind. After a lost
 * context, forgetGLObjects() must run before recreateGLObjects(), which refills only textures that
 * had a GL name.
 */
#include "engine/render/Texture2D.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/internal/GLStateCache.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

bool gRenderingEnabled = true;
float gContentScaleFactor = 1.0f;

}  // namespace

Texture2D::Texture2D() : GLObjectOwner(Stage::Textures) {}

Texture2D::~Texture2D() {
    // The name is zero if nothing was uploaded or the context was lost, so no stale name is
    // deleted.
    if (_name)
        GLStateCache::deleteTexture(_name);
}

bool Texture2D::initWithImage(const Image& image) {
    // Without drawing, only the size is kept; the image may hold no pixels at all.
    if (!isRenderingEnabled() && image.getWidth() > 0 && image.getHeight() > 0) {
        _pixelsWide = image.getWidth();
        _pixelsHigh = image.getHeight();
        _premultiplied = image.hasPremultipliedAlpha();
        return true;
    }
    // An image without a positive size also ends up here, and initWithData() refuses it.
    return initWithData(image.getData(), image.getWidth(), image.getHeight(), image.hasPremultipliedAlpha());
}

// Stores the size and the source without decoding or touching GL; the size and alpha kind given
// here must match what the source later delivers.
bool Texture2D::initWithSourceOnFirstUse(int w, int h, bool premultiplied, PixelSource source) {
    ENGINE_ASSERT(w > 0 && h > 0 && source,
                  "a texture made for first use needs a positive size and a source");
    if (w <= 0 || h <= 0 || !source)
        return false;
    _pixelsWide = w;
    _pixelsHigh = h;
    _premultiplied = premultiplied;
    _pendingPixels = {};
    _source = std::move(source);
    return true;
}

bool Texture2D::initWithData(const uint8_t* rgba, int w, int h, bool premultiplied) {
    ENGINE_ASSERT(rgba && w > 0 && h > 0, "a texture needs pixels and a positive size");
    if (!rgba || w <= 0 || h <= 0)
        return false;
    _pixelsWide = w;
    _pixelsHigh = h;
    _premultiplied = premultiplied;
    // A source or waiting pixels left from an earlier init would otherwise be uploaded over the
    // new picture later.
    _source = nullptr;
    _pendingPixels = {};
    if (!isRenderingEnabled())
        return true;
    return upload(rgba);
}

// Fails while rendering is off, unlike initWithData(). The null upload only allocates storage,
// whose contents are undefined until something is drawn or cleared.
bool Texture2D::initForRendering(int w, int h) {
    if (w <= 0 || h <= 0 || !isRenderingEnabled())
        return false;
    _pixelsWide = w;
    _pixelsHigh = h;
    _premultiplied = true;
    _source = nullptr;
    _pendingPixels = {};
    return upload(nullptr);
}

bool Texture2D::updateWithData(const uint8_t* rgba, int x, int y, int w, int h) {
    // Subtracting from the size avoids overflow in x + w. In a texture 100 wide, a 30 wide patch
    // fits up to x = 70; one wider than the texture gives a negative limit and is refused.
    if (!rgba || w <= 0 || h <= 0 || x < 0 || y < 0 || x > _pixelsWide - w || y > _pixelsHigh - h) {
        ENGINE_LOG_ERROR("texture: %dx%d pixels at (%d, %d) do not fit in %dx%d", w, h, x, y, _pixelsWide,
                         _pixelsHigh);
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // Decoded first, because a later decode would replace the whole picture and lose this patch.
    if (_source)
        decodePending();
    if (!_pendingPixels.empty()) {
        // Patches the waiting copy, which goes up whole later. With a width of 100, a patch at
        // (10, 2) starts at byte (2 * 100 + 10) * 4 = 840, while the rows of rgba follow each
        // other w * 4 bytes apart.
        for (int row = 0; row < h; ++row) {
            std::memcpy(&_pendingPixels[(static_cast<size_t>(y + row) * static_cast<size_t>(_pixelsWide) +
                                         static_cast<size_t>(x)) *
                                        4],
                        rgba + static_cast<size_t>(row) * rowBytes, rowBytes);
        }
        return true;
    }
    // Without rendering only the size is kept, as initWithData keeps it.
    if (!isRenderingEnabled())
        return true;
    if (!_name)
        return false;
    GLStateCache::bindTexture2D(_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (ENGINE_CHECK_GL_ERROR()) {
        ENGINE_LOG_ERROR("texture: cannot update %dx%d pixels at (%d, %d)", w, h, x, y);
        return false;
    }
    return true;
}

// Fills the whole texture at the stored size, which must be set first; rgba holds width * height *
// 4 bytes, or is null to allocate only. An existing name is reused and its storage replaced.
bool Texture2D::upload(const uint8_t* rgba) const {
    if (!_name)
        glGenTextures(1, &_name);
    GLStateCache::bindTexture2D(_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _pixelsWide, _pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // A new GL texture starts with a minifying filter that expects mipmaps, and only level 0 is
    // filled here, so the stored parameters have to be set on it.
    applyTexParameters();
    if (ENGINE_CHECK_GL_ERROR()) {
        ENGINE_LOG_ERROR("texture: cannot upload %dx%d pixels", _pixelsWide, _pixelsHigh);
        return false;
    }
    return true;
}

// Needs a source or waiting pixels to be present when it is called.
void Texture2D::uploadPending() const {
    // Without a context the pixels wait for one; with one, they go up once, whatever the outcome: a
    // refused upload is reported, not retried every draw.
    if (!isRenderingEnabled())
        return;
    if (_source)
        decodePending();
    std::vector<uint8_t> pixels;
    // Swapping empties the member, so later updates go straight to GL and the copy is freed on
    // return.
    pixels.swap(_pendingPixels);
    upload(pixels.data());
}

void Texture2D::decodePending() const {
    PixelSource source;
    // Taken out before it runs, so the source is used once even if it fails.
    source.swap(_source);
    Image image;
    // A source that fails has logged why.
    const bool decoded = source(image);
    const size_t bytes = static_cast<size_t>(_pixelsWide) * static_cast<size_t>(_pixelsHigh) * 4;
    // The size and alpha kind were fixed at init, so pixels that disagree are not accepted; 100x50
    // must come as exactly 20000 bytes.
    if (decoded && image.getWidth() == _pixelsWide && image.getHeight() == _pixelsHigh &&
        image.getDataLen() == bytes && image.hasPremultipliedAlpha() == _premultiplied) {
        _pendingPixels = image.takeData();
        return;
    }
    if (decoded) {
        ENGINE_LOG_ERROR("texture: %dx%d: its pixels came as %dx%d%s; it is transparent", _pixelsWide,
                         _pixelsHigh, image.getWidth(), image.getHeight(),
                         image.hasPremultipliedAlpha() == _premultiplied ? "" : " with another alpha");
    }
    // Zeros of the full size stand in for pixels that failed, so that updates and the upload still
    // find a complete buffer.
    _pendingPixels.assign(bytes, 0);
}

// The name is dropped without deleting it, as it went with its context. A texture still waiting
// for its first upload had no name and keeps its source or pixels.
void Texture2D::forgetGLObjects() {
    _lost = _name != 0;
    _name = 0;
}

void Texture2D::recreateGLObjects() {
    // While rendering is off, _lost stays set, so a later call can still restore the texture.
    if (!_lost || !isRenderingEnabled())
        return;
    _lost = false;
    // A restorer counts as successful only if it also leaves a GL name; otherwise the texture is
    // filled with transparent pixels.
    if (_restorer && _restorer(*this) && _name)
        return;
    ENGINE_LOG_WARNING("texture: %dx%d: nothing to fill it again from after the lost context; it is empty",
                       _pixelsWide, _pixelsHigh);
    const std::vector<uint8_t> clear(static_cast<size_t>(_pixelsWide) * static_cast<size_t>(_pixelsHigh) * 4,
                                     0);
    upload(clear.data());
}

// Computed on each call, so a new scale factor also changes the size of existing textures: 256
// pixels are 128 points at a factor of 2.
Size Texture2D::getContentSize() const {
    return Size(float(_pixelsWide) / gContentScaleFactor, float(_pixelsHigh) / gContentScaleFactor);
}

void Texture2D::setTexParameters(const TexParams& params) {
    _params = params;
    // OpenGL ES 2.0 cannot repeat other sizes without an extension. The check uses the current
    // size, so set the size first.
    if (params.wrapS == GL_REPEAT && !isPowerOfTwo(_pixelsWide)) {
        ENGINE_LOG_WARNING("texture: %dx%d: GL_REPEAT needs a power-of-two width; clamping instead",
                           _pixelsWide, _pixelsHigh);
        _params.wrapS = GL_CLAMP_TO_EDGE;
    }
    if (params.wrapT == GL_REPEAT && !isPowerOfTwo(_pixelsHigh)) {
        ENGINE_LOG_WARNING("texture: %dx%d: GL_REPEAT needs a power-of-two height; clamping instead",
                           _pixelsWide, _pixelsHigh);
        _params.wrapT = GL_CLAMP_TO_EDGE;
    }
    // Without a GL name the parameters just wait in _params until upload() applies them.
    if (_name) {
        GLStateCache::bindTexture2D(_name);
        applyTexParameters();
    }
}

// Starts from the current parameters so that the wrap modes survive a change of filter.
void Texture2D::setAntiAliasTexParameters() {
    TexParams p = _params;
    p.minFilter = GL_LINEAR;
    p.magFilter = GL_LINEAR;
    setTexParameters(p);
}

void Texture2D::setAliasTexParameters() {
    TexParams p = _params;
    p.minFilter = GL_NEAREST;
    p.magFilter = GL_NEAREST;
    setTexParameters(p);
}

// Acts on whichever texture is bound, so callers bind this one first.
void Texture2D::applyTexParameters() const {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(_params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(_params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(_params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(_params.wrapT));
}

void Texture2D::setRenderingEnabled(bool enabled) {
    gRenderingEnabled = enabled;
}

// The switch alone is not enough: GL calls also need a current context, so the answer can change
// as contexts come and go.
bool Texture2D::isRenderingEnabled() {
    return gRenderingEnabled && GLContext::isAnyContextCurrent();
}

void Texture2D::setContentScaleFactor(float factor) {
    ENGINE_ASSERT(factor > 0, "the content scale factor must be positive");
    // Sizes are divided by the factor, so zero or less is ignored and the old one stays.
    if (factor > 0)
        gContentScaleFactor = factor;
}

float Texture2D::getContentScaleFactor() {
    return gContentScaleFactor;
}

}  // namespace engine
