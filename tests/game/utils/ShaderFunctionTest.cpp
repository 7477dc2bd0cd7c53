// ShaderFunction::graySprite: drawn grey on a real GLES2 context; harmless on null sprites and with no
// context.

#include <cstdlib>
#include <string>
#include <vector>

#include "Utils/ShaderFunction.h"
#include "UtilsFixture.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/scene/Sprite.h"
#include "support/GraphicsDriver.h"
#include "support/LogCapture.h"

namespace utils_test {
namespace {

using ShaderFunctionTest = DirectorTest;

TEST_F(ShaderFunctionTest, NullSpriteAndMissingContextLeaveThingsAsTheyAre) {
    ShaderFunction::graySprite(nullptr);
    loadFixtureSheet();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("button.png");
    wexolo_test::LogCapture log;
    ShaderFunction::graySprite(sprite);
    const std::vector<std::string> errors = log.errors();
    EXPECT_EQ(sprite->getGLProgram(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gray.vsh"), std::string::npos) << errors[0];
}

// The fixture sheet's pixels are (4x, 8y, 128): coloured. Grey-toned they have equal channels.
TEST_F(ShaderFunctionTest, GreySpriteDrawsInGreyTones) {
    director()->end();
    ASSERT_NE(wexolo_test::openOffscreenView("gray", 64, 64, 64, 64), nullptr);
    loadFixtureSheet();
    engine::Scene* scene = runEmptyScene();
    engine::Sprite* plain = engine::Sprite::createWithSpriteFrameName("gauge_back.png");
    engine::Sprite* grey = engine::Sprite::createWithSpriteFrameName("gauge_back.png");
    plain->setPosition(32, 16);
    grey->setPosition(32, 48);
    scene->addChild(plain);
    scene->addChild(grey);
    engine::GLProgram* before = grey->getGLProgram();
    ShaderFunction::graySprite(grey);
    ASSERT_NE(grey->getGLProgram(), nullptr);
    EXPECT_NE(grey->getGLProgram(), before);

    runFrames(1);
    std::vector<uint8_t> top, bottom;
    ASSERT_TRUE(engine::GLContext::readPixels(40, 48, 1, 1, top));
    ASSERT_TRUE(engine::GLContext::readPixels(40, 16, 1, 1, bottom));
    EXPECT_NEAR(top[0], top[1], 1);
    EXPECT_NEAR(top[1], top[2], 1);
    EXPECT_GT(top[0], 20);
    // The same picture without the program keeps its colours.
    EXPECT_GT(std::abs(bottom[0] - bottom[2]), 20);
}

}  // namespace
}  // namespace utils_test
