#include "Shaders.h"

#include "SpriteSheet.h"

namespace assetgen {

namespace {

// Attribute names and locations follow the engine: position 0, colour 1, texture coordinate 2.
const char* const kVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_MVPMatrix;

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Rec. 601 luma; the texel's alpha is kept, then the vertex colour (tint, opacity) applies as usual.
const char* const kFragment = R"(precision mediump float;

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, texel.a) * v_fragmentColor;
}
)";

}  // namespace

void writeShaders(const std::string& resourcesDir) {
    writeTextFile(resourcesDir + "/gray.vsh", kVertex);
    writeTextFile(resourcesDir + "/gray.fsh", kFragment);
}

}  // namespace assetgen
