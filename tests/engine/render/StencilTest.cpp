/*
 * Draws clipped quads into a real frame and reads pixels back to check which parts of the content
 * a stencil lets through. A test queues a clip in a fixed order: begin() opens the group and
 * starts the stencil write, the stencil quads follow, content() switches to drawing through the
 * stencil, and end() closes the clip and pops the group. The fixture keeps the quads and commands
 * alive in deques, because the renderer is handed their addresses and uses them in drawFrame().
 * Expected colours are compared with zero tolerance, so the cut must fall on an exact pixel column
 * or row.
 */
#include <deque>

#include "RenderTestSupport.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GroupCommand.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/StencilCommand.h"

using engine::AffineTransform;
using engine::BlendFunc;
using engine::Color4B;
using engine::QuadCommand;
using engine::Rect;
using engine::StencilCommand;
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

engine::GLProgram* textured() {
    return engine::GLProgramCache::getInstance()->getGLProgram("PositionTextureColor");
}

// A clip queued the way a clipping node queues it: group, write the stencil, content, end.
struct Clip {
    // The renderer is given the addresses of these members, so a Clip must stay in place until
    // drawFrame() has run.
    engine::GroupCommand group;
    StencilCommand beginWrite, beginContent, end;
};

class StencilClipping : public render_test::RendererTest {
protected:
    void SetUp() override {
        render_test::RendererTest::SetUp();
        white = makeTexture(2, 2, [](int, int) { return kWhite; });
        // Left half opaque, right half fully transparent.
        halfOpaque = makeTexture(4, 4, [](int x, int) { return x < 2 ? kRed : Color4B{0, 0, 0, 0}; });
        // Nearest sampling keeps alpha at exactly 0 or 1; linear filtering would put a ramp of
        // partial alpha across the edge.
        halfOpaque->setAliasTexParameters();
    }
    void TearDown() override {
        safeRelease(white);
        safeRelease(halfOpaque);
        render_test::RendererTest::TearDown();
    }
    // Opens the clip and leaves the renderer in the stencil-writing phase, so whatever is queued
    // before content() shapes the stencil. The group is pushed before the first command and popped
    // only in end(), so nested clips must close innermost first.
    void begin(Clip& clip, float threshold, bool inverted) {
        clip.group.init(0);
        clip.beginWrite.init(0, StencilCommand::Phase::BeginWrite, threshold, inverted);
        clip.beginContent.init(0, StencilCommand::Phase::BeginContent);
        clip.end.init(0, StencilCommand::Phase::End);
        renderer.pushGroup(&clip.group);
        renderer.addCommand(&clip.beginWrite);
    }
    void content(Clip& clip) { renderer.addCommand(&clip.beginContent); }
    void end(Clip& clip) {
        renderer.addCommand(&clip.end);
        renderer.popGroup();
    }
    // Stores the quad before the command that points at it, and returns a command that is not
    // queued yet. Both entries must survive until the frame is drawn.
    QuadCommand& quad(Texture2D* texture, const Rect& rect, const Color4B& colour) {
        quads.push_back(makeQuad(rect, colour));
        commands.emplace_back();
        commands.back().init(0, texture, textured(), BlendFunc::ALPHA_PREMULTIPLIED, &quads.back(), 1,
                             AffineTransform::IDENTITY);
        return commands.back();
    }
    void queue(Texture2D* texture, const Rect& rect, const Color4B& colour) {
        renderer.addCommand(&quad(texture, rect, colour));
    }
    Texture2D* white = nullptr;
    Texture2D* halfOpaque = nullptr;
    // Deques: commands keep pointing at their quads while more are added.
    std::deque<engine::V3F_C4B_T2F_Quad> quads;
    std::deque<QuadCommand> commands;
};

TEST_F(StencilClipping, ContentShowsOnlyWhereTheStencilMarks) {
    struct Case {
        const char* label;
        bool texturedStencil;  // the half-transparent texture over the whole frame, else a white left half
        float threshold;
        bool inverted;
        Color4B left;   // expected colour left of x = 32
        Color4B right;  // and right of it
    };
    // Threshold 1 turns the alpha test off, so even transparent texels mark the stencil. At 0.5 a
    // texel with alpha 1 marks and one with alpha 0 does not.
    const Case cases[] = {
        {"quad stencil", false, 1.0f, false, kGreen, kBlack},
        {"quad stencil, inverted", false, 1.0f, true, kBlack, kGreen},
        {"textured stencil without threshold marks its whole quad", true, 1.0f, false, kGreen, kGreen},
        {"textured stencil with threshold marks its opaque texels", true, 0.5f, false, kGreen, kBlack},
        {"textured stencil with threshold, inverted", true, 0.5f, true, kBlack, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous case's frame has been drawn, so nothing queued still points into these
        // deques.
        quads.clear();
        commands.clear();
        Clip clip;
        begin(clip, c.threshold, c.inverted);
        if (c.texturedStencil) {
            queue(halfOpaque, Rect(0, 0, 64, 64), kWhite);
        } else {
            // The stencil is red and the content green, so a stencil leaking into the colour
            // buffer would show up as a wrong colour.
            queue(white, Rect(0, 0, 32, 64), kRed);
        }
        content(clip);
        queue(white, Rect(0, 0, 64, 64), kGreen);
        end(clip);
        drawFrame();
        // The stencil itself never reaches the colour buffer; the cut is exactly at its edge.
        for (int y : {4, 32, 60}) {
            EXPECT_TRUE(pixelNear(2, y, c.left, 0));
            EXPECT_TRUE(pixelNear(31, y, c.left, 0));
            EXPECT_TRUE(pixelNear(32, y, c.right, 0));
            EXPECT_TRUE(pixelNear(62, y, c.right, 0));
        }
    }
}

TEST_F(StencilClipping, NestedClipsIntersectAndUnwindInOrder) {
    Clip outer;
    Clip inner;
    begin(outer, 1.0f, false);
    queue(white, Rect(0, 0, 32, 64), kWhite);  // outer: left half
    content(outer);
    begin(inner, 1.0f, false);
    queue(white, Rect(0, 0, 64, 32), kWhite);  // inner: bottom half
    content(inner);
    queue(white, Rect(0, 0, 64, 64), kGreen);  // bottom-left only
    end(inner);
    // Reaches from y = 40 to 64 over the full width. It shows only if ending the inner clip brings
    // back the outer stencil alone, since the inner one covers just y below 32.
    queue(white, Rect(0, 40, 64, 24), kBlue);  // outer's content again: top-left only
    end(outer);
    queue(white, Rect(56, 56, 8, 8), kWhite);  // no clip left
    drawFrame();
    const struct {
        int x, y;
        Color4B expected;
    } probes[] = {
        {16, 16, kGreen}, {48, 16, kBlack}, {16, 48, kBlue},
        {48, 48, kBlack}, {60, 60, kWhite}, {16, 36, kBlack},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(pixelNear(p.x, p.y, p.expected, 0));

    // A later frame starts unclipped.
    quads.clear();
    commands.clear();
    // A full-frame quad probed at (48, 48), which was clipped away above, shows that no stencil
    // state carries over.
    queue(white, Rect(0, 0, 64, 64), kRed);
    drawFrame();
    EXPECT_TRUE(pixelNear(48, 48, kRed, 0));
}

}  // namespace
