/*
 * Keeps the uniform values and vertex array descriptions for one program and sends them to GL when
 * applied. The setters only record: uniforms are keyed by location through uniformFor, attributes
 * by location in setVertexAttribPointer, and a later set replaces the earlier entry. apply()
 * uploads the uniforms, then describes the client-side arrays and enables exactly those. Program,
 * texture, buffer and attribute-enable changes go through GLStateCache or GLProgram::use.
 */
#include "engine/render/GLProgramState.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/internal/GLStateCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) {
    ENGINE_ASSERT(program, "a program state needs a program (is rendering off?)");
    if (!program)
        return nullptr;
    auto* state = new GLProgramState();
    // The state shares the program with its other users but holds its own reference, released in
    // the destructor.
    state->_program = program;
    program->retain();
    return autoreleaseOrDestroy(state);
}

GLProgramState::~GLProgramState() {
    for (Uniform& u : _uniforms)
        safeRelease(u.texture);
    safeRelease(_program);
}

// Finds the record for a uniform's location or appends a new one, and returns null when the
// program lacks the name. The pointer refers into _uniforms, so it is good only until the next
// uniform is added; the setters use it at once.
GLProgramState::Uniform* GLProgramState::uniformFor(const std::string& name, UniformKind kind) {
    GLint location = _program->getUniformLocation(name);
    if (location < 0) {
        ENGINE_LOG_WARNING("shader: the program has no uniform '%s'", name.c_str());
        return nullptr;
    }
    for (Uniform& u : _uniforms) {
        if (u.location == location) {
            // The last setter called decides which glUniform call applyUniforms makes for this
            // location.
            u.kind = kind;
            return &u;
        }
    }
    _uniforms.emplace_back();
    _uniforms.back().location = location;
    _uniforms.back().kind = kind;
    return &_uniforms.back();
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    if (Uniform* u = uniformFor(name, UniformKind::Float))
        u->values[0] = value;
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    if (Uniform* u = uniformFor(name, UniformKind::Vec2)) {
        u->values[0] = value.x;
        u->values[1] = value.y;
    }
}

void GLProgramState::setUniformVec4(const std::string& name, const Color4F& value) {
    if (Uniform* u = uniformFor(name, UniformKind::Vec4)) {
        u->values[0] = value.r;
        u->values[1] = value.g;
        u->values[2] = value.b;
        u->values[3] = value.a;
    }
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    // Copies the whole matrix, which has to fit in the 16 floats of values; it is later uploaded
    // without transposing.
    if (Uniform* u = uniformFor(name, UniformKind::Mat4))
        memcpy(u->values, value.m, sizeof value.m);
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    Uniform* u = uniformFor(name, UniformKind::Texture);
    if (!u)
        return;
    // A sampler takes a unit when it has no texture yet and keeps it when one texture replaces
    // another. The first sampler set gets unit 0 and the second unit 1; giving the first a
    // different texture leaves it on 0.
    if (!u->texture)
        u->unit = _nextTextureUnit++;
    safeAssign(u->texture, texture);
    ENGINE_ASSERT(u->unit < GLStateCache::kMaxTextureUnits, "too many textures in one program state");
}

void GLProgramState::setVertexAttribPointer(const std::string& name, GLint size, GLenum type,
                                            GLboolean normalized, GLsizei stride, const void* pointer) {
    GLint location = -1;
    // The three standard names map to the locations fixed before linking, so GL is not asked and
    // no warning comes if the program does not use them. Other names are looked up in the linked
    // program.
    if (name == GLProgram::ATTRIBUTE_NAME_POSITION) {
        location = GLProgram::VERTEX_ATTRIB_POSITION;
    } else if (name == GLProgram::ATTRIBUTE_NAME_COLOR) {
        location = GLProgram::VERTEX_ATTRIB_COLOR;
    } else if (name == GLProgram::ATTRIBUTE_NAME_TEX_COORD) {
        location = GLProgram::VERTEX_ATTRIB_TEX_COORD;
    } else {
        location = glGetAttribLocation(_program->getProgram(), name.c_str());
    }
    // GL reports a missing attribute as -1. The upper bound keeps the location within the bits
    // that apply() sets and enableVertexAttribs walks through.
    if (location < 0 || location >= GLStateCache::kMaxVertexAttribs) {
        ENGINE_LOG_WARNING("shader: the program has no attribute '%s'", name.c_str());
        return;
    }
    // Only the address is stored, not the vertices, so data changed in place before the draw is
    // what gets drawn.
    Attribute attribute{static_cast<GLuint>(location), size, type, normalized, stride, pointer};
    for (Attribute& a : _attributes) {
        if (a.location == attribute.location) {
            a = attribute;
            return;
        }
    }
    _attributes.push_back(attribute);
}

void GLProgramState::apply(const Mat4& mvp) {
    applyUniforms(mvp);
    // Client-side arrays are only read while no buffer object is bound.
    GLStateCache::bindArrayBuffer(0);
    uint32_t flags = 0;
    for (const Attribute& a : _attributes) {
        // One bit per location: arrays for position (0) and texture coordinates (2) give 1 + 4 =
        // 5, which leaves the colour array (1) disabled.
        flags |= 1u << a.location;
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized, a.stride, a.pointer);
    }
    GLStateCache::enableVertexAttribs(flags);
}

void GLProgramState::applyUniforms(const Mat4& mvp) {
    // glUniform calls act on the program in use, so this has to come before every upload below.
    _program->use();
    _program->setUniformLocationWithMatrix4fv(_program->getMVPMatrixLocation(), mvp.m);
    // These follow the matrix upload, so a value stored under u_MVPMatrix with setUniformMat4
    // replaces the mvp argument.
    for (const Uniform& u : _uniforms) {
        switch (u.kind) {
            case UniformKind::Float:
                glUniform1f(u.location, u.values[0]);
                break;
            case UniformKind::Vec2:
                glUniform2fv(u.location, 1, u.values);
                break;
            case UniformKind::Vec4:
                glUniform4fv(u.location, 1, u.values);
                break;
            case UniformKind::Mat4:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, u.values);
                break;
            case UniformKind::Texture:
                // A sampler uniform holds the unit number, not the texture name; the texture is
                // bound to that unit separately, and a null texture binds name 0.
                glUniform1i(u.location, u.unit);
                GLStateCache::bindTexture2DN(u.unit, u.texture ? u.texture->getName() : 0);
                break;
        }
    }
}

// The shaders multiply the matrix by a_position on its right, so the model-view acts on a vertex
// first and the projection second.
void GLProgramState::apply(const Mat4& projection, const AffineTransform& modelView) {
    apply(projection * Mat4::fromAffine(modelView));
}

// Compares records position by position, so two states that set the same uniforms in a different
// order count as different. Vertex arrays are not compared, and all 16 floats are, whatever the
// kind.
bool GLProgramState::hasSameUniforms(const GLProgramState& other) const {
    if (_program != other._program || _uniforms.size() != other._uniforms.size())
        return false;
    for (size_t i = 0; i < _uniforms.size(); ++i) {
        const Uniform& a = _uniforms[i];
        const Uniform& b = other._uniforms[i];
        if (a.location != b.location || a.kind != b.kind || a.texture != b.texture || a.unit != b.unit ||
            memcmp(a.values, b.values, sizeof a.values) != 0)
            return false;
    }
    return true;
}

}  // namespace engine
