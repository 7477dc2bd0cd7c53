/*
 * Tests a view that draws through a GL context it does not own: one case reads a drawn pixel back,
 * the other expects creation to return null with one logged error. The drawing case needs its
 * order: a current context, then the view, the director, the scene and one pass of the main loop.
 * The test owns the context and keeps it until after the director's end().
 */
#include "engine/platform/HostContextView.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Director.h"
#include "engine/render/GLContext.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/FramebufferProbe.h"
#include "support/GraphicsDriver.h"
#include "support/LogCapture.h"

namespace {

// A host's context, made current the way a phone's GL view makes its own: the engine draws into it and
// leaves the swap to the host.
TEST(HostContextView, DrawsIntoTheContextItsHostMadeCurrent) {
    engine::GLContext::Options options;
    options.offscreen = true;
    options.width = 64;
    options.height = 48;
    std::unique_ptr<engine::GLContext> host = engine::GLContext::create(options);
    ASSERT_NE(host, nullptr) << "no offscreen GLES2 context on this machine";
    wexolo_test::keepGraphicsDriverResident();
    engine::HostContextView* view = engine::HostContextView::create("host", 64, 48);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize().width, 64.0f);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(200, 40, 10, 255)));
    director->runWithScene(scene);
    director->mainLoop();
    // The middle of the 64 by 48 frame, read before end() while the frame can still be read.
    EXPECT_TRUE(wexolo_test::pixelNear(32, 24, engine::Color4B(200, 40, 10, 255)));
    director->end();
}

// Neither row makes a context current. The second must still be refused for its width of 0, so the
// frame is checked before the context.
TEST(HostContextView, NeedsACurrentContextAndAFrame) {
    struct Case {
        const char* label;
        int width;
        int height;
        const char* refusal;
    };
    const Case cases[] = {
        {"no context current", 64, 48, "no GL context current"},
        {"an empty frame", 0, 48, "the frame must be positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::LogCapture log;
        EXPECT_EQ(engine::HostContextView::create("host", c.width, c.height), nullptr);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.refusal), std::string::npos) << log.errors()[0];
    }
}

}  // namespace
