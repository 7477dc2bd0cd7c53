/*
 * Keeps an offscreen picture made of a colour texture and an 8-bit stencil renderbuffer joined by
 * one framebuffer. create() makes the texture first, then attach() builds the other two around it.
 * Drawing goes between begin() and end(), which remember the previous framebuffer in a single
 * member, so pairs on the same target must not nest. After a lost context, forgetGLObjects() has
 * to run before recreateGLObjects(), which acts only on a target marked as lost.
 */
#include "engine/render/RenderTarget.h"

#include "engine/base/Log.h"

namespace engine {

RenderTarget::RenderTarget() : GLObjectOwner(Stage::RenderTargets) {}

RenderTarget* RenderTarget::create(int w, int h) {
    auto* target = new RenderTarget();
    if (!target->make(w, h)) {
        // The destructor checks each GL name, so a half-built target is cleaned up too.
        target->release();
        return nullptr;
    }
    target->autorelease();
    return target;
}

RenderTarget::~RenderTarget() {
    if (_framebuffer)
        glDeleteFramebuffers(1, &_framebuffer);
    if (_stencil)
        glDeleteRenderbuffers(1, &_stencil);
    safeRelease(_texture);
}

bool RenderTarget::make(int w, int h) {
    if (w <= 0 || h <= 0) {
        ENGINE_LOG_ERROR("render target: %dx%d is not a size", w, h);
        return false;
    }
    _texture = new Texture2D();
    if (!_texture->initForRendering(w, h) || !_texture->getName()) {
        ENGINE_LOG_ERROR("render target: no %dx%d texture", w, h);
        return false;
    }
    // After a lost context the texture comes back as storage alone; the picture is drawn again.
    _texture->setRestorer([](Texture2D& texture) {
        return texture.initForRendering(texture.getPixelsWide(), texture.getPixelsHigh());
    });
    _texture->setAliasTexParameters();
    return attach();
}

bool RenderTarget::attach() {
    const int w = getPixelsWide();
    const int h = getPixelsHigh();
    glGenRenderbuffers(1, &_stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
    glGenFramebuffers(1, &_framebuffer);
    GLint previous = 0;
    // The binding is put back below, so making a target amid other drawing does not redirect it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _stencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // New storage has undefined contents, so it is cleared while still bound.
    if (status == GL_FRAMEBUFFER_COMPLETE)
        clear(0, 0, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENGINE_LOG_ERROR("render target: %dx%d framebuffer incomplete (0x%x)", w, h, status);
        return false;
    }
    return true;
}

void RenderTarget::forgetGLObjects() {
    // The names died with the context and are dropped without a GL delete.
    _lost = _framebuffer != 0;
    _framebuffer = 0;
    _stencil = 0;
}

void RenderTarget::recreateGLObjects() {
    if (!_lost)
        return;
    _lost = false;
    // The texture, an earlier stage, is already storage again.
    if (!attach())
        return;
    if (_onRecreated)
        _onRecreated();
}

void RenderTarget::begin() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, getPixelsWide(), getPixelsHigh());
}

// Only the framebuffer is put back; the viewport set by begin() stays until the caller sets
// another.
void RenderTarget::end() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_previousFramebuffer));
}

void RenderTarget::clear(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClearStencil(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace engine
