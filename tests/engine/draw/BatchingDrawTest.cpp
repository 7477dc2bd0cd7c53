// Sprites from one sheet batch into one draw call; a change of texture splits the batch.

#include <string>

#include "DrawTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

using engine::Sprite;

namespace {

class BatchingDraw : public draw_test::DrawTest {
protected:
    void SetUp() override {
        draw_test::DrawTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(draw_test::fixture("sheet2.plist"));
    }
    // A sprite of one of the sheet's frames, or of a picture of its own when `other`, somewhere on screen.
    void add(int i, bool other) {
        Sprite* sprite = other ? Sprite::create(draw_test::fixture("tall.png"))
                               : Sprite::createWithSpriteFrameName(kFrames[i % 3]);
        sprite->setPosition(static_cast<float>(10 + (i * 7) % 300), static_cast<float>(10 + (i * 13) % 460));
        sprite->setRotation(static_cast<float>(i % 90));
        scene()->addChild(sprite);
    }
    size_t batches() const { return director()->getRenderer()->getDrawnBatches(); }

    static constexpr const char* kFrames[3] = {"trimmed.png", "tall.png", "both.png"};
};

TEST_F(BatchingDraw, AThousandSpritesOfOneSheetAreOneDrawCall) {
    for (int i = 0; i < 1000; ++i)
        add(i, false);
    drawFrame();
    EXPECT_EQ(batches(), 1u);
    EXPECT_EQ(director()->getRenderer()->getDrawnVertices(), 4000u);
}

TEST_F(BatchingDraw, ASecondTextureSplitsTheBatchWhereItInterleaves) {
    struct Case {
        const char* label;
        const char* pattern;  // one letter per sprite: a = first sheet, b = second
        size_t batches;
    };
    const Case cases[] = {
        {"grouped", "aaaabbbb", 2},
        {"alternating", "abababab", 8},
        {"one in the middle", "aaaabaaaa", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene()->removeAllChildren();
        const std::string pattern = c.pattern;
        for (size_t i = 0; i < pattern.size(); ++i)
            add(static_cast<int>(i), pattern[i] == 'b');
        drawFrame();
        EXPECT_EQ(batches(), c.batches);
    }
}

TEST_F(BatchingDraw, GlobalZReordersTheQueueAndRejoinsBatches) {
    // Tree order a b a b; b sprites lifted above: a a then b b.
    for (int i = 0; i < 4; ++i)
        add(i, i % 2 == 1);
    const auto& children = scene()->getChildren();
    children[1]->setGlobalZOrder(1);
    children[3]->setGlobalZOrder(1);
    drawFrame();
    EXPECT_EQ(batches(), 2u);
}

}  // namespace
