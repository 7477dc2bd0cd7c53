/*
 * Compiles and links a vertex and a fragment shader, remembers where the uniforms are, and sets
 * their values. Both create functions end in link(), which on success fills the uniform table and
 * keeps the sources. When the context is lost, forgetGLObjects() drops the name and
 * recreateGLObjects() links again from those sources. The uniform setters act on whichever program
 * is in use, so use() has to come before them.
 */
#include "engine/render/GLProgram.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/render/internal/GLStateCache.h"

namespace engine {

namespace {

// Shaders and programs have separate GL queries, so the caller must say which kind the object is.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL reports includes the closing zero, so 1 means an empty log.
    if (length <= 1)
        return "(no log)";
    std::string log(static_cast<size_t>(length), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    // The buffer was sized with room for that closing zero; cut it off, or the trimming below
    // would not see the newline before it.
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    // One error line: the driver's newlines become separators.
    while (!log.empty() && (log.back() == '\n' || log.back() == ' '))
        log.pop_back();
    for (char& c : log) {
        if (c == '\n')
            c = ' ';
    }
    return log;
}

// Returns 0 on failure, with the shader already deleted and the driver's message logged under the
// label. On success the caller owns the shader.
GLuint compile(GLenum type, const char* source, const std::string& label) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        ENGINE_LOG_ERROR("shader: %s: %s shader does not compile: %s", label.c_str(),
                         type == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource,
                                           const std::string& label) {
    auto* program = new GLProgram();
    // The result of link() is passed along with the object, so that a program that did not link is
    // not handed out.
    return autoreleaseOrDestroy(program, program->link(vertexSource, fragmentSource, label));
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    std::string vertexSource;
    std::string fragmentSource;
    auto* files = FileUtils::getInstance();
    if (!files->getContents(vertexFile, vertexSource)) {
        ENGINE_LOG_ERROR("shader: %s: cannot read the file", vertexFile.c_str());
        return nullptr;
    }
    if (!files->getContents(fragmentFile, fragmentSource)) {
        ENGINE_LOG_ERROR("shader: %s: cannot read the file", fragmentFile.c_str());
        return nullptr;
    }
    // The sources need to live only through this call, as link() keeps its own copies. The label
    // joins both names, as in "a.vert + b.frag", because a link error can concern either file.
    return createWithByteArrays(vertexSource.c_str(), fragmentSource.c_str(),
                                vertexFile + " + " + fragmentFile);
}

GLProgram::GLProgram() : GLObjectOwner(Stage::Programs) {}

GLProgram::~GLProgram() {
    // The name is 0 if linking failed or the context was lost; deleting a stale name could hit an
    // object of the new context.
    if (_program)
        GLStateCache::deleteProgram(_program);
}

// Builds the program in steps, and each failure frees what the earlier steps made. On false,
// _program is 0 and the stored sources are untouched.
bool GLProgram::link(const char* vertexSource, const char* fragmentSource, const std::string& label) {
    ENGINE_ASSERT(vertexSource && fragmentSource, "a program needs both shader sources");
    if (!vertexSource || !fragmentSource)
        return false;
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, label);
    if (!vertex)
        return false;
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, label);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    // Attribute numbers take effect only at the next link, so they are bound before it. Fixed
    // numbers let the same vertex setup serve each program made here.
    glBindAttribLocation(_program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(_program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
    glBindAttribLocation(_program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
    glLinkProgram(_program);
    // The program keeps the compiled code; the shader objects go with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        ENGINE_LOG_ERROR("shader: %s: program does not link: %s", label.c_str(),
                         infoLog(_program, true).c_str());
        glDeleteProgram(_program);
        // Cleared so that the destructor does not delete the same name a second time.
        _program = 0;
        return false;
    }
    cacheUniforms();
    // Kept only after a successful link: a program with no stored source is one that never linked,
    // and recreateGLObjects() skips it.
    _vertexSource = vertexSource;
    _fragmentSource = fragmentSource;
    _label = label;
    return true;
}

void GLProgram::forgetGLObjects() {
    // No GL delete here: the object went with its context, and the number may soon belong to
    // another one.
    _program = 0;
}

void GLProgram::recreateGLObjects() {
    if (_vertexSource.empty())
        return;
    // Copies: link() stores the sources it was given again.
    const std::string vertex = _vertexSource;
    const std::string fragment = _fragmentSource;
    // Program states hold uniform locations: the same sources on the same driver give the same ones.
    const std::unordered_map<std::string, GLint> before = std::move(_uniforms);
    // A moved-from map may still hold entries, so it is emptied explicitly before link() fills it.
    _uniforms.clear();
    // After a failure the program stays 0 with an empty uniform table, but its sources are kept,
    // so the next new context tries again.
    if (!link(vertex.c_str(), fragment.c_str(), _label)) {
        ENGINE_LOG_ERROR("shader: %s: cannot be linked again in the new context", _label.c_str());
        return;
    }
    // Compares names and locations alike. A difference is only logged: the program itself works,
    // but locations saved elsewhere would point at the wrong uniform.
    if (_uniforms != before)
        ENGINE_LOG_ERROR("shader: %s: its uniforms moved in the new context", _label.c_str());
}

// Asks the linked program for its active uniforms once, so that later lookups by name need no GL
// call. Uniforms the compiler dropped as unused are not listed.
void GLProgram::cacheUniforms() {
    GLint count = 0;
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    // A program without uniforms reports a length of 0; the buffer still gets two bytes, so data()
    // is valid.
    std::vector<char> name(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        GLsizei length = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length,
                           &size, &type, name.data());
        std::string uniform(name.data(), static_cast<size_t>(length));
        // Arrays are reported as "name[0]"; callers ask for "name".
        size_t bracket = uniform.find('[');
        // "weights[0]" is stored as "weights", and GL gives that name the location of the first
        // element.
        if (bracket != std::string::npos)
            uniform.resize(bracket);
        _uniforms[uniform] = glGetUniformLocation(_program, uniform.c_str());
    }
    // These read the table just filled, so they must follow the loop. A shader without one of
    // these uniforms gets -1, which the setters ignore.
    _mvpLocation = getUniformLocation(UNIFORM_NAME_MVP_MATRIX);
    _textureLocation = getUniformLocation(UNIFORM_NAME_TEXTURE);
    _alphaValueLocation = getUniformLocation(UNIFORM_NAME_ALPHA_VALUE);
}

void GLProgram::use() const {
    GLStateCache::useProgram(_program);
}

// Returns -1 for an unknown name, the same value GL uses, so the result can go straight to a
// setter.
GLint GLProgram::getUniformLocation(const std::string& name) const {
    auto found = _uniforms.find(name);
    return found == _uniforms.end() ? -1 : found->second;
}

// Like the setters below, skips a negative location, so callers can set a uniform the shader may
// not have.
void GLProgram::setUniformLocationWith1i(GLint location, GLint value) const {
    if (location >= 0)
        glUniform1i(location, value);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat value) const {
    if (location >= 0)
        glUniform1f(location, value);
}

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat x, GLfloat y) const {
    if (location >= 0)
        glUniform2f(location, x, y);
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) const {
    if (location >= 0)
        glUniform4f(location, x, y, z, w);
}

void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix) const {
    // Takes 16 floats in column order; OpenGL ES 2.0 accepts only GL_FALSE for the transpose
    // argument.
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

// Sets the matrix and points the sampler at texture unit 0, so the texture to draw must be bound
// there. The alpha value is not set here.
void GLProgram::setUniformsForBuiltins(const Mat4& mvp) const {
    setUniformLocationWithMatrix4fv(_mvpLocation, mvp.m);
    setUniformLocationWith1i(_textureLocation, 0);
}

}  // namespace engine
