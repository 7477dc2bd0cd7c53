/*
 * Remembers the GL state last set through it and skips calls that would set the same again. All
 * functions share gState, which is right only while bindings, programs, blending and attribute
 * enables are changed through here; after outside changes or a new context, invalidate() makes the
 * next calls reach GL. The delete functions forget a deleted name as well, since GL may hand the
 * same number out again for a new object.
 */
#include "engine/render/internal/GLStateCache.h"

#include "engine/base/Log.h"

namespace engine {

namespace {

// "Unknown" marks state that must be set on the next call whatever its value.
constexpr GLuint kUnknown = 0xFFFFFFFFu;

// A default-built value means that nothing is known: kUnknown for names and attribute bits, -1 for
// the active unit and a separate flag for blending.
struct CachedState {
    GLuint textures[GLStateCache::kMaxTextureUnits];
    int activeUnit = -1;
    GLuint program = kUnknown;
    bool blendKnown = false;
    BlendFunc blend;
    uint32_t attribs = kUnknown;
    GLuint arrayBuffer = kUnknown;
    GLuint elementBuffer = kUnknown;

    CachedState() {
        for (GLuint& t : textures)
            t = kUnknown;
    }
};

CachedState gState;

}  // namespace

void GLStateCache::invalidate() {
    // Issues no GL calls; it only forgets, so each piece of state is sent again when next
    // requested.
    gState = CachedState();
}

void GLStateCache::bindTexture2DN(int unit, GLuint textureName) {
    ENGINE_ASSERT(unit >= 0 && unit < kMaxTextureUnits, "texture unit out of range");
    // On a match this returns before glActiveTexture, so the active unit afterwards need not be
    // `unit`.
    if (unit < 0 || unit >= kMaxTextureUnits || gState.textures[unit] == textureName)
        return;
    if (gState.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gState.activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, textureName);
    gState.textures[unit] = textureName;
}

void GLStateCache::deleteTexture(GLuint textureName) {
    // A texture can be bound on several units at once, so every slot is checked. A stale entry
    // would make bindTexture2DN skip the bind when a new texture gets this name.
    for (GLuint& t : gState.textures) {
        if (t == textureName)
            t = kUnknown;
    }
    glDeleteTextures(1, &textureName);
}

void GLStateCache::useProgram(GLuint program) {
    if (gState.program == program)
        return;
    glUseProgram(program);
    gState.program = program;
}

void GLStateCache::deleteProgram(GLuint program) {
    if (gState.program == program)
        gState.program = kUnknown;
    glDeleteProgram(program);
}

void GLStateCache::blendFunc(const BlendFunc& blend) {
    if (gState.blendKnown && gState.blend == blend)
        return;
    // Disabling leaves GL's blend factors alone; the next other value enables blending and sets
    // its factors together.
    if (blend == BlendFunc::DISABLE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    gState.blend = blend;
    gState.blendKnown = true;
}

void GLStateCache::enableVertexAttribs(uint32_t flags) {
    for (GLuint i = 0; i < static_cast<GLuint>(kMaxVertexAttribs); ++i) {
        uint32_t bit = 1u << i;
        bool wanted = (flags & bit) != 0;
        // Only differences reach GL. Going from flags 5 (locations 0 and 2) to 3 (0 and 1) keeps
        // 0, enables 1 and disables 2. While the state is unknown, every location is set
        // explicitly.
        if (gState.attribs != kUnknown && ((gState.attribs & bit) != 0) == wanted)
            continue;
        if (wanted) {
            glEnableVertexAttribArray(i);
        } else {
            glDisableVertexAttribArray(i);
        }
    }
    gState.attribs = flags;
}

void GLStateCache::bindArrayBuffer(GLuint buffer) {
    if (gState.arrayBuffer == buffer)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gState.arrayBuffer = buffer;
}

void GLStateCache::bindElementBuffer(GLuint buffer) {
    if (gState.elementBuffer == buffer)
        return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    gState.elementBuffer = buffer;
}

void GLStateCache::deleteBuffer(GLuint buffer) {
    // The same buffer name may be cached for both targets, so each is checked on its own.
    if (gState.arrayBuffer == buffer)
        gState.arrayBuffer = kUnknown;
    if (gState.elementBuffer == buffer)
        gState.elementBuffer = kUnknown;
    glDeleteBuffers(1, &buffer);
}

void GLStateCache::drawArrays(GLenum mode, GLint first, GLsizei count) {
    glDrawArrays(mode, first, count);
}

void GLStateCache::drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    glDrawElements(mode, count, type, indices);
}

bool GLStateCache::checkError(const char* file, const char* function, int line) {
    // Each call fetches one error flag and clears it; the line logged may stem from any GL call
    // since the last check.
    GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return false;
    ENGINE_LOG_ERROR("OpenGL error 0x%04X in %s %s %d", error, file, function, line);
    return true;
}

}  // namespace engine
