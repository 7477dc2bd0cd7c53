// Particle systems drawn offscreen and read back: ink at the emitter, in one draw call, in the
// particles' colour, and where each position type keeps particles when the emitter or its parent moves.

#include <string>

#include "ParticleFixture.h"
#include "engine/render/Renderer.h"

using engine::Node;
using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using engine::Vec2;
using wexolo_test::Frame;

namespace {

class ParticleDraw : public particles_test::OffscreenParticleTest {};

TEST_F(ParticleDraw, ParticlesDrawAsOneBatchAroundTheEmitter) {
    // Up to 20 still white squares of 16 points on the emitter, added together.
    ParticleSystemQuad* system = addSystem("big.plist");
    ASSERT_NE(system, nullptr);
    system->setPosition(64, 48);
    runFrames(20);
    ASSERT_GT(system->getParticleCount(), 1);
    const Frame frame = drawFrame();
    EXPECT_EQ(director()->getRenderer()->getDrawnBatches(), 1u);
    for (const Vec2& p : {Vec2(64, 48), Vec2(57, 41), Vec2(70, 54)})
        EXPECT_TRUE(frame.inked(int(p.x), int(p.y))) << p.x << ", " << p.y;
    for (const Vec2& p : {Vec2(64, 60), Vec2(50, 48), Vec2(76, 48), Vec2(10, 10)})
        EXPECT_FALSE(frame.inked(int(p.x), int(p.y))) << p.x << ", " << p.y;
}

TEST_F(ParticleDraw, DrawnColourIsTheParticlesColour) {
    // At half life (0.5, 0, 0.5, 0.75) over black with premultiplied blending: (96, 0, 96).
    ParticleSystemQuad* system = addSystem("colours.plist");
    ASSERT_NE(system, nullptr);
    system->setPosition(64, 48);
    int frames = 0;
    while (system->getParticleCount() == 0 && frames++ < 200)
        runFrames(1);
    runFrames(58);
    const engine::Color4B c = drawFrame().at(64, 48);
    EXPECT_NEAR(c.r, 96, 3);
    EXPECT_NEAR(c.g, 0, 3);
    EXPECT_NEAR(c.b, 96, 3);
}

TEST_F(ParticleDraw, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
    struct Case {
        const char* label;
        ParticleSystem::PositionType type;
        bool moveParent;  // else the emitter itself moves
        bool followsTheMove;
    };
    const Case cases[] = {
        {"free, emitter moves", ParticleSystem::PositionType::FREE, false, false},
        {"free, parent moves", ParticleSystem::PositionType::FREE, true, false},
        {"relative, emitter moves", ParticleSystem::PositionType::RELATIVE, false, false},
        {"relative, parent moves", ParticleSystem::PositionType::RELATIVE, true, true},
        {"grouped, emitter moves", ParticleSystem::PositionType::GROUPED, false, true},
        {"grouped, parent moves", ParticleSystem::PositionType::GROUPED, true, true},
    };
    const Vec2 before(32, 48);
    const Vec2 after(96, 48);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Node* parent = Node::create();
        _scene->addChild(parent);
        ParticleSystemQuad* system = ParticleSystemQuad::create(particles_test::fixture("big.plist"));
        ASSERT_NE(system, nullptr);
        system->setPositionType(c.type);
        parent->addChild(system);
        system->setPosition(before);
        runFrames(20);
        // No more births: only the particles born at the old place remain.
        system->stopSystem();
        if (c.moveParent) {
            parent->setPosition(after - before);
        } else {
            system->setPosition(after);
        }
        const Frame frame = drawFrame();
        EXPECT_EQ(frame.inked(int(after.x), int(after.y)), c.followsTheMove);
        EXPECT_EQ(frame.inked(int(before.x), int(before.y)), !c.followsTheMove);
        parent->removeFromParent();
    }
}

}  // namespace
