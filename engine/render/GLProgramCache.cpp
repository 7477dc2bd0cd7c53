/*
 * Looks up shader programs by name and compiles the built-in ones the first time they are asked
 * for. A lookup tries the map first, then the kBuiltIns table, whose rows join a name to a vertex
 * and a fragment source. A freshly compiled program is stored through addGLProgram, so later
 * lookups return the same pointer until it is replaced or removed. The map holds one reference on
 * each program and drops it on replacement, clearing or destruction. The single instance is made
 * on demand and can be made again after destroyInstance.
 */
#include "engine/render/GLProgramCache.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

GLProgramCache* gInstance = nullptr;

const char* const kPositionTextureColorVsh = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kPositionTextureColorFsh = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Linked with two fragment shaders, the plain one and the u_color one, so a change to v_texCoord
// here must be made in both.
const char* const kPositionTextureVsh = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const kPositionTextureFsh = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

const char* const kPositionTextureUColorFsh = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const kPositionColorVsh = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

const char* const kPositionColorFsh = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// The test reads the texture's own alpha before v_color is multiplied in, so fading through the
// vertex colour does not change which fragments survive. With u_alphaValue at 0.5, a texel alpha
// of 0.5 is discarded and one of 0.6 is drawn.
const char* const kPositionTextureColorAlphaTestFsh = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 texColor = texture2D(u_texture, v_texCoord);
    if (texColor.a <= u_alphaValue) discard;
    gl_FragColor = v_color * texColor;
}
)";

struct BuiltIn {
    const char* name;
    const char* vertex;
    const char* fragment;
};

const BuiltIn kBuiltIns[] = {
    {GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR, kPositionTextureColorVsh, kPositionTextureColorFsh},
    {GLProgramCache::SHADER_NAME_POSITION_TEXTURE, kPositionTextureVsh, kPositionTextureFsh},
    {GLProgramCache::SHADER_NAME_POSITION_TEXTURE_U_COLOR, kPositionTextureVsh, kPositionTextureUColorFsh},
    {GLProgramCache::SHADER_NAME_POSITION_COLOR, kPositionColorVsh, kPositionColorFsh},
    {GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR_ALPHA_TEST, kPositionTextureColorVsh,
     kPositionTextureColorAlphaTestFsh},
};

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!gInstance)
        gInstance = new GLProgramCache();
    return gInstance;
}

void GLProgramCache::destroyInstance() {
    // Deleting null does nothing, so a call without an instance has no effect. Resetting the
    // pointer lets getInstance build a new, empty cache.
    delete gInstance;
    gInstance = nullptr;
}

GLProgramCache::~GLProgramCache() {
    removeAllPrograms();
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name) {
    auto found = _programs.find(name);
    if (found != _programs.end())
        return found->second;
    // Programs already in the map are returned even with rendering off; only compiling is held
    // back, and no error is logged.
    if (!Texture2D::isRenderingEnabled())
        return nullptr;
    for (const BuiltIn& builtIn : kBuiltIns) {
        if (name != builtIn.name)
            continue;
        GLProgram* program = GLProgram::createWithByteArrays(builtIn.vertex, builtIn.fragment, name);
        // A failure is not remembered, so the next request for this name compiles again.
        if (!program)
            return nullptr;
        // The map's reference is what keeps the returned program alive here; a caller that holds
        // it past a replacement or removal must retain it.
        addGLProgram(program, name);
        return program;
    }
    ENGINE_LOG_ERROR("shader: no program named '%s'", name.c_str());
    return nullptr;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    ENGINE_ASSERT(program, "addGLProgram needs a program");
    if (!program)
        return;
    // Retaining comes before the release below, so adding the same program under its own name
    // again cannot destroy it: a count of 1 goes to 2 and back to 1.
    program->retain();
    auto found = _programs.find(name);
    if (found != _programs.end()) {
        found->second->release();
        found->second = program;
    } else {
        _programs.emplace(name, program);
    }
}

void GLProgramCache::removeAllPrograms() {
    // Only the cache's own reference is dropped; a program also retained by a GLProgramState lives
    // on.
    for (auto& entry : _programs)
        entry.second->release();
    _programs.clear();
}

}  // namespace engine
