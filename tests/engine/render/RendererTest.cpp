/*
 * Checks the renderer from the outside: tests initialise commands, queue them, call drawFrame,
 * then compare framebuffer pixels and the frame's counts of batches and vertices. One group of
 * tests looks at the picture (transforms, filtering, tint, wrapping, depth order), one at when
 * neighbouring commands share a draw call and when a batch must split, and one at the order in
 * which custom and grouped commands run. Commands are queued by pointer and drawn only in
 * drawFrame, so the commands and the vertex data they refer to must stay alive and in place until
 * it returns.
 */
#include <array>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GroupCommand.h"
#include "engine/render/Image.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TrianglesCommand.h"
#include "support/TempDir.h"

using engine::AffineTransform;
using engine::BlendFunc;
using engine::Color4B;
using engine::GLProgram;
using engine::GLProgramCache;
using engine::QuadCommand;
using engine::Rect;
using engine::Texture2D;
using render_test::makeQuad;
using render_test::makeTexture;
using render_test::pixelNear;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

GLProgram* textured() {
    return GLProgramCache::getInstance()->getGLProgram("PositionTextureColor");
}
GLProgram* plainColour() {
    return GLProgramCache::getInstance()->getGLProgram("PositionColor");
}

// A retained state of the textured program tinted by "u_color"; null without that program.
engine::GLProgramState* uniformColourState(const Color4B& colour) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(
        GLProgramCache::SHADER_NAME_POSITION_TEXTURE_U_COLOR);
    if (!program)
        return nullptr;
    engine::GLProgramState* state = engine::GLProgramState::create(program);
    // This reference belongs to the caller, who drops it with safeRelease once the frames using
    // the state are done.
    state->retain();
    state->setUniformVec4(GLProgram::UNIFORM_NAME_COLOR, engine::Color4F(colour));
    return state;
}

// A plain green square with its lower-left corner at the origin, as two triangles of kSquareIndices.
std::array<engine::V3F_C4B_T2F, 4> greenSquare(float side) {
    // Corner order is lower-left, lower-right, upper-left, upper-right, which kSquareIndices
    // relies on. Texture coordinates stay at their defaults because the square is drawn with the
    // plain colour program and no texture.
    return {{{{0, 0, 0}, kGreen, {}}, {{side, 0, 0}, kGreen, {}}, {{0, side, 0}, kGreen, {}},
             {{side, side, 0}, kGreen, {}}}};
}
// Indices 0, 1, 2 cover the half next to the origin, and 2, 1, 3 the half beyond the diagonal
// between corners 1 and 2. Passing an index count of 3 therefore draws the lower-left half only.
constexpr uint16_t kSquareIndices[] = {0, 1, 2, 2, 1, 3};

// A framebuffer pixel, counted from the lower-left corner, and the colour it must hold after the
// frame.
struct Probe {
    int x, y;
    Color4B expected;
};

// Failures are not fatal, so one run reports every wrong pixel. The default tolerance leaves room
// for rounding in blending and filtering; tests with exact colours pass 0.
void expectProbes(const std::vector<Probe>& probes, int tolerance = 2) {
    for (const Probe& p : probes)
        EXPECT_TRUE(pixelNear(p.x, p.y, p.expected, tolerance));
}

// Quads with their commands, kept alive until the frame is drawn.
struct QuadList {
    std::vector<engine::V3F_C4B_T2F_Quad> quads;
    std::vector<QuadCommand> commands;
    // Both vectors get their full size at once. Tests hand out addresses of their elements, and
    // growing a vector later could move them and leave the queue with dangling pointers.
    explicit QuadList(size_t n) : quads(n), commands(n) {}
};

class RendererDraws : public render_test::RendererTest {};

TEST_F(RendererDraws, TexturedQuadShowsItsTexelsWhereTheModelViewPutsIt) {
    // Quadrants, rows top-down: red | green over blue | white.
    Texture2D* texture = makeTexture(4, 4, [](int x, int y) {
        if (y < 2)
            return x < 2 ? kRed : kGreen;
        return x < 2 ? kBlue : kWhite;
    });
    // Nearest-texel sampling keeps the quadrant borders sharp, which lets the probes ask for exact
    // colours.
    texture->setAliasTexParameters();

    struct Case {
        const char* label;
        Rect nodeRect;
        AffineTransform modelView;
        std::vector<Probe> probes;
    };
    // Probes sit inside the quadrants of the transformed rectangle. Scaled: 4..16 doubles to 8..32
    // with its middle at 20, so (12, 28) is top-left and red. Rotated: the rectangle is centred on
    // the origin, so it turns about its own centre before moving to (32, 32); the top-left point
    // (-8, 8) turns to (-8, -8) and lands on (24, 24).
    const Case cases[] = {
        {"identity",
         Rect(8, 8, 48, 48),
         AffineTransform::IDENTITY,
         {{16, 48, kRed},
          {48, 48, kGreen},
          {16, 16, kBlue},
          {48, 16, kWhite},
          {4, 4, kBlack},
          {60, 60, kBlack}}},
        {"translated",
         Rect(0, 0, 16, 16),
         AffineTransform::IDENTITY.translated(40, 4),
         {{44, 16, kRed}, {52, 16, kGreen}, {44, 8, kBlue}, {52, 8, kWhite}, {8, 8, kBlack}}},
        {"scaled twice about the origin",
         Rect(4, 4, 12, 12),
         AffineTransform::IDENTITY.scaled(2, 2),
         {{12, 28, kRed}, {28, 28, kGreen}, {12, 12, kBlue}, {28, 12, kWhite}, {40, 40, kBlack}}},
        // A quarter turn counter-clockwise: the top-left quadrant ends up bottom-left.
        {"rotated a quarter turn",
         Rect(-16, -16, 32, 32),
         AffineTransform::IDENTITY.translated(32, 32).rotated(1.5707964f),
         {{24, 24, kRed}, {24, 40, kGreen}, {40, 24, kBlue}, {40, 40, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The quad and its command live for one iteration only, which is enough because drawFrame
        // consumes the queue before they go out of scope.
        auto quad = makeQuad(c.nodeRect, kWhite);
        QuadCommand command;
        command.init(0, texture, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, c.modelView);
        renderer.addCommand(&command);
        drawFrame();
        expectProbes(c.probes, 0);
    }
    texture->release();
}

TEST_F(RendererDraws, LoadedTextureHasNoDarkFringeWhenMagnified) {
    // White, opaque inside, a ring of half-covered texels, transparent black outside (straight alpha as
    // image editors write it); premultiplied at load, it must blend to pure white over white.
    const int size = 8;
    std::vector<uint8_t> straight(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance in texels from the nearest border: 0 on the outermost ring, 1 on the next.
            // For x = 1, y = 4 it is min(min(1, 4), min(6, 3)) = 1, a white texel with alpha 128.
            int ring = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            uint8_t* p = &straight[(y * size + x) * 4];
            bool visible = ring >= 1;
            p[0] = p[1] = p[2] = visible ? 255 : 0;
            p[3] = ring >= 2 ? 255 : (ring == 1 ? 128 : 0);
        }
    }
    wexolo_test::TempDir dir;
    ASSERT_TRUE(engine::Image::savePng(dir.file("edge.png"), straight.data(), size, size, true));
    Texture2D* texture = engine::TextureCache::getInstance()->addImage(dir.file("edge.png"));
    ASSERT_NE(texture, nullptr);
    // With premultiplied texels of white or nothing, colour equals alpha everywhere, and that
    // stays true for any mix of neighbours. Over white, a mix c then gives c + (1 - c) = 1. With
    // straight alpha the black of the outer ring would leak into the mix and darken the edge.
    ASSERT_TRUE(texture->hasPremultipliedAlpha());
    texture->setAntiAliasTexParameters();
    BlendFunc blend = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                       : BlendFunc::ALPHA_NON_PREMULTIPLIED;

    // Three pixels per texel, so the quad spans 20..44 and filtering has in-between positions to
    // show a fringe at.
    auto quad = makeQuad(Rect(20, 20, size * 3, size * 3), kWhite);
    QuadCommand command;
    command.init(0, texture, textured(), blend, &quad, 1, AffineTransform::IDENTITY);

    renderer.setClearColor(engine::Color4F(1, 1, 1, 1));
    renderer.addCommand(&command);
    drawFrame();
    // Walks one row and one column across the whole quad and some background on both sides, so all
    // four edges are crossed.
    for (int x = 16; x < 48; ++x) {
        SCOPED_TRACE("over white, x = " + std::to_string(x));
        EXPECT_TRUE(pixelNear(x, 32, kWhite, 1));
        EXPECT_TRUE(pixelNear(32, x, kWhite, 1));
    }

    // Over black the same texture shows, with its soft edge: it was really drawn.
    renderer.setClearColor(engine::Color4F(0, 0, 0, 1));
    // The same command can be queued again without a new init; only the clear colour differs from
    // the first frame.
    renderer.addCommand(&command);
    drawFrame();
    // Pixel 21 is the middle of the outermost texel (20..23), which is fully transparent, so it
    // stays black although it lies inside the quad.
    expectProbes({{32, 32, kWhite}, {21, 32, kBlack}, {16, 32, kBlack}});
    // Pixel 24 is the middle of the second texel (23..26) with alpha 128, so about 128 is
    // expected. The wide bounds only tell a soft edge from a missing or a hard one.
    Color4B edge = render_test::pixelAt(24, 32);
    EXPECT_GT(edge.r, 40);
    EXPECT_LT(edge.r, 215);
}

TEST_F(RendererDraws, VertexColourTintsTheTexture) {
    Texture2D* white = makeTexture(2, 2, [](int, int) { return kWhite; });
    struct Case {
        const char* label;
        Color4B vertexColour;
        Color4B expected;  // over black
    };
    // The white texture leaves the vertex colour unchanged, and vertex colours are already
    // premultiplied: {128, 64, 0, 128} is the orange of the first case at half strength. Over
    // opaque black its colour is added as it is, and alpha comes back to 128 + 127 = 255.
    const Case cases[] = {
        {"opaque orange", {255, 128, 0, 255}, {255, 128, 0, 255}},
        {"half-transparent premultiplied", {128, 64, 0, 128}, {128, 64, 0, 255}},
        {"fully transparent", {0, 0, 0, 0}, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto quad = makeQuad(Rect(16, 16, 32, 32), c.vertexColour);
        QuadCommand command;
        command.init(0, white, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1,
                     AffineTransform::IDENTITY);
        renderer.addCommand(&command);
        drawFrame();
        expectProbes({{32, 32, c.expected}, {8, 8, kBlack}});
    }
    white->release();
}

TEST_F(RendererDraws, RepeatWrapShowsThePatternOncePerTextureWidth) {
    // Vertical stripes: left half red, right half blue.
    Texture2D* stripes = makeTexture(4, 4, [](int x, int) { return x < 2 ? kRed : kBlue; });
    struct Case {
        const char* label;
        GLenum wrap;
        std::vector<Probe> probes;
    };
    // The quad is 48 pixels wide and its u runs from 0 to 3, so one texture width takes 16 pixels,
    // 8 per stripe. At x = 28, u is (28.5 - 8) / 16, about 1.28: repeating wraps it to 0.28, red,
    // while clamping stays on the last column, blue.
    const Case cases[] = {
        {"repeat: three periods of 16 pixels",
         GL_REPEAT,
         {{12, 32, kRed}, {20, 32, kBlue}, {28, 32, kRed}, {36, 32, kBlue}, {44, 32, kRed}, {52, 32, kBlue}}},
        {"clamp: the last texel column fills the rest",
         GL_CLAMP_TO_EDGE,
         {{12, 32, kRed}, {20, 32, kBlue}, {28, 32, kBlue}, {44, 32, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Wrapping is a property of the texture, so it is set anew for each case. GLES2 allows
        // GL_REPEAT only for power-of-two sizes, which the 4×4 texture meets.
        stripes->setTexParameters({GL_NEAREST, GL_NEAREST, c.wrap, c.wrap});
        auto quad = makeQuad(Rect(8, 8, 48, 48), kWhite, 0, 0, 3, 3);
        QuadCommand command;
        command.init(0, stripes, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1,
                     AffineTransform::IDENTITY);
        renderer.addCommand(&command);
        drawFrame();
        expectProbes(c.probes, 0);
    }
    stripes->release();
}

TEST_F(RendererDraws, HigherGlobalZDrawsOnTopWhateverTheQueuingOrder) {
    Texture2D* white = makeTexture(2, 2, [](int, int) { return kWhite; });
    auto red = makeQuad(Rect(8, 8, 32, 32), kRed);
    auto green = makeQuad(Rect(24, 24, 32, 32), kGreen);
    auto blue = makeQuad(Rect(16, 16, 16, 16), kBlue);
    QuadCommand redCommand;
    QuadCommand greenCommand;
    QuadCommand blueCommand;
    // Queued red, green, blue with z of 1, 0, 1, so the drawing order must be green, red, blue.
    redCommand.init(1, white, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &red, 1, AffineTransform::IDENTITY);
    greenCommand.init(0, white, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &green, 1,
                      AffineTransform::IDENTITY);
    // Equal z: queued later, drawn later.
    blueCommand.init(1, white, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &blue, 1,
                     AffineTransform::IDENTITY);
    renderer.addCommand(&redCommand);
    renderer.addCommand(&greenCommand);
    renderer.addCommand(&blueCommand);
    drawFrame();
    // (36, 36) lies in red and green, and red wins by its higher z. (30, 30) lies in all three,
    // and blue wins as the later of the two at z 1. The other points show that each square was
    // drawn.
    expectProbes({{36, 36, kRed}, {50, 50, kGreen}, {12, 12, kRed}, {20, 20, kBlue}, {30, 30, kBlue}}, 0);
    white->release();
}

TEST_F(RendererDraws, TrianglesCommandDrawsItsIndexedTriangles) {
    // A square as 4 vertices and 2 triangles, then only the lower-right triangle of it.
    const std::array<engine::V3F_C4B_T2F, 4> verts = greenSquare(16);
    struct Case {
        const char* label;
        uint32_t indexCount;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"both triangles", 6, {{36, 28, kGreen}, {28, 36, kGreen}, {20, 20, kBlack}}},
        {"first triangle only", 3, {{28, 28, kGreen}, {36, 36, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::TrianglesCommand command;
        // The plain colour program samples no texture, so null is passed for it. The model-view
        // moves the square to 24..40.
        command.init(0, nullptr, plainColour(), BlendFunc::ALPHA_PREMULTIPLIED,
                     {verts.data(), kSquareIndices, 4, c.indexCount},
                     AffineTransform::IDENTITY.translated(24, 24));
        renderer.addCommand(&command);
        drawFrame();
        expectProbes(c.probes, 0);
        // Counts the vertices handed over, not the indices: it is 4 even when only three indices
        // are drawn.
        EXPECT_EQ(renderer.getDrawnVertices(), 4u);
    }
}

// Adds two textures that differ in identity and in colour, white and red, so a test can see a
// texture change both in the batch count and in the pixels. The base SetUp runs before they are
// made and the base TearDown after they are released.
class RendererBatches : public render_test::RendererTest {
protected:
    void SetUp() override {
        render_test::RendererTest::SetUp();
        first = makeTexture(2, 2, [](int, int) { return kWhite; });
        second = makeTexture(2, 2, [](int, int) { return kRed; });
    }
    void TearDown() override {
        safeRelease(first);
        safeRelease(second);
        render_test::RendererTest::TearDown();
    }

    Texture2D* first = nullptr;
    Texture2D* second = nullptr;
};

TEST_F(RendererBatches, ConsecutiveQuadsOfTheSameStateShareOneDrawCall) {
    // Each step: (texture 'A' or 'B', blend '=' premultiplied or '+' additive, program 't' textured
    // or 'c' plain colour, global z).
    struct Step {
        char texture;
        char blend;
        char program;
        float z;
    };
    struct Case {
        const char* label;
        std::vector<Step> steps;
        size_t expectedBatches;
    };
    // Joins the pattern to itself the given number of times, keeping its order: {A, B} repeated
    // 500 times is A, B, A, B and so on, 1,000 steps.
    auto repeat = [](std::vector<Step> pattern, int times) {
        std::vector<Step> steps;
        for (int i = 0; i < times; ++i)
            steps.insert(steps.end(), pattern.begin(), pattern.end());
        return steps;
    };
    // A run of the first texture, one of the second, then the first again. The return to the first
    // texture must open a third batch, since at equal z the renderer may not pull equal states
    // together across a different one.
    auto runs = [&](int length) {
        std::vector<Step> steps = repeat({{'A', '=', 't', 0}}, length);
        std::vector<Step> other = repeat({{'B', '=', 't', 0}}, length);
        std::vector<Step> again = repeat({{'A', '=', 't', 0}}, length);
        steps.insert(steps.end(), other.begin(), other.end());
        steps.insert(steps.end(), again.begin(), again.end());
        return steps;
    };
    // A batch goes on only while texture, blend and program all stay the same. In the last case
    // sorting turns A(0), B(1), A(0) into A, A, B, so two batches remain where queuing order would
    // need three.
    const Case cases[] = {
        {"1000 quads, one texture", repeat({{'A', '=', 't', 0}}, 1000), 1},
        {"textures alternating every quad", repeat({{'A', '=', 't', 0}, {'B', '=', 't', 0}}, 500), 1000},
        {"runs of ten per texture", runs(10), 3},
        {"blend change splits", {{'A', '=', 't', 0}, {'A', '+', 't', 0}, {'A', '=', 't', 0}}, 3},
        {"program change splits", {{'A', '=', 't', 0}, {'A', '=', 'c', 0}, {'A', '=', 't', 0}}, 3},
        {"sorting by z regroups the texture",
         {{'A', '=', 't', 0}, {'B', '=', 't', 1}, {'A', '=', 't', 0}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QuadList list(c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            // The remainders keep each 4×4 quad inside the 64×64 frame: the largest x is 59,
            // ending at 63.
            list.quads[i] = makeQuad(Rect(float(i % 60), float(i % 50), 4, 4), kWhite);
            list.commands[i].init(s.z, s.texture == 'A' ? first : second,
                                  s.program == 't' ? textured() : plainColour(),
                                  s.blend == '=' ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ADDITIVE,
                                  &list.quads[i], 1, AffineTransform::IDENTITY);
            renderer.addCommand(&list.commands[i]);
        }
        drawFrame();
        EXPECT_EQ(renderer.getDrawnBatches(), c.expectedBatches);
        // Sharing a draw call must not lose any quads: four vertices each, however they were
        // grouped.
        EXPECT_EQ(renderer.getDrawnVertices(), c.steps.size() * 4);
    }
}

TEST_F(RendererBatches, BatchesSplitWhereTheirVerticesOutgrowSixteenBitIndices) {
    // 20,000 quads are 80,000 vertices: two draws, whether queued one by one or in one command.
    const size_t count = 20000;
    // A 16-bit index reaches 65,536 vertices at most, so 80,000 cannot fit in one draw but do fit
    // in two.
    QuadList list(count);
    for (size_t i = 0; i < count; ++i) {
        list.quads[i] = makeQuad(Rect(float(i % 60), float(i % 50), 2, 2), kWhite);
        list.commands[i].init(0, first, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &list.quads[i], 1,
                              AffineTransform::IDENTITY);
        renderer.addCommand(&list.commands[i]);
    }
    drawFrame();
    EXPECT_EQ(renderer.getDrawnBatches(), 2u);
    EXPECT_EQ(renderer.getDrawnVertices(), count * 4);

    // The same quads as one command, which alone exceeds the limit, so the renderer has to cut
    // inside a command and not just between commands.
    QuadCommand all;
    all.init(0, first, textured(), BlendFunc::ALPHA_PREMULTIPLIED, list.quads.data(), count,
             AffineTransform::IDENTITY);
    renderer.addCommand(&all);
    drawFrame();
    EXPECT_EQ(renderer.getDrawnBatches(), 2u);
    EXPECT_EQ(renderer.getDrawnVertices(), count * 4);
    // The last quad of the second draw lands where it should.
    EXPECT_TRUE(pixelNear(59 % 60, 49 % 50, kWhite, 0));
}

TEST_F(RendererBatches, QuadsAndIndexedTrianglesOfOneStateShareADrawEachInPlace) {
    // 'q' a quad, 't' a square of two indexed triangles, side by side in queuing order; all are
    // untextured plain colour, so every order is one draw whose shapes each keep their own corners.
    const std::array<engine::V3F_C4B_T2F, 4> square = greenSquare(8);
    for (const std::string order : {"qtq", "tqq", "qqt", "tqtq"}) {
        SCOPED_TRACE(order);
        // Both lists get a slot for each letter, so index i serves either kind and the slots of
        // the other kind are simply never queued.
        QuadList quads(order.size());
        std::vector<engine::TrianglesCommand> triangles(order.size());
        std::vector<Probe> probes;
        for (size_t i = 0; i < order.size(); ++i) {
            // Shapes are 8 wide at a step of 16, starting at x = 4. With four of them the last
            // spans 52..60 and still fits in the frame.
            const float x = 4 + 16 * static_cast<float>(i);
            if (order[i] == 'q') {
                quads.quads[i] = makeQuad(Rect(x, 4, 8, 8), kRed);
                quads.commands[i].init(0, nullptr, plainColour(), BlendFunc::ALPHA_PREMULTIPLIED,
                                       &quads.quads[i], 1, AffineTransform::IDENTITY);
                renderer.addCommand(&quads.commands[i]);
            } else {
                // All triangle commands share one set of vertices and differ only in their
                // model-view, yet they must land apart within a single draw.
                triangles[i].init(0, nullptr, plainColour(), BlendFunc::ALPHA_PREMULTIPLIED,
                                  {square.data(), kSquareIndices, 4, 6}, AffineTransform::IDENTITY.translated(x, 4));
                renderer.addCommand(&triangles[i]);
            }
            const int left = static_cast<int>(x);
            // The first two probes sit near opposite corners of the shape, one in each of its
            // triangles; the third is in the gap to its right. Indices pointing at another shape's
            // vertices would leave a corner unpainted or fill a gap.
            probes.push_back({left + 1, 5, order[i] == 'q' ? kRed : kGreen});
            probes.push_back({left + 6, 10, order[i] == 'q' ? kRed : kGreen});
            probes.push_back({left + 11, 8, kBlack});
        }
        drawFrame();
        EXPECT_EQ(renderer.getDrawnBatches(), 1u);
        EXPECT_EQ(renderer.getDrawnVertices(), order.size() * 4);
        expectProbes(probes, 0);
    }
}

TEST_F(RendererBatches, TrianglesFromCustomCommandsJoinWhileTextureBlendAndUniformsMatch) {
    // Each polygon is a 16-unit square drawn by its own custom command through the renderer, moved by
    // its model-view; 'q' is a sprite quad queued between two of them.
    struct Polygon {
        char kind;  // 'p' polygon, 'q' quad
        Texture2D* texture;
        Color4B colour;  // the polygon's "u_color"
        BlendFunc blend;
        float x, y;
    };
    struct Case {
        const char* label;
        std::vector<Polygon> polygons;
        size_t expectedBatches;
    };
    const BlendFunc premultiplied = BlendFunc::ALPHA_PREMULTIPLIED;
    // Each polygon makes its own program state, so the single batch of the first case shows that
    // states are matched by their uniform values and not by identity. In the last case the sprite
    // uses another program, which ends the polygons' batch and keeps the second polygon from
    // joining the first.
    const Case cases[] = {
        {"same texture and colour",
         {{'p', first, kWhite, premultiplied, 8, 8}, {'p', first, kWhite, premultiplied, 40, 40}},
         1},
        {"colours differ",
         {{'p', first, kGreen, premultiplied, 8, 8}, {'p', first, kBlue, premultiplied, 40, 40}},
         2},
        {"textures differ",
         {{'p', first, kWhite, premultiplied, 8, 8}, {'p', second, kWhite, premultiplied, 40, 40}},
         2},
        {"blends differ",
         {{'p', first, kWhite, premultiplied, 8, 8}, {'p', first, kWhite, BlendFunc::ADDITIVE, 40, 40}},
         2},
        {"a sprite between",
         {{'p', first, kWhite, premultiplied, 8, 8},
          {'q', first, kWhite, premultiplied, 40, 8},
          {'p', first, kWhite, premultiplied, 40, 40}},
         3},
    };
    // Six unindexed corners, two triangles. As in the textures' top-down rows, v is 1 at the
    // bottom and 0 at the top.
    const std::vector<engine::Vec2> square = {{0, 0}, {16, 0}, {16, 16}, {0, 0}, {16, 16}, {0, 16}};
    const std::vector<engine::Tex2F> uv = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const size_t n = c.polygons.size();
        // Sized once, because the queue and the callbacks below keep pointers to the elements.
        std::vector<engine::CustomCommand> customs(n);
        std::vector<engine::GLProgramState*> states(n, nullptr);
        QuadList quads(n);
        for (size_t i = 0; i < n; ++i) {
            const Polygon& p = c.polygons[i];
            const AffineTransform moved = AffineTransform::IDENTITY.translated(p.x, p.y);
            if (p.kind == 'q') {
                quads.quads[i] = makeQuad(Rect(p.x, p.y, 16, 16), p.colour);
                quads.commands[i].init(0, p.texture, textured(), p.blend, &quads.quads[i], 1,
                                       AffineTransform::IDENTITY);
                renderer.addCommand(&quads.commands[i]);
                continue;
            }
            states[i] = uniformColourState(p.colour);
            ASSERT_NE(states[i], nullptr);
            customs[i].init(0, moved);
            // Declares that the callback draws only through the renderer, so a batch may stay open
            // across this command. Without it pending triangles are drawn before the callback
            // runs, and two polygons could not join.
            customs[i].drawsThroughRenderer = true;
            engine::GLProgramState* state = states[i];
            const engine::CustomCommand* command = &customs[i];
            // Runs in drawFrame, after this loop has ended, so the loop's own variables state,
            // command and p are captured by value. The rest is captured by reference and outlives
            // the frame.
            customs[i].func = [&, state, command, p](const engine::Mat4&) {
                renderer.drawTriangles(state, p.texture, p.blend, command->getModelView(), square.data(),
                                       uv.data(), square.size());
            };
            renderer.addCommand(&customs[i]);
        }
        drawFrame();
        EXPECT_EQ(renderer.getDrawnBatches(), c.expectedBatches);
        size_t vertices = 0;
        // Quads count 4 vertices, polygons all 6 of theirs since they carry no indices.
        for (const Polygon& p : c.polygons)
            vertices += p.kind == 'q' ? 4 : square.size();
        EXPECT_EQ(renderer.getDrawnVertices(), vertices);
        // Every polygon where its model-view put it, in its texture times its colour.
        for (const Polygon& p : c.polygons) {
            // Sprites and additive polygons are checked by the counts only. The red texture is
            // used with a white tint alone, so its product is plain red.
            if (p.kind == 'p' && p.blend == premultiplied) {
                EXPECT_TRUE(pixelNear(int(p.x) + 8, int(p.y) + 8, p.texture == first ? p.colour : kRed, 2));
            }
        }
        // Lies in the gap between the squares at 8..24 and 40..56, so it catches a polygon
        // stretched or left between its neighbours.
        EXPECT_TRUE(pixelNear(30, 30, kBlack, 0));
        // Entries of sprites are still null here; only polygons were given a state.
        for (engine::GLProgramState* state : states)
            safeRelease(state);
    }
}

TEST_F(RendererBatches, TrianglesFromACustomCommandSplitWhereTheyOutgrowSixteenBitIndices) {
    engine::GLProgramState* state = uniformColourState(kWhite);
    ASSERT_NE(state, nullptr);
    // One triangle more than a draw call holds whole triangles of; the last one lands apart.
    const size_t triangles = engine::Renderer::kMaxBatchVertices / 3 + 1;
    std::vector<engine::Vec2> positions;
    // All but the last triangle are tiny and pile up in the corner, so a pixel near (44, 44) can
    // come only from the second draw.
    for (size_t i = 0; i + 1 < triangles; ++i)
        positions.insert(positions.end(), {{0, 0}, {1, 0}, {0, 1}});
    positions.insert(positions.end(), {{40, 40}, {60, 40}, {40, 60}});
    // Default coordinates will do, as every texel of the first texture is white.
    const std::vector<engine::Tex2F> uv(positions.size());
    engine::CustomCommand custom;
    custom.init(0);
    custom.drawsThroughRenderer = true;
    custom.func = [&](const engine::Mat4&) {
        renderer.drawTriangles(state, first, BlendFunc::ALPHA_PREMULTIPLIED, custom.getModelView(),
                               positions.data(), uv.data(), positions.size());
    };
    renderer.addCommand(&custom);
    drawFrame();
    EXPECT_EQ(renderer.getDrawnBatches(), 2u);
    EXPECT_EQ(renderer.getDrawnVertices(), positions.size());
    EXPECT_TRUE(pixelNear(44, 44, kWhite, 2));
    safeRelease(state);
}

// Drawn in parts, batches hold at most a part's vertices, quads and custom triangles alike, and the
// frame comes out as drawn whole; the next frame draws whole again.
TEST_F(RendererBatches, DrawingInPartsSplitsBatchesAtThePartAndLeavesThePixelsAsTheyWere) {
    engine::GLProgramState* state = uniformColourState(Color4B{0, 0, 128, 128});
    ASSERT_NE(state, nullptr);
    // 1,000 overlapping half-transparent quads in changing colours, so that any change of order shows,
    // then 1,000 custom triangles.
    const size_t count = 1000;
    QuadList list(count);
    for (size_t i = 0; i < count; ++i) {
        // Runs through 0..127, so red and green stay below the alpha of 128 and the colour is
        // valid as premultiplied. For i = 20 it is 140 % 128 = 12, giving red 12 and green 115.
        const auto level = static_cast<uint8_t>(i * 7 % 128);
        // Steps of 13 and 29 scatter the quads over the frame so that they overlap; the largest
        // offset, 57, plus 6 still ends inside the 64 pixels.
        list.quads[i] = makeQuad(Rect(float(i * 13 % 58), float(i * 29 % 58), 6, 6),
                                 Color4B{level, static_cast<uint8_t>(127 - level), 64, 128});
        list.commands[i].init(0, first, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &list.quads[i], 1,
                              AffineTransform::IDENTITY);
    }
    std::vector<engine::Vec2> positions;
    for (size_t i = 0; i < count; ++i) {
        const float x = float(i * 17 % 56);
        const float y = float(i * 31 % 56);
        positions.insert(positions.end(), {{x, y}, {x + 8, y}, {x, y + 8}});
    }
    const std::vector<engine::Tex2F> uv(positions.size());
    engine::CustomCommand begin;
    engine::CustomCommand triangles;
    engine::CustomCommand end;
    // The switches are queued like any other command, so their z places them: on at -1, quads at
    // 0, triangles at 1, off at 2. All drawing of the frame falls between the two.
    begin.init(-1);
    begin.func = [&](const engine::Mat4&) { renderer.setDrawingInParts(true); };
    triangles.init(1);
    triangles.drawsThroughRenderer = true;
    triangles.func = [&](const engine::Mat4&) {
        renderer.drawTriangles(state, first, BlendFunc::ALPHA_PREMULTIPLIED, triangles.getModelView(),
                               positions.data(), uv.data(), positions.size());
    };
    end.init(2);
    end.func = [&](const engine::Mat4&) { renderer.setDrawingInParts(false); };
    // Queues the same scene with or without the switches, so any difference in pixels comes from
    // the splitting alone.
    auto queue = [&](bool inParts) {
        if (inParts)
            renderer.addCommand(&begin);
        for (QuadCommand& command : list.commands)
            renderer.addCommand(&command);
        renderer.addCommand(&triangles);
        if (inParts)
            renderer.addCommand(&end);
    };
    auto frame = [&] {
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(
            engine::GLContext::readPixels(0, 0, render_test::kFrameSize, render_test::kFrameSize, pixels));
        return pixels;
    };
    const size_t part = engine::Renderer::kPartVertices;
    // Both divisions round up. Quads are taken to fill a part completely, while triangles use the
    // part cut down to whole triangles: were a part 1,000 vertices, a batch would hold 999, and
    // 3,000 vertices would need (3000 + 998) / 999 = 4 batches.
    const size_t quadBatches = (count * 4 + part - 1) / part;
    const size_t triangleBatches = (count * 3 + part / 3 * 3 - 1) / (part / 3 * 3);

    queue(false);
    drawFrame();
    // One batch of quads and one of triangles. This frame is the reference for the pixels and
    // shows that the whole scene stays within the normal limits.
    EXPECT_EQ(renderer.getDrawnBatches(), 2u);
    const std::vector<uint8_t> whole = frame();
    queue(true);
    drawFrame();
    EXPECT_EQ(renderer.getDrawnBatches(), quadBatches + triangleBatches);
    EXPECT_EQ(renderer.getDrawnVertices(), count * 4 + positions.size());
    EXPECT_TRUE(frame() == whole) << "the frame drawn in parts differs from the one drawn whole";
    // A frame whose parts were never ended draws whole again after it.
    renderer.addCommand(&begin);
    drawFrame();
    queue(false);
    drawFrame();
    EXPECT_EQ(renderer.getDrawnBatches(), 2u);
    safeRelease(state);
}

TEST_F(RendererBatches, CustomCommandDrawingItselfSeesTheTrianglesBeforeItDrawn) {
    engine::GLProgramState* state = uniformColourState(kWhite);
    ASSERT_NE(state, nullptr);
    const engine::Vec2 triangle[] = {{0, 0}, {32, 0}, {0, 32}};
    const engine::Tex2F uv[3] = {};
    engine::CustomCommand batched;
    engine::CustomCommand own;
    batched.init(0);
    batched.drawsThroughRenderer = true;
    batched.func = [&](const engine::Mat4&) {
        renderer.drawTriangles(state, first, BlendFunc::ALPHA_PREMULTIPLIED, batched.getModelView(), triangle,
                               uv, 3);
    };
    // Recorded inside the callback, because the total after the frame could not tell whether the
    // triangles were drawn before or after it.
    size_t batchesSeenByOwn = 0;
    // Leaves drawsThroughRenderer unset, unlike the command before it, so the renderer has to
    // submit the waiting triangles before it runs this callback.
    own.init(0);
    own.func = [&](const engine::Mat4&) { batchesSeenByOwn = renderer.getDrawnBatches(); };
    renderer.addCommand(&batched);
    renderer.addCommand(&own);
    drawFrame();
    EXPECT_EQ(batchesSeenByOwn, 1u);
    EXPECT_TRUE(pixelNear(4, 4, kWhite, 2));
    safeRelease(state);
}

class RendererQueue : public render_test::RendererTest {};

TEST_F(RendererQueue, CustomCommandsRunInGlobalZOrderWithGroupsSortedInside) {
    std::vector<std::string> calls;
    std::vector<engine::Mat4> projections;
    struct Named {
        engine::CustomCommand command;
        std::string name;
    };
    Named a, b, c, inner1, inner2;
    for (Named* n : {&a, &b, &c, &inner1, &inner2}) {
        // n is copied, since the loop variable is gone when the callback runs. The name is read
        // through it only then, which is why names can be assigned after this loop.
        n->command.func = [n, &calls, &projections](const engine::Mat4& projection) {
            calls.push_back(n->name);
            projections.push_back(projection);
        };
    }
    a.name = "a z=1";
    b.name = "b z=-1";
    c.name = "c z=1 queued after a";
    inner1.name = "group member z=5";
    inner2.name = "group member z=-5";
    a.command.init(1);
    b.command.init(-1);
    c.command.init(1);
    inner1.command.init(5);
    inner2.command.init(-5);
    engine::GroupCommand group;
    // The group's own z places it as a whole, between b at -1 and a at 1. Its members' z of 5 and
    // -5 sort them only against each other; otherwise the first would run last of all.
    group.init(0);

    renderer.addCommand(&a.command);
    // Commands added between pushGroup and popGroup go into the group; those added after it go
    // back to the outer queue.
    renderer.pushGroup(&group);
    renderer.addCommand(&inner1.command);
    renderer.addCommand(&inner2.command);
    renderer.popGroup();
    renderer.addCommand(&b.command);
    renderer.addCommand(&c.command);
    drawFrame();

    // a and c share z 1 and keep their queuing order, although b was queued between them and runs
    // first.
    const std::vector<std::string> expected = {"b z=-1", "group member z=-5", "group member z=5", "a z=1",
                                               "c z=1 queued after a"};
    EXPECT_EQ(calls, expected);
    for (const engine::Mat4& p : projections)
        EXPECT_EQ(p, renderer.getProjection());

    // The queue is empty after a frame.
    calls.clear();
    // Nothing was queued since the last frame, so a callback running now would mean that old
    // commands were kept.
    drawFrame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(RendererQueue, CustomCommandEndsTheBatchBeforeIt) {
    Texture2D* white = makeTexture(2, 2, [](int, int) { return kWhite; });
    auto quad = makeQuad(Rect(0, 0, 8, 8), kWhite);
    QuadCommand before;
    QuadCommand after;
    // The two commands match in everything, so they would share one draw if nothing stood between
    // them.
    before.init(0, white, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, AffineTransform::IDENTITY);
    after.init(0, white, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, AffineTransform::IDENTITY);
    engine::CustomCommand custom;
    size_t batchesSeenByCustom = 0;
    custom.init(0);
    custom.func = [&](const engine::Mat4&) { batchesSeenByCustom = renderer.getDrawnBatches(); };
    renderer.addCommand(&before);
    renderer.addCommand(&custom);
    renderer.addCommand(&after);
    drawFrame();
    // The first quad was already drawn when the callback ran. The final total of 2 is the two
    // quads apart; a custom command adds nothing to it unless it reports its own draws.
    EXPECT_EQ(batchesSeenByCustom, 1u);
    EXPECT_EQ(renderer.getDrawnBatches(), 2u);
    white->release();
}

}  // namespace
