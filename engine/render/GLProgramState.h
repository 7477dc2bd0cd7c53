#pragma once
// A program with the uniform values and vertex-attribute arrays one drawer needs; custom render
// commands apply it right before their draw call.

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/render/Mat4.h"

namespace engine {

class GLProgram;
class Texture2D;

class GLProgramState : public Ref {
public:
    // A new auto-released state over `program` (retained); null when the program is null.
    static GLProgramState* create(GLProgram* program);
    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return _program; }

    // Values kept until replaced and uploaded by apply(). A name the program does not use is ignored
    // with a warning.
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec4(const std::string& name, const Color4F& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    // Retains the texture; samplers get texture units 0, 1, ... in the order they are first set.
    void setUniformTexture(const std::string& name, Texture2D* texture);

    // Client-side array for an attribute (a_position, a_color, a_texCoord or one of the program's
    // own); the memory must stay valid until the draw. Enabled on apply, all others disabled.
    void setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                GLsizei stride, const void* pointer);

    // Uses the program and uploads u_MVPMatrix = mvp, the uniforms and the attribute arrays.
    void apply(const Mat4& mvp);
    // The same without the attribute arrays, for a draw whose vertices come from elsewhere.
    void applyUniforms(const Mat4& mvp);
    // The same with mvp = projection × model-view.
    void apply(const Mat4& projection, const AffineTransform& modelView);

    // Same program and the same uniform values (textures by identity): a draw with either looks the same.
    bool hasSameUniforms(const GLProgramState& other) const;

private:
    enum class UniformKind { Float, Vec2, Vec4, Mat4, Texture };
    struct Uniform {
        GLint location = -1;
        UniformKind kind = UniformKind::Float;
        float values[16] = {0};
        Texture2D* texture = nullptr;  // retained
        int unit = 0;
    };
    struct Attribute {
        GLuint location = 0;
        GLint size = 0;
        GLenum type = GL_FLOAT;
        GLboolean normalized = GL_FALSE;
        GLsizei stride = 0;
        const void* pointer = nullptr;
    };

    GLProgramState() = default;
    Uniform* uniformFor(const std::string& name, UniformKind kind);

    GLProgram* _program = nullptr;  // retained
    std::vector<Uniform> _uniforms;
    std::vector<Attribute> _attributes;
    int _nextTextureUnit = 0;
};

}  // namespace engine
