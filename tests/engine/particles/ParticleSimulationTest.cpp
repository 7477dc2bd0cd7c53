// The particle simulation in no-render mode, stepped by real director frames: emission, duration and
// self-removal, motion in both modes, interpolation, the seeded generator, loading and bad files.

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "ParticleFixture.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::BlendFunc;
using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using engine::Vec2;
using particles_test::fixture;
using particles_test::kFrame;

namespace {

class ParticleSimulation : public particles_test::NoRenderParticleTest {};

// Seconds lived so far, as timeToLive counts down from lifespan: 2 s of life with 0.5 s left gives
// 1.5.
float ageOf(const ParticleSystem::Particle& p) {
    return p.lifespan - p.timeToLive;
}

TEST_F(ParticleSimulation, EmitsMaxOverLifespanPerSecondUpToTheMaximum) {
    // 50 particles of 5 s: 10 a second, the first after 0.1 s.
    ParticleSystemQuad* system = addSystem("steady.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 10);
    struct Step {
        int frames;  // since the start
        int expected;
    };
    // Frames count from the start, so they must ascend. 30 frames are 0.5 s and give 5 particles;
    // 300 frames are 5 s and reach 50, after which births only replace deaths.
    const Step steps[] = {{5, 0}, {6, 1}, {30, 5}, {60, 10}, {150, 25}, {300, 50}, {420, 50}, {900, 50}};
    int run = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.frames) + " frames");
        runFrames(step.frames - run);
        run = step.frames;
        // One particle of slack, because summed float frame times can move a birth to the
        // neighbouring frame; the maximum below gets none.
        EXPECT_NEAR(system->getParticleCount(), step.expected, 1);
        EXPECT_LE(system->getParticleCount(), system->getTotalParticles());
    }
    EXPECT_EQ(system->getTotalParticles(), 50);
    EXPECT_TRUE(system->isActive());
}

// The rate is the maximum divided by the lifespan, so a lifespan of zero needs its own answer: a
// rate of 0 rather than infinity.
TEST_F(ParticleSimulation, AZeroLifespanEmitsNothing) {
    ParticleSystemQuad* system = addSystem("zero_life.plist");
    ASSERT_NE(system, nullptr);
    runFrames(60);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 0);
}

TEST_F(ParticleSimulation, DurationEndsEmissionAndAutoRemovalWaitsForTheLastParticle) {
    struct Case {
        const char* label;
        const char* file;
        bool autoRemove;
        std::function<void(ParticleSystem*)> setup;
        bool activeAtTheEnd;
        bool removed;
    };
    const auto none = [](ParticleSystem*) {};
    const Case cases[] = {
        {"finite, removes itself", "finite.plist", true, none, false, true},
        {"finite, stays", "finite.plist", false, none, false, false},
        {"endless never stops", "steady.plist", true, none, true, false},
        {"finite made endless", "finite.plist", true, [](ParticleSystem* s) { s->setDuration(-1); }, true,
         false},
        {"endless stopped by hand", "steady.plist", true, [](ParticleSystem* s) { s->stopSystem(); }, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSystemQuad* system = addSystem(c.file);
        ASSERT_NE(system, nullptr);
        // Self-removal drops the scene's reference while the loop below still reads the system, so
        // the test holds its own until the end of the case.
        system->retain();
        system->setAutoRemoveOnFinish(c.autoRemove);
        // Six frames are 0.1 s, when steady.plist is due its first particle. The case stopped by
        // hand needs one alive, or nothing would be left to wait for.
        runFrames(6);
        c.setup(system);
        int stoppedAt = -1;
        int removedAt = -1;
        int countBeforeRemoval = 0;
        // 400 frames are about 6.7 s, longer than the 5 s a steady.plist particle lives, so a
        // system that is going to remove itself has time to do so.
        for (int frame = 0; frame < 400 && removedAt < 0; ++frame) {
            // Read before the frame runs, because the frame that removes the system also leaves
            // its count at 0.
            countBeforeRemoval = system->getParticleCount();
            runFrames(1);
            // Keeps the first inactive frame only. A system stopped by hand is inactive before the
            // loop and gives 0.
            if (stoppedAt < 0 && !system->isActive())
                stoppedAt = frame;
            if (!system->getParent())
                removedAt = frame;
        }
        EXPECT_EQ(system->isActive(), c.activeAtTheEnd);
        EXPECT_EQ(removedAt >= 0, c.removed);
        if (removedAt >= 0) {
            EXPECT_EQ(system->getParticleCount(), 0);
            // The last particles were still alive until the frame that removed the system.
            EXPECT_GT(countBeforeRemoval, 0);
            EXPECT_GT(removedAt, stoppedAt);
        }
        if (std::string(c.file) == "finite.plist" && !c.activeAtTheEnd) {
            // 0.5 s of emission, 6 frames of it before the loop.
            EXPECT_NEAR(stoppedAt, 30 - 6, 1);
            EXPECT_EQ(system->getParticleCount(), 0);
        }
        system->removeFromParent();
        // Balances the retain above and must follow the last use of the system, which this may
        // destroy.
        system->release();
    }
}

TEST_F(ParticleSimulation, ResetStartsTheDurationAgain) {
    ParticleSystemQuad* system = addSystem("finite.plist");
    ASSERT_NE(system, nullptr);
    runFrames(60);
    ASSERT_FALSE(system->isActive());
    // No frame runs between the reset and the two checks after it, so the reset itself must
    // reactivate the system and clear its particles.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    runFrames(6);
    EXPECT_GT(system->getParticleCount(), 0);
}

TEST_F(ParticleSimulation, GravityModeMovesByHalfGTSquaredPlusTheInitialSpeed) {
    // Born at rest relative to the emitter with 50 points/s along +x, gravity (0, -100).
    ParticleSystemQuad* system = addSystem("falling.plist");
    ASSERT_NE(system, nullptr);
    // The expected positions below contain no trace of (100, 200): a particle's position is
    // measured from the emitter.
    system->setPosition(100, 200);
    runFrames(57);
    ASSERT_GE(system->getParticleCount(), 5);
    // At age 0.5 s, x is 25 and the exact fall is 12.5, with about 0.42 allowed for the stepping.
    // Velocity gets no such allowance, since adding a constant acceleration step by step is exact
    // apart from rounding.
    for (int i = 0; i < system->getParticleCount(); ++i) {
        const ParticleSystem::Particle& p = system->getParticle(i);
        const float t = ageOf(p);
        SCOPED_TRACE("age " + std::to_string(t));
        EXPECT_NEAR(p.position.x, 50 * t, 1e-3f);
        // Stepping velocity then position overshoots the exact fall by g * t * dt / 2.
        EXPECT_NEAR(p.position.y, -0.5f * 100 * t * t, 0.5f * 100 * t * kFrame + 1e-3f);
        EXPECT_NEAR(p.velocity.y, -100 * t, 1e-3f);
    }
}

TEST_F(ParticleSimulation, RadialModeShrinksTheRadiusOverLifeAndOrbits) {
    // Radius 60 -> 20 over 2 s, 90 degrees a second from angle 0.
    ParticleSystemQuad* system = addSystem("radial.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    runFrames(100);
    // Four particles of 2 s make one birth every 0.5 s. 100 frames are 1.67 s, so those of 0.5,
    // 1.0 and 1.5 s exist and none has died; no birth or death is near enough for rounding to
    // change the count.
    ASSERT_EQ(system->getParticleCount(), 3);
    for (int i = 0; i < system->getParticleCount(); ++i) {
        const ParticleSystem::Particle& p = system->getParticle(i);
        const float t = ageOf(p);
        SCOPED_TRACE("age " + std::to_string(t));
        // The radius loses (60 - 20) / 2 = 20 a second. With the minus signs below, a particle
        // starts at (-60, 0) and is at (0, -40) after 1 s.
        const float radius = 60 - 20 * t;
        const float angle = 3.14159265f / 2 * t;
        EXPECT_NEAR(p.position.length(), radius, 1e-2f);
        EXPECT_NEAR(p.position.x, -std::cos(angle) * radius, 1e-2f);
        EXPECT_NEAR(p.position.y, -std::sin(angle) * radius, 1e-2f);
    }
}

TEST_F(ParticleSimulation, ColourAndSizeAreHalfwayAtHalfLife) {
    // One particle of 2 s: (1, 0, 0, 1) -> (0, 0, 1, 0.5), size 10 -> 30.
    ParticleSystemQuad* system = addSystem("colours.plist");
    ASSERT_NE(system, nullptr);
    int frames = 0;
    // One particle of 2 s means a rate of 0.5 a second, so the birth is due around frame 120; the
    // limit keeps a system that never emits from hanging the test.
    while (system->getParticleCount() == 0 && frames++ < 200)
        runFrames(1);
    ASSERT_EQ(system->getParticleCount(), 1);
    // The particle has already aged one frame when the loop sees it, so 59 more make 60 frames, or
    // 1 s.
    runFrames(59);
    const ParticleSystem::Particle& p = system->getParticle(0);
    ASSERT_NEAR(ageOf(p), 1.0f, 1e-4f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.g, 0.0f, 1e-3f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.75f, 1e-3f);
    EXPECT_NEAR(p.size, 20.0f, 1e-3f);
}

TEST_F(ParticleSimulation, TheSeedDecidesEveryRandomDraw) {
    ParticleSystemQuad* first = addSystem("varied.plist");
    ParticleSystemQuad* same = addSystem("varied.plist");
    ParticleSystemQuad* other = addSystem("varied.plist");
    ASSERT_TRUE(first && same && other);
    EXPECT_EQ(first->getRandomSeed(), ParticleSystem::kDefaultSeed);
    // Set before any frame runs, so that no particle of this system is drawn from the default
    // seed.
    other->setRandomSeed(7);
    runFrames(45);
    ASSERT_GT(first->getParticleCount(), 10);
    ASSERT_EQ(same->getParticleCount(), first->getParticleCount());
    bool differs = other->getParticleCount() != first->getParticleCount();
    // Equality is exact because equal seeds must lead to the same arithmetic. The three systems
    // step side by side, so a generator shared between them would make the first two differ.
    for (int i = 0; i < first->getParticleCount(); ++i) {
        const ParticleSystem::Particle& a = first->getParticle(i);
        const ParticleSystem::Particle& b = same->getParticle(i);
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.timeToLive, b.timeToLive);
        // The other system may hold fewer particles, hence the index check; a single different
        // position is enough.
        if (i < other->getParticleCount() && other->getParticle(i).position != a.position)
            differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleSimulation, TexturesComeFromTheFileOrTheEmbeddedImage) {
    struct Case {
        const char* label;
        const char* file;
        BlendFunc blend;
    };
    const Case cases[] = {
        {"texture file, normal blending", "steady.plist", BlendFunc::ALPHA_PREMULTIPLIED},
        {"gzip-embedded image", "radial.plist", BlendFunc::ALPHA_PREMULTIPLIED},
        {"zlib-embedded image", "colours.plist", BlendFunc::ALPHA_PREMULTIPLIED},
        {"additive blending", "big.plist", BlendFunc{GL_ONE, GL_ONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSystemQuad* system = ParticleSystemQuad::create(fixture(c.file));
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr);
        // The fixtures' images are 8 by 8 pixels, so the size shows that the image was really
        // decoded, even without rendering.
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
        EXPECT_EQ(system->getTexture()->getPixelsHigh(), 8);
        EXPECT_EQ(system->getBlendFunc(), c.blend);
        // A second system of the same file shares the texture instead of decoding it again.
        ParticleSystemQuad* again = ParticleSystemQuad::create(fixture(c.file));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getTexture(), system->getTexture());
    }
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates, so no tail of a longer earlier text remains, and closes the file at once for the
// create call that follows.
void overwrite(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST_F(ParticleSimulation, AFileChangedSinceItWasLastReadIsReadAgain) {
    wexolo_test::TempDir dir;
    const std::string path = dir.file("effect.plist");
    // radial.plist and colours.plist embed their images, so the copies need no texture file beside
    // them.
    overwrite(path, contentsOf(fixture("radial.plist")));
    ParticleSystemQuad* radial = ParticleSystemQuad::create(path);
    ASSERT_NE(radial, nullptr);
    EXPECT_EQ(radial->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(radial->getConfig().maxParticles, 4);

    overwrite(path, contentsOf(fixture("colours.plist")));
    // Same path, new contents: a cache that looked at the path alone would still give radius mode
    // and 4 particles.
    ParticleSystemQuad* colours = ParticleSystemQuad::create(path);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(colours->getConfig().maxParticles, 1);

    wexolo_test::LogCapture log;
    overwrite(path, contentsOf(fixture("bad_xml.plist")));
    // The earlier good contents must not stand in for the file now that it cannot be parsed.
    EXPECT_EQ(ParticleSystemQuad::create(path), nullptr);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(ParticleSimulation, TheGamesEffectsRunTheirCourse) {
    struct Case {
        const char* label;
        const char* file;
        float seconds;  // when the last particle must be gone
    };
    const Case cases[] = {
        {"goal burst: 0.15 s of particles living up to 0.95 s", "particle/test_particle_circles.plist", 1.2f},
        {"record confetti: 3 s of particles living up to 7 s", "particle/ending_particle.plist", 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSystemQuad* system = ParticleSystemQuad::create(c.file);
        ASSERT_NE(system, nullptr);
        system->retain();
        system->setAutoRemoveOnFinish(true);
        _scene->addChild(system);
        // 0.1 s, still inside the shorter effect's 0.15 s of emission.
        runFrames(6);
        EXPECT_GT(system->getParticleCount(), 0);
        // Comes on top of the 6 frames above: the burst gets 72 more, 1.3 s in all against at most
        // 1.1 s needed, and the confetti 630 more, 10.6 s against 10.
        runFrames(static_cast<int>(c.seconds * 60));
        EXPECT_FALSE(system->isActive());
        EXPECT_EQ(system->getParent(), nullptr);
        system->release();
    }
}

TEST_F(ParticleSimulation, UnusableFilesGiveNullAndOneErrorLine) {
    const char* files[] = {"missing.plist", "bad_xml.plist", "bad_blend.plist", "no_texture.plist"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // A new capture for each file keeps the count from adding up across files. One line also
        // means that a failure is not logged again on its way up to create.
        wexolo_test::LogCapture errors;
        EXPECT_EQ(ParticleSystemQuad::create(fixture(file)), nullptr);
        EXPECT_EQ(errors.errors().size(), 1u);
    }
}

}  // namespace
