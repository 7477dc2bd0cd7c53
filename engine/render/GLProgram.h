#pragma once
// A linked GLSL ES program with the engine's fixed attribute locations and cached uniform locations.

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/GLObjectOwner.h"
#include "engine/render/Mat4.h"

namespace engine {

class GLProgram : public Ref, public GLObjectOwner {
public:
    // Attribute locations, bound before linking.
    enum VertexAttrib : GLuint {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR = 1,
        VERTEX_ATTRIB_TEX_COORD = 2
    };
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    // Standard uniforms: projection × model-view, the texture on unit 0, a colour, an alpha threshold.
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_TEXTURE = "u_texture";
    static constexpr const char* UNIFORM_NAME_COLOR = "u_color";
    static constexpr const char* UNIFORM_NAME_ALPHA_VALUE = "u_alphaValue";

    // Compiles and links; null and the driver's info log as one error line on failure. `label`
    // names the program in that line.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource,
                                           const std::string& label = "<source>");
    // Sources read through FileUtils.
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    ~GLProgram() override;

    void use() const;
    GLuint getProgram() const { return _program; }
    // -1 when the program has no active uniform of that name.
    GLint getUniformLocation(const std::string& name) const;
    GLint getMVPMatrixLocation() const { return _mvpLocation; }
    GLint getTextureLocation() const { return _textureLocation; }
    GLint getAlphaValueLocation() const { return _alphaValueLocation; }

    // Setters for the program in use; a location of -1 is ignored, as GL does.
    void setUniformLocationWith1i(GLint location, GLint value) const;
    void setUniformLocationWith1f(GLint location, GLfloat value) const;
    void setUniformLocationWith2f(GLint location, GLfloat x, GLfloat y) const;
    void setUniformLocationWith4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) const;
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix) const;
    // u_MVPMatrix and u_texture = unit 0, for the program in use.
    void setUniformsForBuiltins(const Mat4& mvp) const;

    // After a lost context the program is compiled and linked again from the sources it keeps.
    void forgetGLObjects() override;
    void recreateGLObjects() override;

private:
    GLProgram();
    bool link(const char* vertexSource, const char* fragmentSource, const std::string& label);
    void cacheUniforms();

    GLuint _program = 0;
    GLint _mvpLocation = -1;
    GLint _textureLocation = -1;
    GLint _alphaValueLocation = -1;
    std::unordered_map<std::string, GLint> _uniforms;
    std::string _vertexSource;
    std::string _fragmentSource;
    std::string _label;
};

}  // namespace engine
