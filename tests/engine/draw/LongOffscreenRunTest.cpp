// A long run on the offscreen view: the driver must finish each frame it was given, or the frames it
// queued pile up in memory until it flushes them all at once.

#include "DrawTestSupport.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "support/ResidentSize.h"

namespace {

using draw_test::DrawTest;

// Far below the ~190 KB a frame (about 340 MB over the 1,800 frames measured) that queued frames
// cost, far above what warming caches may still add once the first 200 frames are done.
constexpr long kToleratedGrowth = 24L << 20;

TEST_F(DrawTest, ResidentMemoryStaysFlatOverTwoThousandFrames) {
    scene()->addChild(engine::LayerColor::create(engine::Color4B(40, 80, 120, 255), 320, 480));
    engine::Texture2D* texture = draw_test::makeTexture(
        "long-run", 32, 32, [](int x, int y) { return engine::Color4B(x * 8, y * 8, 128, 255); });
    for (int i = 0; i < 20; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(16.0f * i, 24.0f * i);
        scene()->addChild(sprite);
    }
    for (int frame = 0; frame < 200; ++frame)
        drawFrame();
    const long after200 = wexolo_test::residentBytes();
    ASSERT_GT(after200, 0) << "no /proc/self/statm";
    for (int frame = 200; frame < 2000; ++frame)
        drawFrame();
    const long after2000 = wexolo_test::residentBytes();
    EXPECT_LT(after2000 - after200, kToleratedGrowth)
        << "resident " << after200 / 1024 << " KB after 200 frames, " << after2000 / 1024 << " KB after 2000";
}

}  // namespace
