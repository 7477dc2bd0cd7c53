// The head-up display of the game scene: its children by tag with their z-orders, anchors, positions and
// visibility on a tall and a squarer screen, the bomb counter, and the two HUD buttons.

#include "SceneTestSupport.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using engine::Node;
using engine::Vec2;

namespace scene_test {
namespace {

using HudTest = SceneTest;

// Positions come out of float arithmetic such as halves of box sizes, so points are compared
// within a thousandth of a unit instead of exactly.
constexpr float kTolerance = 1e-3f;

void expectPoint(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

TEST_F(HudTest, TheHudStandsInOneRowUnderTheTopEdge) {
    for (const Screen& screen : {kTallScreen, kWideScreen}) {
        SCOPED_TRACE(screen.label);
        // Opening a screen ends the director and builds a new view, so each pass needs its own
        // stage run, and the window size may only be read afterwards.
        openScreen(screen);
        provideStage(7);
        GameScene* scene = runStage(7);
        ASSERT_NE(scene, nullptr);
        const float w = winSize().width;
        const float h = winSize().height;

        Node* frame = scene->getChildByTag(GameScene::kTagScoreFrame);
        ASSERT_NE(dynamic_cast<engine::Sprite*>(frame), nullptr);
        expectPoint(frame->getAnchorPoint(), Vec2(1, 1));
        expectPoint(frame->getPosition(), Vec2(w - 10, h - 5));
        EXPECT_FALSE(frame->isVisible());
        // The frame hangs from its top right corner, so the middle of its box gives the height
        // shared by the whole row. It serves as this reference although it is hidden.
        const float rowY = frame->getBoundingBox().getMidY();
        // With the top edge at h - 5, the middle is lower only if the frame has a height. An empty
        // frame would fail here.
        EXPECT_LT(rowY, h - 5);

        struct Child {
            const char* label;
            int tag;
            Vec2 anchor;
            Vec2 position;
            bool visible;
            const char* text;  // labels only
        };
        // Fetched before the table because the icon's place depends on the counter's text width.
        // With w = 320 the text ends at 300; if it were 40 wide it would start at 260, and the
        // icon's right edge would be due at 255.
        engine::Label* bombs = scene->getBombLabel();
        ASSERT_NE(bombs, nullptr);
        const Child children[] = {
            {"score label", GameScene::kTagScoreLabel, Vec2(1, 0.5f), Vec2(w - 20, rowY), false, "0"},
            {"stage label", GameScene::kTagStageLabel, Vec2(0.5f, 0.5f), Vec2(w * 0.5f, rowY), true,
             "STAGE07"},
            {"bomb counter", GameScene::kTagBombLabel, Vec2(1, 0.5f), Vec2(w - 20, rowY), false, "0/1"},
            {"bomb icon", GameScene::kTagBombIcon, Vec2(1, 9.0f / 23),
             Vec2(bombs->getBoundingBox().getMinX() - 5, rowY), false, nullptr},
            {"HUD menu", GameScene::kTagPauseMenu, Vec2(0.5f, 0.5f), Vec2(30, rowY), true, nullptr},
        };
        for (const Child& c : children) {
            SCOPED_TRACE(c.label);
            Node* node = scene->getChildByTag(c.tag);
            ASSERT_NE(node, nullptr);
            // A child's tag doubles as its z-order, so changing a tag value also changes what is
            // drawn over what.
            EXPECT_EQ(node->getLocalZOrder(), c.tag);
            // The menu's anchor is not compared; its table entry only fills the field.
            if (c.tag != GameScene::kTagPauseMenu)
                expectPoint(node->getAnchorPoint(), c.anchor);
            expectPoint(node->getPosition(), c.position);
            EXPECT_EQ(node->isVisible(), c.visible);
            if (c.text) {
                auto* label = dynamic_cast<engine::Label*>(node);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->getString(), c.text);
            }
        }
        EXPECT_EQ(scene->getScoreLabel()->getLabelType(), engine::Label::LabelType::TTF);
        EXPECT_EQ(scene->getBombLabel()->getLabelType(), engine::Label::LabelType::BMFONT);
        EXPECT_EQ(scene->getChildByTag(GameScene::kTagGameLayer), scene->getGameLayer());
        EXPECT_EQ(scene->getGameLayer()->getLocalZOrder(), GameScene::kTagGameLayer);
        EXPECT_EQ(scene->getGameLayer()->getPosition(), Vec2::ZERO);
    }
}

TEST_F(HudTest, TheMenuHoldsPauseAndRetrySideBySideDisabledUntilPlay) {
    provideStage(3);
    GameScene* scene = runStage(3);
    ASSERT_NE(scene, nullptr);
    engine::Menu* menu = scene->getPauseMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isEnabled());
    // The button helpers take children 0 and 1 by index, so the count must be settled before they
    // are called.
    ASSERT_EQ(menu->getChildrenCount(), 2u);
    struct Button {
        const char* label;
        Node* node;
        const char* frame;
    };
    const Button buttons[] = {{"pause", pauseButton(scene), "main_frame_pause.png"},
                              {"retry", retryButton(scene), "main_frame_restart.png"}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.label);
        auto* item = dynamic_cast<MenuItemSpriteFrame*>(b.node);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getSelectedColor(), engine::Color3B::GRAY);
        auto* image = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        ASSERT_NE(image, nullptr);
        // Compares frame objects, not names: the button must show the very frame the cache holds
        // under that name.
        EXPECT_EQ(image->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(b.frame));
    }
    EXPECT_EQ(pauseButton(scene)->getPosition(), Vec2::ZERO);
    // Retry's offset is its own width plus 5: a button 40 wide would stand at x = 45, with pause
    // at the menu's origin.
    expectPoint(retryButton(scene)->getPosition(), Vec2(retryButton(scene)->getContentSize().width + 5, 0));
    startPlay();
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(HudTest, TheBombCounterShowsBombsUsedOnceThePlayHasStarted) {
    provideStage(3);
    GameScene* scene = runStage(3);
    ASSERT_NE(scene, nullptr);
    // Before play starts a bomb is not counted, so both the number and the text stay as they were.
    scene->addBomb(1);
    EXPECT_EQ(scene->getBomb(), 0);
    EXPECT_EQ(scene->getBombLabel()->getString(), "0/1");
    startPlay();
    scene->addBomb(1);
    EXPECT_EQ(scene->getBomb(), 1);
    EXPECT_EQ(scene->getBombLabel()->getString(), "1/1");
    // The text is read only after the next bomb, when it must show the new count and the new
    // maximum together: 1 + 1 used of 3 gives "2/3".
    scene->setBombMax(3);
    scene->addBomb(1);
    EXPECT_EQ(scene->getBombLabel()->getString(), "2/3");
}

TEST_F(HudTest, TheSceneSavesItsStageAndStartsWithFreshState) {
    provideStage(12);
    // Help and the Premium mode are passed explicitly so that the checks below show both reaching
    // the scene.
    GameScene* scene = runStage(12, true, GameMode::Premium);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(PrivateUserDefault::getCurrentStage(), 12);
    EXPECT_EQ(scene->getGameMode(), GameMode::Premium);
    EXPECT_EQ(scene->getStageNo(), 12);
    EXPECT_TRUE(scene->getIsHelp());
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(scene->getBomb(), 0);
    EXPECT_EQ(scene->getBombMax(), 1);
    EXPECT_FALSE(scene->getIsGameStart());
    EXPECT_FALSE(scene->getIsGameOver());
    EXPECT_FALSE(scene->getIsGameClear());
    // Without gravity nothing pulls the balls in a fixed direction.
    EXPECT_EQ(scene->getPhysicsWorld()->getGravity(), Vec2::ZERO);
    // Entering reports the game screen and starts the in-game music.
    EXPECT_EQ(hostCallsOf("onSceneEnter"), std::vector<std::string>{"host: onSceneEnter(0)"});
    // Play has not been started here, so the music does not wait for it.
    EXPECT_TRUE(SoundManager::getInstance()->isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace scene_test
