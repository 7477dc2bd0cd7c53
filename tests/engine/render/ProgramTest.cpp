/*
 * Exercises shader programs against a live GL context: looking up built-in ones by name, turning
 * bad sources into a null result plus one logged error, and drawing with a program state that
 * carries its own uniforms and vertex arrays. The first two tests create programs and ask for
 * uniform locations, where a negative location means the program has no such uniform. The last
 * draws whole frames through the fixture's renderer, so its commands, arrays and textures have to
 * stay alive until drawFrame returns.
 */
#include <fstream>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/internal/GLStateCache.h"
#include "engine/render/QuadCommand.h"
#include "support/TempDir.h"

using engine::Color4B;
using engine::GLProgram;
using engine::GLProgramCache;
using engine::Texture2D;
using render_test::pixelNear;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// kVertex and kFragment link as a pair because both declare v_shared as vec2. The fragment stage
// reads the varying multiplied by zero, so it takes part in linking without changing the colour.
const char* const kVertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
varying vec2 v_shared;
void main() { gl_Position = u_MVPMatrix * a_position; v_shared = a_position.xy; }
)";
const char* const kFragment = R"(
precision mediump float;
varying vec2 v_shared;
uniform vec4 u_color;
uniform float u_weights[3];
void main() { gl_FragColor = u_color * (u_weights[0] + v_shared.x * 0.0); }
)";

class Programs : public render_test::RendererTest {};

TEST_F(Programs, BuiltInProgramsCompileWithTheirStandardUniforms) {
    struct Case {
        const char* name;
        bool texture;
        bool colour;
        bool alphaValue;
    };
    const Case cases[] = {
        {"PositionTextureColor", true, false, false},
        {"PositionTextureUColor", true, true, false},
        {"PositionColor", false, false, false},
        {"PositionTextureColorAlphaTest", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(c.name);
        ASSERT_NE(program, nullptr);
        // A second lookup has to return the same object, not a newly built one.
        EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram(c.name), program);
        EXPECT_GE(program->getMVPMatrixLocation(), 0);
        EXPECT_EQ(program->getTextureLocation() >= 0, c.texture);
        EXPECT_EQ(program->getUniformLocation(GLProgram::UNIFORM_NAME_COLOR) >= 0, c.colour);
        EXPECT_EQ(program->getAlphaValueLocation() >= 0, c.alphaValue);
    }
}

TEST_F(Programs, BadSourcesAndUnknownNamesGiveNullAndOneError) {
    wexolo_test::TempDir dir;
    std::ofstream(dir.file("good.vsh")) << kVertex;
    std::ofstream(dir.file("good.fsh")) << kFragment;
    // Valid on its own, but its vec3 v_shared clashes with the vec2 written by kVertex, so the
    // failure comes at link time and not at compile time.
    const char* mismatchedFragment =
        "precision mediump float; varying vec3 v_shared;"
        "void main() { gl_FragColor = vec4(v_shared, 1.0); }";
    struct Case {
        const char* label;
        std::function<GLProgram*()> make;
        const char* errorWords;
    };
    const Case cases[] = {
        {"vertex syntax error",
         [] { return GLProgram::createWithByteArrays("void main() { oops }", kFragment); },
         "vertex shader does not compile"},
        {"fragment syntax error", [] { return GLProgram::createWithByteArrays(kVertex, "void main( {"); },
         "fragment shader does not compile"},
        {"varyings that do not match",
         [&] { return GLProgram::createWithByteArrays(kVertex, mismatchedFragment); }, "does not link"},
        {"missing source file",
         [&] { return GLProgram::createWithFilenames(dir.file("good.vsh"), dir.file("absent.fsh")); },
         "absent.fsh"},
        {"unknown program name", [] { return GLProgramCache::getInstance()->getGLProgram("NoSuchProgram"); },
         "NoSuchProgram"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Created afresh for each case, so the count of one error belongs to this case alone.
        wexolo_test::LogCapture log;
        EXPECT_EQ(c.make(), nullptr);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.errorWords), std::string::npos) << log.errors()[0];
        // With start position 0, rfind can match only at the very beginning, so a result of 0
        // means the message has this prefix.
        EXPECT_EQ(log.errors()[0].rfind("shader: ", 0), 0u) << log.errors()[0];
    }

    wexolo_test::LogCapture log;
    GLProgram* fromFiles = GLProgram::createWithFilenames(dir.file("good.vsh"), dir.file("good.fsh"));
    ASSERT_NE(fromFiles, nullptr);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_GE(fromFiles->getUniformLocation("u_color"), 0);
    // Arrays answer to their bare name.
    EXPECT_GE(fromFiles->getUniformLocation("u_weights"), 0);
    EXPECT_EQ(fromFiles->getUniformLocation("u_absent"), -1);
}

// What a filled polygon does: its own program state with client-side arrays, drawn from a custom
// command; batched quads after it must still draw from the renderer's buffer.
TEST_F(Programs, ProgramStateDrawsClientArraysFromACustomCommand) {
    Texture2D* halves = render_test::makeTexture(2, 2, [](int x, int) {
        return x == 0 ? kWhite : Color4B{0, 0, 0, 0};
    });
    halves->setAliasTexParameters();
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram("PositionTextureUColor");
    engine::GLProgramState* state = engine::GLProgramState::create(program);
    ASSERT_NE(state, nullptr);
    state->retain();
    state->setUniformVec4("u_color", engine::Color4F(1.0f, 0.5f, 0.0f, 1.0f));
    // Triangle list in node space covering (0, 0)..(32, 32).
    const float vertices[] = {0, 0, 32, 0, 0, 32, 0, 32, 32, 0, 32, 32};
    // v falls as y rises: the bottom corners have v = 1 because texture rows run top-down.
    const float texCoords[] = {0, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0};
    // Stride 0 means tightly packed pairs. The arrays are client memory that GL reads when the
    // draw call is made, so they must outlive both frames.
    state->setVertexAttribPointer("a_position", 2, GL_FLOAT, GL_FALSE, 0, vertices);
    state->setVertexAttribPointer("a_texCoord", 2, GL_FLOAT, GL_FALSE, 0, texCoords);

    engine::CustomCommand polygon;
    polygon.init(0, engine::AffineTransform::IDENTITY.translated(16, 16));
    // Runs inside drawFrame. It issues its own GL draw, so it binds the texture, sets the blend
    // and applies the state first, then reports one batch and six vertices by hand for the totals
    // checked below.
    polygon.func = [&](const engine::Mat4& projection) {
        engine::GLStateCache::bindTexture2D(halves->getName());
        engine::GLStateCache::blendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
        state->apply(projection, polygon.getModelView());
        engine::GLStateCache::drawArrays(GL_TRIANGLES, 0, 6);
        renderer.addDrawnBatches(1);
        renderer.addDrawnVertices(6);
        EXPECT_FALSE(ENGINE_CHECK_GL_ERROR());
    };
    Texture2D* white = render_test::makeTexture(2, 2, [](int, int) { return kWhite; });
    auto quad = render_test::makeQuad(engine::Rect(56, 0, 8, 8), kWhite);
    engine::QuadCommand after;
    after.init(0, white, GLProgramCache::getInstance()->getGLProgram("PositionTextureColor"),
               engine::BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, engine::AffineTransform::IDENTITY);

    // The second frame starts from the GL state the first one left behind, with the polygon now
    // following a batched quad. Both commands are queued again because a frame empties the queue.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        renderer.addCommand(&polygon);
        renderer.addCommand(&after);
        drawFrame();
        // The polygon spans 16..48 after its move and each texel column covers 16 pixels, so x =
        // 24 is in the white column and x = 40 in the transparent one. Green is 0.5 × 255, about
        // 128.
        EXPECT_TRUE(pixelNear(24, 32, {255, 128, 0, 255}, 1));  // u_color × white texel
        EXPECT_TRUE(pixelNear(40, 32, kBlack, 0));              // transparent texel
        EXPECT_TRUE(pixelNear(8, 8, kBlack, 0));                // outside
        EXPECT_TRUE(pixelNear(60, 4, kWhite, 0));               // the batched quad
        // One polygon draw plus one quad batch, 6 + 4 vertices.
        EXPECT_EQ(renderer.getDrawnBatches(), 2u);
        EXPECT_EQ(renderer.getDrawnVertices(), 10u);
    }
    state->release();
    halves->release();
    white->release();
}

}  // namespace
