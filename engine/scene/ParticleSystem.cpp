/*
 * Runs a particle emitter on a pool whose size is fixed at initialisation, with the living
 * particles packed at the front and counted by _particleCount. Initialisation must succeed before
 * the node enters a scene, since entering schedules the per-frame update. Each update first emits,
 * then ages and moves the living particles, including those just born. A particle stores its
 * offset from the emitter apart from the emitter's position at birth, and the position type
 * decides how the two combine for drawing.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// Emission steps that land exactly on a frame boundary must not slip to the next frame by rounding.
constexpr float kEmitTolerance = 1e-6f;

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

}  // namespace

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithConfig(std::unique_ptr<ParticleConfig> config, const std::string& fileName) {
    if (!Node::init())
        return false;
    // Checked before the config is moved from, so a rejected one leaves _config as it was. The
    // pointer itself must not be null.
    if (config->maxParticles <= 0) {
        ENGINE_LOG_ERROR("particle: %s: maxParticles must be positive", fileName.c_str());
        return false;
    }
    _config = std::move(*config);
    _particles.assign(static_cast<size_t>(_config.maxParticles), Particle());
    // Emits at the rate that roughly fills the pool over one lifespan: 100 particles living 2
    // seconds give 50 a second. A rate of 0 makes update skip emission.
    _emissionRate = _config.particleLifespan > 0
                        ? static_cast<float>(_config.maxParticles) / _config.particleLifespan
                        : 0;
    setPosition(_config.sourcePosition);
    return true;
}

// --- emitter state ---

void ParticleSystem::stopSystem() {
    // Ends emission only; particles already alive play out in update.
    _active = false;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    // Dropping the count to 0 discards the living particles at once; their slots are overwritten
    // as new ones are born. The random sequence carries on rather than restarting from _seed.
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particleCount = 0;
}

void ParticleSystem::setRandomSeed(uint32_t seed) {
    _seed = seed;
    _random.seed(seed);
}

float ParticleSystem::randomMinus1To1() {
    // Maps a draw of 0 to -1 and 4294967295 to 1, dividing in double because a float cannot hold
    // every 32-bit value.
    return static_cast<float>(static_cast<double>(_random()) / 4294967295.0 * 2.0 - 1.0);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// The space of the result depends on the position type: world for FREE, the parent's for RELATIVE,
// and zero for GROUPED. drawPosition must undo the same choice.
Vec2 ParticleSystem::emitterPosition() const {
    switch (_positionType) {
        case PositionType::FREE:
            return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE:
            return _position;
        case PositionType::GROUPED:
            break;
    }
    return Vec2::ZERO;
}

Vec2 ParticleSystem::drawPosition(const Particle& p, const AffineTransform& worldToNode) const {
    switch (_positionType) {
        case PositionType::FREE:
            return worldToNode.apply(p.startPosition) + p.position;
        case PositionType::RELATIVE:
            // Cancels the node's movement since birth: born at x 100 with offset 5, a particle is
            // drawn at local x -25 once the node reaches 130, which is still 105 in an unscaled,
            // unrotated parent.
            return p.position + (p.startPosition - _position);
        case PositionType::GROUPED:
            break;
    }
    return p.position;
}

// --- simulation ---

void ParticleSystem::update(float dt) {
    if (_active && _emissionRate > 0) {
        const float interval = 1.0f / _emissionRate;
        const Vec2 emitterNow = emitterPosition();
        // Time only builds up while there is room, so a full pool does not release a burst later.
        if (_particleCount < getTotalParticles())
            _emitCounter += dt;
        // With an interval of 0.02, a frame of 0.05 emits two particles and carries 0.01 over. The
        // interval is paid even when addParticle rejects a particle, so the loop still ends.
        while (_particleCount < getTotalParticles() && _emitCounter + kEmitTolerance >= interval) {
            addParticle(emitterNow);
            _emitCounter -= interval;
        }
        _elapsed += dt;
        if (_config.duration != DURATION_INFINITY && _elapsed > _config.duration)
            stopSystem();
    }

    int i = 0;
    while (i < _particleCount) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            stepParticle(p, dt);
            ++i;
            continue;
        }
        // The last living particle fills the gap, which keeps the living ones packed but not in
        // order of birth. The index stays put because the particle moved in has not been stepped
        // this frame.
        --_particleCount;
        if (i != _particleCount)
            p = _particles[static_cast<size_t>(_particleCount)];
    }

    if (!_active && _particleCount == 0 && _autoRemoveOnFinish && _parent) {
        // Last statement: removing may destroy this node.
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::addParticle(const Vec2& emitterNow) {
    const ParticleConfig& c = _config;
    const float life = c.particleLifespan + c.particleLifespanVariance * randomMinus1To1();
    // Rejected before a slot is taken; this also keeps the divisions by life below valid.
    if (life <= 0)
        return;
    // The slot may hold a dead particle's values, so each emitter type below must set every field
    // that stepParticle reads for it.
    Particle& p = _particles[static_cast<size_t>(_particleCount++)];
    p.timeToLive = p.lifespan = life;
    p.position =
        Vec2(c.sourcePositionVariance.x * randomMinus1To1(), c.sourcePositionVariance.y * randomMinus1To1());
    p.startPosition = emitterNow;

    const Color4F start(clamp01(c.startColor.r + c.startColorVariance.r * randomMinus1To1()),
                        clamp01(c.startColor.g + c.startColorVariance.g * randomMinus1To1()),
                        clamp01(c.startColor.b + c.startColorVariance.b * randomMinus1To1()),
                        clamp01(c.startColor.a + c.startColorVariance.a * randomMinus1To1()));
    const Color4F end(clamp01(c.finishColor.r + c.finishColorVariance.r * randomMinus1To1()),
                      clamp01(c.finishColor.g + c.finishColorVariance.g * randomMinus1To1()),
                      clamp01(c.finishColor.b + c.finishColorVariance.b * randomMinus1To1()),
                      clamp01(c.finishColor.a + c.finishColorVariance.a * randomMinus1To1()));
    p.color = start;
    // Rates are per second: alpha going from 1 to 0 over 2 seconds changes by -0.5. Both ends are
    // clamped, so the steps between them need no clamping.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    const float startSize =
        std::max(0.0f, c.startParticleSize + c.startParticleSizeVariance * randomMinus1To1());
    // The marker value is compared before any variance is applied, and then the size stays
    // constant.
    const float endSize =
        c.finishParticleSize == ParticleConfig::kSizeEqualToStart
            ? startSize
            : std::max(0.0f, c.finishParticleSize + c.finishParticleSizeVariance * randomMinus1To1());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / life;

    const float startSpin = c.rotationStart + c.rotationStartVariance * randomMinus1To1();
    const float endSpin = c.rotationEnd + c.rotationEndVariance * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    const float angle = (c.angle + c.angleVariance * randomMinus1To1()) * kDegreesToRadians;
    // Radial particles start at maxRadius and move towards minRadius. Their position comes from
    // angle and radius alone, replacing the offset set above.
    if (c.emitterType == ParticleConfig::kRadial) {
        const float startRadius = c.maxRadius + c.maxRadiusVariance * randomMinus1To1();
        const float endRadius = c.minRadius == ParticleConfig::kRadiusEqualToStart
                                    ? startRadius
                                    : c.minRadius + c.minRadiusVariance * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        p.angularVelocity =
            (c.rotatePerSecond + c.rotatePerSecondVariance * randomMinus1To1()) * kDegreesToRadians;
        p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius * c.yCoordFlipped);
    } else {
        const float speed = c.speed + c.speedVariance * randomMinus1To1();
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAcceleration + c.radialAccelVariance * randomMinus1To1();
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * randomMinus1To1();
    }
}

void ParticleSystem::stepParticle(Particle& p, float dt) {
    if (_config.emitterType == ParticleConfig::kRadial) {
        p.angle += p.angularVelocity * dt;
        p.radius += p.deltaRadius * dt;
        p.position =
            Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius * _config.yCoordFlipped);
    } else {
        // The offset from the emitter gives the outward direction; turning it a quarter, (1, 0) to
        // (0, 1), gives the tangential one.
        const Vec2 radial = p.position.getNormalized();
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration = _config.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        p.velocity += acceleration * dt;
        // Uses the velocity just updated. The flip applies to the movement only, so velocity and
        // acceleration stay in unflipped coordinates.
        p.position += Vec2(p.velocity.x * dt, p.velocity.y * dt * _config.yCoordFlipped);
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

}  // namespace engine
