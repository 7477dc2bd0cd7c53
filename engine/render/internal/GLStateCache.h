#pragma once
// The GL state the engine sets often (bound textures, program, blend, vertex attributes, buffers),
// remembered so that repeated calls cost nothing; also the GL entry points drawing code outside the
// render module goes through (only engine/render calls GL).

#include <GLES2/gl2.h>

#include <cstdint>

#include "engine/render/BlendFunc.h"

namespace engine {

class GLStateCache {
public:
    // Bit per vertex attribute for enableVertexAttribs (see GLProgram's attribute indices).
    static constexpr uint32_t VERTEX_ATTRIB_FLAG_POSITION = 1u << 0;
    static constexpr uint32_t VERTEX_ATTRIB_FLAG_COLOR = 1u << 1;
    static constexpr uint32_t VERTEX_ATTRIB_FLAG_TEX_COORD = 1u << 2;
    static constexpr uint32_t VERTEX_ATTRIB_FLAG_POS_COLOR_TEX = 7u;
    static constexpr int kMaxTextureUnits = 8;
    static constexpr int kMaxVertexAttribs = 8;

    // Forgets everything; call when a context becomes current or after foreign code touched GL.
    static void invalidate();

    // Texture units 0..kMaxTextureUnits-1; name 0 unbinds.
    static void bindTexture2D(GLuint textureName) { bindTexture2DN(0, textureName); }
    static void bindTexture2DN(int unit, GLuint textureName);
    // Deletes the texture and forgets it wherever it is bound.
    static void deleteTexture(GLuint textureName);
    static void useProgram(GLuint program);
    static void deleteProgram(GLuint program);
    // BlendFunc::DISABLE turns blending off.
    static void blendFunc(const BlendFunc& blend);
    // Enables exactly the attribute arrays in `flags` (bit i = location i < kMaxVertexAttribs).
    static void enableVertexAttribs(uint32_t flags);
    static void bindArrayBuffer(GLuint buffer);
    static void bindElementBuffer(GLuint buffer);
    static void deleteBuffer(GLuint buffer);

    // Draws from the arrays the current program state points at.
    static void drawArrays(GLenum mode, GLint first, GLsizei count);
    static void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
    // Logs "OpenGL error 0x%04X in FILE FUNCTION LINE" when the GL error flag is set; true when it was.
    static bool checkError(const char* file, const char* function, int line);
};

}  // namespace engine

#define ENGINE_CHECK_GL_ERROR() ::engine::GLStateCache::checkError(__FILE__, __func__, __LINE__)
