// What the director draws: transitions, menu items with sprite images, the viewport at other frames.

#include "DrawTestSupport.h"
#include "engine/app/TransitionFade.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

using draw_test::pixelNear;
using engine::Color4B;

namespace {

// Draws whole frames through the director and reads pixels back, to see what a fade between
// scenes, a menu item and a larger frame leave on screen. A test builds its nodes, calls
// drawFrame() and then samples points with pixelNear, whose y runs upwards. Changed node state and
// queued touches are looked for only after a further drawFrame(). The fade brings its own scenes;
// the menu and viewport tests add to the fixture's scene().
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

class SceneDraw : public draw_test::DrawTest {
protected:
    // The layer is given no size, and the fade test samples near two opposite corners, so it has
    // to cover the window.
    static engine::Scene* filled(const Color4B& colour) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(colour));
        return scene;
    }
    engine::Sprite* square(const std::string& key, const Color4B& colour) {
        return engine::Sprite::createWithTexture(
            draw_test::makeTexture(key, 20, 20, [colour](int, int) { return colour; }));
    }
};

TEST_F(SceneDraw, AFadeIsBlackHalfWayBetweenTheScenes) {
    director()->runWithScene(filled(kWhite));
    drawFrame();
    EXPECT_TRUE(pixelNear(160, 240, kWhite));
    director()->replaceScene(engine::TransitionFade::create(1.0f, filled(kRed)));
    struct Step {
        int frame;  // frames since the change was asked for
        Color4B expected;
    };
    // The steps take 60 frames to the one-second fade. Frame 15 is half way to black, so white
    // shows 255 / 2, about 127; frame 45 is half way out of it, so red shows 127; frame 61 is one
    // past the end.
    const Step steps[] = {{15, {127, 127, 127, 255}}, {30, kBlack}, {45, {127, 0, 0, 255}}, {61, kRed}};
    // Runs on across the steps, so their frame numbers must ascend: after 15, the step for 30
    // draws 15 more.
    int frame = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frame);
        while (frame < step.frame) {
            drawFrame();
            ++frame;
        }
        EXPECT_TRUE(pixelNear(10, 10, step.expected, 3));
        EXPECT_TRUE(pixelNear(300, 450, step.expected, 3));
    }
}

TEST_F(SceneDraw, AMenuItemShowsTheSpriteImageOfItsState) {
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(square("n", kRed), square("s", kGreen), square("d", kBlue));
    scene()->addChild(engine::Menu::create(item));
    drawFrame();
    // The menu stands at the window's centre; the 20×20 item around it.
    EXPECT_TRUE(pixelNear(160, 240, kRed));
    EXPECT_TRUE(pixelNear(150, 230, kRed));
    // Twenty pixels around x = 160 cover columns 150 to 169, so 149 is the first one outside.
    EXPECT_TRUE(pixelNear(149, 240, kBlack));

    // A press through the view's queue (frame pixels, y down).
    _view->queueTouch(engine::GLView::TouchPhase::Began, 0, 160, 240);
    // The touch is acted on during this frame. 240 is the middle of 480, so the y-down touch and
    // the y-up sample meet at the same point.
    drawFrame();
    EXPECT_TRUE(pixelNear(160, 240, kGreen));
    _view->queueTouch(engine::GLView::TouchPhase::Ended, 0, 160, 240);
    drawFrame();
    EXPECT_TRUE(pixelNear(160, 240, kRed));

    item->setEnabled(false);
    drawFrame();
    EXPECT_TRUE(pixelNear(160, 240, kBlue));
}

TEST_F(SceneDraw, TheDesignResolutionFillsALargerFrame) {
    struct Case {
        const char* label;
        int frameW, frameH;
        float contentScale;
    };
    const Case cases[] = {{"twice the design", 640, 960, 2.0f}, {"taller than the design", 450, 800, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        open(c.frameW, c.frameH, 320, 480, c.contentScale);
        // Read after open(), and used for the halves instead of 320 and 480: a 450×800 frame is
        // 1.40625 times the design width, and 480 times that is only 675 of its 800 pixels.
        const engine::Size win = director()->getWinSize();
        const float scale = static_cast<float>(c.frameW) / 320.0f;
        // A red square over the window's lower-left quarter, a green one over its upper-right quarter.
        engine::LayerColor* lower = engine::LayerColor::create(kRed, win.width / 2, win.height / 2);
        engine::LayerColor* upper = engine::LayerColor::create(kGreen, win.width / 2, win.height / 2);
        upper->setPosition(win.width / 2, win.height / 2);
        scene()->addChild(lower);
        scene()->addChild(upper);
        drawFrame();
        const int midX = c.frameW / 2, midY = c.frameH / 2;
        EXPECT_TRUE(pixelNear(1, 1, kRed));
        // Two pixels either side of the middle keep the samples clear of rounding at the shared
        // corner.
        EXPECT_TRUE(pixelNear(midX - 2, midY - 2, kRed));
        EXPECT_TRUE(pixelNear(midX + 2, midY - 2, kBlack));
        EXPECT_TRUE(pixelNear(midX + 2, midY + 2, kGreen));
        EXPECT_TRUE(pixelNear(c.frameW - 2, c.frameH - 2, kGreen));
        EXPECT_FLOAT_EQ(_view->getScaleX(), scale);
    }
}

}  // namespace
