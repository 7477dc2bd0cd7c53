#pragma once
// Shader programs by name, with the engine's built-in programs compiled on first request.

#include <string>
#include <unordered_map>

namespace engine {

class GLProgram;

class GLProgramCache {
public:
    // Built-in programs; all take u_MVPMatrix, the textured ones sample u_texture.
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR =
        "PositionTextureColor";  // texture × a_color
    // texture alone: a picture copied as it is (the cheapest fill on a software rasteriser).
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE = "PositionTexture";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_U_COLOR =
        "PositionTextureUColor";                                                // texture × u_color
    static constexpr const char* SHADER_NAME_POSITION_COLOR = "PositionColor";  // a_color only
    // texture × a_color, discarding fragments whose texture alpha is at most u_alphaValue (0..1).
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR_ALPHA_TEST =
        "PositionTextureColorAlphaTest";

    static GLProgramCache* getInstance();
    // Releases every program (the director calls it before the context goes).
    static void destroyInstance();

    // The program under `name`; a built-in one is compiled now if needed. Null when the name is unknown,
    // compiling fails, or rendering is off.
    GLProgram* getGLProgram(const std::string& name);
    // Stores (retains) `program` under `name`, replacing any other.
    void addGLProgram(GLProgram* program, const std::string& name);
    void removeAllPrograms();

private:
    GLProgramCache() = default;
    ~GLProgramCache();

    std::unordered_map<std::string, GLProgram*> _programs;  // retained
};

}  // namespace engine
