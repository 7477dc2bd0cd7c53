#pragma once
// Particle tests: a no-render director for the simulation (real 1/60-s frames), an offscreen one whose
// frames are captured and read back, and fixture paths.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ParticleSystemQuad.h"
#include "support/DirectorTest.h"

namespace particles_test {

constexpr float kFrame = 1.0f / 60.0f;

inline std::string fixture(const std::string& name) {
    return std::string(WEXOLO_FIXTURES_DIR) + "/particles/" + name;
}

class ParticleTest : public wexolo_test::DirectorTest {
protected:
    // A system from a fixture, added to the running scene.
    engine::ParticleSystemQuad* addSystem(const std::string& name) {
        engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create(fixture(name));
        EXPECT_NE(system, nullptr) << name;
        if (system)
            _scene->addChild(system);
        return system;
    }
};

class NoRenderParticleTest : public ParticleTest {
protected:
    void SetUp() override { openNoRender("particles", 320, 480); }
};

class OffscreenParticleTest : public ParticleTest {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override { openOffscreen("particles", kWidth, kHeight); }
};

}  // namespace particles_test
