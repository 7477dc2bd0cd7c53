#pragma once
// A particle emitter node: emits and moves particles by a particle plist's rules (gravity or radial
// mode, colours, sizes and spins interpolated over each particle's life), in a pool of fixed size
// allocated once. Random draws come from the system's own seeded generator, so a run is repeatable.
// It updates itself every frame while it is in a running scene; ParticleSystemQuad draws it.
//
// Emission: rate = maxParticles / particleLifespan per second (a lifespan of 0 emits nothing), one
// particle every 1/rate s while fewer than the maximum live, for `duration` seconds or forever (-1).
// Particles are born at the emitter (the node's origin) plus the position variance; the file's
// source position becomes the node's initial position.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/formats/ParticleConfigReader.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // What particles follow once born.
    enum class PositionType {
        FREE,      // stay where they were born in the world when the emitter or its parents move
        RELATIVE,  // follow the emitter's parent, not the emitter's own moves
        GROUPED,   // move with the emitter
    };
    enum class Mode { GRAVITY, RADIUS };
    static constexpr float DURATION_INFINITY = -1;
    static constexpr uint32_t kDefaultSeed = 0x5EED1234u;

    // One live particle. Its position is in points relative to where the emitter was at its birth.
    struct Particle {
        Vec2 position;
        Vec2 startPosition;  // where the emitter was at birth: world (FREE), parent space (RELATIVE), zero
        Color4F color;
        Color4F deltaColor;  // per second
        float size = 0;      // points, full side of the square
        float deltaSize = 0;
        float rotation = 0;  // degrees, clockwise
        float deltaRotation = 0;
        float timeToLive = 0;  // seconds left
        float lifespan = 0;    // seconds at birth
        // Gravity mode.
        Vec2 velocity;  // points/s
        float radialAccel = 0;
        float tangentialAccel = 0;
        // Radial mode.
        float angle = 0;            // radians
        float angularVelocity = 0;  // radians/s
        float radius = 0;
        float deltaRadius = 0;  // per second
    };

    ~ParticleSystem() override;

    // --- emitter state ---
    bool isActive() const { return _active; }
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Kills every particle and emits again from the start of the duration.
    void resetSystem();
    // Once stopped (its duration over) and without live particles, the system removes itself from its
    // parent (with cleanup). Default off.
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    // Seconds, or DURATION_INFINITY.
    void setDuration(float seconds) { _config.duration = seconds; }
    float getDuration() const { return _config.duration; }
    // Seconds emitted since the start (or the last reset).
    float getElapsed() const { return _elapsed; }
    // Particles per second.
    void setEmissionRate(float rate) { _emissionRate = rate > 0 ? rate : 0; }
    float getEmissionRate() const { return _emissionRate; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    Mode getEmitterMode() const {
        return _config.emitterType == ParticleConfig::kRadial ? Mode::RADIUS : Mode::GRAVITY;
    }
    // Restarts the random sequence; systems start with kDefaultSeed.
    void setRandomSeed(uint32_t seed);
    uint32_t getRandomSeed() const { return _seed; }

    // --- parameters (as read from the file; points, seconds, degrees) ---
    const ParticleConfig& getConfig() const { return _config; }
    void setGravity(const Vec2& gravity) { _config.gravity = gravity; }
    const Vec2& getGravity() const { return _config.gravity; }
    void setPosVar(const Vec2& variance) { _config.sourcePositionVariance = variance; }
    const Vec2& getPosVar() const { return _config.sourcePositionVariance; }

    // --- particles ---
    int getTotalParticles() const { return static_cast<int>(_particles.size()); }
    int getParticleCount() const { return _particleCount; }
    bool isFull() const { return _particleCount == getTotalParticles(); }
    // 0 <= index < getParticleCount(); order changes as particles die.
    const Particle& getParticle(int index) const { return _particles[static_cast<size_t>(index)]; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    ParticleSystem() = default;
    // Takes the configuration; false (logged) when it cannot make a pool.
    bool initWithConfig(std::unique_ptr<ParticleConfig> config, const std::string& fileName);

    // Where particle `p` is drawn in node space; `worldToNode` inverts the node's current world transform.
    Vec2 drawPosition(const Particle& p, const AffineTransform& worldToNode) const;

    ParticleConfig _config;
    std::vector<Particle> _particles;  // the pool; [0, _particleCount) live
    int _particleCount = 0;

private:
    // The emitter's position in the space its position type keeps particles in.
    Vec2 emitterPosition() const;
    void addParticle(const Vec2& emitterNow);
    // Uniform in [-1, 1].
    float randomMinus1To1();
    void stepParticle(Particle& p, float dt);

    std::mt19937 _random{kDefaultSeed};
    uint32_t _seed = kDefaultSeed;
    float _emissionRate = 0;
    float _emitCounter = 0;
    float _elapsed = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    PositionType _positionType = PositionType::FREE;
};

}  // namespace engine
