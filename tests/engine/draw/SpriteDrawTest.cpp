// Sprites drawn offscreen: placement, texture coordinates, colour, flips, filtering, wrapping, programs.

#include <string>

#include "DrawTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

using draw_test::pixelNear;
using engine::Color4B;
using engine::Sprite;
using engine::Texture2D;

namespace {

// Draws sprites from small textures with known texels and compares the resulting pixels with
// values worked out by hand. Many tests start from quadrantSprite(), change one property, draw a
// frame and check the four quarters with expectQuarters(). PictureSprite serves the test of
// subclass initialisation, where init() chooses one of four ways to get the same picture. Sample
// points are in frame pixels with y upwards, while texel rows and texture rectangles count from
// the top.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// The usual subclass: create() runs its own init(), which picks the picture through one of Sprite's
// initialisers (which must not call init() back).
class PictureSprite : public Sprite {
public:
    enum class Source { FrameName, Frame, File, Texture };

    // The constructor has to store the source before init() runs, because init() switches on it.
    static PictureSprite* create(Source source) {
        auto* sprite = new PictureSprite(source);
        return engine::autoreleaseOrDestroy(sprite, sprite->init());
    }
    // The count shows whether an initialiser came back here: init() is virtual, so such a call
    // would land in this override and pick the picture again.
    bool init() override {
        ++initCalls;
        const std::string file = draw_test::fixture("tall.png");
        switch (_source) {
            // Both frame routes look the name up in the sprite-frame cache, so a sheet holding
            // tall.png must be loaded before create().
            case Source::FrameName:
                return initWithSpriteFrameName("tall.png");
            case Source::Frame:
                return initWithSpriteFrame(
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("tall.png"));
            case Source::File:
                return initWithFile(file);
            case Source::Texture:
                return initWithTexture(engine::TextureCache::getInstance()->addImage(file),
                                       engine::Rect(0, 0, 10, 20));
        }
        // Reached only with a value outside the enumerators, since each case returns.
        return false;
    }

    int initCalls = 0;

private:
    // Private, so code outside the class gets its sprites through create(), with init() already
    // run.
    explicit PictureSprite(Source source) : _source(source) {}
    Source _source;
};

class SpriteDraw : public draw_test::DrawTest {
protected:
    // 2×2 texels: red top-left, green top-right, blue bottom-left, white bottom-right.
    Texture2D* quadrants() {
        // Row 0 is the top of the picture, which is why y == 0 gives the red and green texels.
        Texture2D* texture = draw_test::makeTexture("quadrants", 2, 2, [](int x, int y) {
            return y == 0 ? (x == 0 ? kRed : kGreen) : (x == 0 ? kBlue : kWhite);
        });
        // Nearest sampling keeps each enlarged texel one solid colour; linear filtering would
        // blend neighbours across the quarters.
        texture->setAliasTexParameters();
        return texture;
    }
    // A sprite of the quadrants, 40×40 window units with its lower-left corner at (100, 100).
    Sprite* quadrantSprite() {
        Sprite* sprite = Sprite::createWithTexture(quadrants());
        // Two texels times 20 give 40 units; centred on 120 they run from 100 to 140.
        sprite->setScale(20);
        sprite->setPosition(120, 120);
        scene()->addChild(sprite);
        return sprite;
    }
    // Samples the middle of each 20×20 quarter: top-left, top-right, bottom-left, bottom-right.
    void expectQuarters(const Color4B& tl, const Color4B& tr, const Color4B& bl, const Color4B& br) {
        EXPECT_TRUE(pixelNear(110, 130, tl));
        EXPECT_TRUE(pixelNear(130, 130, tr));
        EXPECT_TRUE(pixelNear(110, 110, bl));
        EXPECT_TRUE(pixelNear(130, 110, br));
    }
};

TEST_F(SpriteDraw, ShowsItsTextureRightWayUpAroundItsAnchor) {
    Sprite* sprite = quadrantSprite();
    // The content size is the unscaled one, so the scale of 20 does not show in it.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(2, 2));
    drawFrame();
    expectQuarters(kRed, kGreen, kBlue, kWhite);
    // Exactly the 40×40 square: the pixels just outside stay clear.
    EXPECT_TRUE(pixelNear(100, 100, kBlue));
    EXPECT_TRUE(pixelNear(99, 100, kBlack));
    // Pixel 139 is the last one inside, as the square covers 100 up to but not including 140.
    EXPECT_TRUE(pixelNear(139, 139, kGreen));
    EXPECT_TRUE(pixelNear(140, 139, kBlack));
    EXPECT_TRUE(pixelNear(139, 140, kBlack));
}

TEST_F(SpriteDraw, FlipsMirrorThePicture) {
    struct Case {
        const char* label;
        bool flipX, flipY;
        Color4B tl, tr, bl, br;
    };
    const Case cases[] = {
        {"flipped x", true, false, kGreen, kRed, kWhite, kBlue},
        {"flipped y", false, true, kBlue, kWhite, kRed, kGreen},
        {"flipped both", true, true, kWhite, kBlue, kGreen, kRed},
    };
    Sprite* sprite = quadrantSprite();
    // One sprite serves all the cases. Each sets both flips, so nothing carries over, and a flip
    // changed after a draw has to show in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        drawFrame();
        expectQuarters(c.tl, c.tr, c.bl, c.br);
    }
}

TEST_F(SpriteDraw, ColourTintsAndOpacityFadesThePremultipliedPicture) {
    struct Case {
        const char* label;
        engine::Color3B colour;
        uint8_t opacity;
        Color4B white, red;  // what the white and the red quarter show over black
    };
    // Each channel is texel × colour × opacity / 255. With {0, 200, 100} at opacity 128, white
    // gives 200 × 128 / 255 = 100 and 100 × 128 / 255 = 50, while red keeps only its red channel,
    // times 0, so black. Alpha stays 255 because the background is opaque.
    const Case cases[] = {
        {"untinted", {255, 255, 255}, 255, kWhite, kRed},
        {"tinted orange", {255, 128, 0}, 255, {255, 128, 0, 255}, kRed},
        {"half opacity", {255, 255, 255}, 128, {128, 128, 128, 255}, {128, 0, 0, 255}},
        {"tinted and faded", {0, 200, 100}, 128, {0, 100, 50, 255}, kBlack},
    };
    Sprite* sprite = quadrantSprite();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sprite->setColor(c.colour);
        sprite->setOpacity(c.opacity);
        drawFrame();
        EXPECT_TRUE(pixelNear(130, 110, c.white));
        EXPECT_TRUE(pixelNear(110, 130, c.red));
    }
}

TEST_F(SpriteDraw, ColourAndOpacityCascadeFromTheParent) {
    engine::Node* parent = engine::Node::create();
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    scene()->addChild(parent);
    Sprite* sprite = Sprite::createWithTexture(quadrants());
    sprite->setScale(20);
    sprite->setPosition(120, 120);
    parent->addChild(sprite);
    // Set after the child was attached, so the change has to travel down to an existing child. Its
    // own colour and opacity are left alone.
    parent->setColor(engine::Color3B(255, 0, 255));
    parent->setOpacity(128);
    drawFrame();
    // The white quarter times (255, 0, 255) at opacity 128 leaves 128 in red and blue and nothing
    // in green.
    EXPECT_TRUE(pixelNear(130, 110, Color4B(128, 0, 128, 255)));
}

TEST_F(SpriteDraw, WhiteEdgeScaledWithLinearFilteringHasNoDarkFringe) {
    // White on white makes a fringe visible: with premultiplied blending a white texel of coverage
    // a gives a + (1 − a) = 1, whatever a is. Colour not multiplied by its alpha, or multiplied
    // twice, would miss that sum and show as a darker edge.
    director()->getRenderer()->setClearColor(engine::Color4F(1, 1, 1, 1));
    Sprite* sprite = Sprite::create(draw_test::fixture("white_edge.png"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    // Linear filtering is what mixes edge texels with their clear neighbours; with nearest
    // sampling the test would not exercise the blend.
    sprite->getTexture()->setAntiAliasTexParameters();
    sprite->setScale(3);
    // The 24 pixels run from 88.5 to 112.5, so the loops from 86 to 115 start and end on plain
    // background and cross both edges.
    sprite->setPosition(100.5f, 100.5f);
    scene()->addChild(sprite);
    drawFrame();
    // The picture spans 24×24 pixels around (100.5, 100.5); every row across its edge stays white.
    for (int x = 86; x <= 115; ++x) {
        EXPECT_TRUE(pixelNear(x, 100, kWhite, 1)) << "column " << x;
    }
    for (int y = 86; y <= 115; ++y) {
        EXPECT_TRUE(pixelNear(100, y, kWhite, 1)) << "row " << y;
    }
}

TEST_F(SpriteDraw, RectangleBeyondARepeatingTextureTilesIt) {
    Texture2D* texture = quadrants();
    // The rectangle below reaches twice the texture's size, so its coordinates run from 0 to 2.
    // Repeat wrapping turns the part above 1 into a second copy; clamping would smear the last
    // texels.
    texture->setTexParameters({GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT});
    // Four texels at scale 10 cover 40 pixels, which is two copies of 20.
    Sprite* sprite = Sprite::createWithTexture(texture, engine::Rect(0, 0, 4, 4));
    sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setScale(10);
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    drawFrame();
    // Two copies in each direction, 20×20 pixels each; quarter colours repeat every 20 pixels.
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        const int o = copy * 20;
        EXPECT_TRUE(pixelNear(105 + o, 135, kRed));
        EXPECT_TRUE(pixelNear(115 + o, 135, kGreen));
        EXPECT_TRUE(pixelNear(105 + o, 105, kBlue));
        // The offset goes on both axes here, so the second pass samples (135, 125) and checks the
        // upper row of copies too.
        EXPECT_TRUE(pixelNear(115 + o, 105 + o, kWhite));
    }
}

TEST_F(SpriteDraw, TextureRectangleShowsOnlyThatPart) {
    // Starts at texel column 1 and is one wide and two high. Centred on 120 at scale 20, it covers
    // x from 110 to 130 and y from 100 to 140.
    Sprite* sprite = Sprite::createWithTexture(quadrants(), engine::Rect(1, 0, 1, 2));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(1, 2));
    sprite->setScale(20);
    sprite->setPosition(120, 120);
    scene()->addChild(sprite);
    drawFrame();
    // The right column (green over white) fills 20×40 pixels from x = 110.
    EXPECT_TRUE(pixelNear(115, 130, kGreen));
    EXPECT_TRUE(pixelNear(125, 110, kWhite));
    EXPECT_TRUE(pixelNear(109, 120, kBlack));
    EXPECT_TRUE(pixelNear(130, 120, kBlack));
}

TEST_F(SpriteDraw, ProgramStateUniformsReachTheDraw) {
    engine::GLProgram* program = engine::GLProgramCache::getInstance()->getGLProgram(
        engine::GLProgramCache::SHADER_NAME_POSITION_TEXTURE_U_COLOR);
    engine::GLProgramState* state = engine::GLProgramState::create(program);
    state->setUniformVec4("u_color", engine::Color4F(0, 1, 0, 1));
    Sprite* sprite = quadrantSprite();
    // Keeps its default program, so it shows that the uniform stays with the one sprite. It covers
    // x from 200 to 240, and (210, 130) lies in its red quarter.
    Sprite* batched = Sprite::createWithTexture(quadrants());
    batched->setScale(20);
    batched->setPosition(220, 120);
    scene()->addChild(batched);
    // Given after the sprite joined the scene, so the state has to take effect on a node already
    // in place.
    sprite->setGLProgramState(state);
    EXPECT_EQ(sprite->getGLProgram(), program);
    drawFrame();
    // u_color × texture: only the green channel survives; the other sprite is unaffected.
    expectQuarters(kBlack, kGreen, kBlack, kGreen);
    EXPECT_TRUE(pixelNear(210, 130, kRed));
    // The differing program state splits the two sprites into separate batches.
    EXPECT_EQ(director()->getRenderer()->getDrawnBatches(), 2u);

    // Null puts the sprite back on its default program; the count of one below shows that both
    // sprites are batched together again.
    sprite->setGLProgramState(nullptr);
    drawFrame();
    expectQuarters(kRed, kGreen, kBlue, kWhite);
    EXPECT_EQ(director()->getRenderer()->getDrawnBatches(), 1u);
}

TEST_F(SpriteDraw, ASubclassPicksItsPictureInItsOwnInit) {
    using Source = PictureSprite::Source;
    const struct {
        const char* label;
        Source source;
    } cases[] = {
        {"frame name", Source::FrameName},
        {"frame", Source::Frame},
        {"file", Source::File},
        {"texture", Source::Texture},
    };
    // The sheet stores tall.png turned; drawn, it is the same picture as the file.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(draw_test::fixture("sheet2.plist"));
    // Stands 100 pixels to the right of the sprite under test and stays for all the cases.
    Sprite* reference = Sprite::create(draw_test::fixture("tall.png"));
    ASSERT_NE(reference, nullptr);
    reference->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    reference->setPosition(150, 50);
    scene()->addChild(reference);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PictureSprite* sprite = PictureSprite::create(c.source);
        ASSERT_NE(sprite, nullptr);
        // A second run of init() would raise this to 2.
        EXPECT_EQ(sprite->initCalls, 1);
        EXPECT_EQ(sprite->getContentSize(), engine::Size(10, 20));
        // Sprite's own set-up ran too.
        EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
        EXPECT_NE(sprite->getGLProgram(), nullptr);
        sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(50, 50);
        scene()->addChild(sprite);
        drawFrame();
        // Both regions start one pixel outside the 10×20 picture and are 12×22, so a stray pixel
        // along the border counts as a difference.
        EXPECT_TRUE(draw_test::regionsMatch(49, 49, 149, 49, 12, 22));
        // Two empty regions would match as well, so one pixel must be seen to be drawn.
        EXPECT_FALSE(pixelNear(55, 60, kBlack));
        // The next case uses the same place; a sprite left there could hide one that draws
        // nothing.
        sprite->removeFromParent();
    }
}

TEST_F(SpriteDraw, ProgramFromShaderFilesDrawsInGrey) {
    engine::GLProgram* program = engine::GLProgram::createWithFilenames(draw_test::fixture("gray.vsh"),
                                                                        draw_test::fixture("gray.fsh"));
    ASSERT_NE(program, nullptr);
    Sprite* sprite = quadrantSprite();
    // Full red becomes 0.299 × 255 = 76, green 150 and blue 29. The three weights add up to 1, so
    // white stays white.
    sprite->setGLProgram(program);
    drawFrame();
    // Luminance 0.299 r + 0.587 g + 0.114 b.
    expectQuarters({76, 76, 76, 255}, {150, 150, 150, 255}, {29, 29, 29, 255}, kWhite);
}

}  // namespace
