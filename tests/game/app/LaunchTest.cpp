// The launch on the device frames the game meets: the design resolution and window, the content scale,
// the search folders, the window size reported to the host, the shared sheets and sounds, the launch
// time kept for advertising, and the title as the first scene.

#include <string>
#include <vector>

#include "GameDefinitions.h"
#include "Screens/TitleLayer.h"
#include "Utils/PrivateUserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/AppTestSupport.h"
#include "support/LogCapture.h"

namespace {

using wexolo_test::AppTest;

class LaunchTest : public AppTest {};

TEST_F(LaunchTest, TheWindowFollowsTheFrameAtAFixedWidth) {
    struct Case {
        const char* label;
        float frameWidth, frameHeight;
        float windowWidth, windowHeight;
        const char* reported;
        const char* logged;
    };
    const Case cases[] = {
        {"portrait phone", 720, 1280, 320, 569, "host: setWindowSize(320, 569)",
         "windowSize 320.000000 x 569.000000"},
        {"portrait at the base size", 640, 960, 320, 480, "host: setWindowSize(320, 480)",
         "windowSize 320.000000 x 480.000000"},
        {"landscape", 480, 320, 480, 320, "host: setWindowSize(480, 320)",
         "windowSize 480.000000 x 320.000000"},
        {"square, taken as landscape", 600, 600, 480, 480, "host: setWindowSize(480, 480)",
         "windowSize 480.000000 x 480.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::LogCapture log;
        _host.clear();
        ASSERT_TRUE(launch(c.frameWidth, c.frameHeight));
        const engine::Size window = director()->getWinSize();
        EXPECT_FLOAT_EQ(window.width, c.windowWidth);
        EXPECT_FLOAT_EQ(window.height, c.windowHeight);
        EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 2.0f);
        ASSERT_FALSE(_host.calls().empty());
        EXPECT_EQ(_host.calls().front(), c.reported);
        EXPECT_EQ(_host.count(c.reported), 1);
        EXPECT_EQ(log.count(c.logged), 1u);
        EXPECT_TRUE(log.errors().empty()) << log.errors().front();
        director()->end();
        _application.reset();
    }
}

TEST_F(LaunchTest, SetsTheEngineUpAndRunsTheTitle) {
    ASSERT_TRUE(launch(720, 1280));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 0.016666666666666666);
    EXPECT_FALSE(director()->isDisplayStats());
    const std::vector<std::string> folders = {"particle", "images", "data", "fonts", "sounds"};
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), folders);
    // One frame of each shared sheet.
    for (const char* frame :
         {"main_effect_ball_1.png", "goal_texture.png", "title_back_1.png", "help_back.png"})
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
    EXPECT_EQ(PrivateUserDefault::getShowAdTime(), kLaunchTime);
    // The title runs at once, without a transition, and reports itself after the window size.
    EXPECT_NE(dynamic_cast<TitleLayer*>(runningScene()), nullptr);
    ASSERT_GE(_host.calls().size(), 2u);
    EXPECT_EQ(_host.calls()[1], "host: onSceneEnter(1)");
    EXPECT_EQ(_host.count("host: onSceneEnter(1)"), 1);
}

}  // namespace
