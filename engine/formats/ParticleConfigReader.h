#pragma once
// Particle emitter property lists (Particle Designer and compatible tools) read into a plain config.
// Units: points, points/s, points/s^2, degrees, seconds, colours 0-1; y up. Every X / XVariance pair
// means X +- variance drawn at birth. Missing keys read 0 unless a field says otherwise.

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {

struct ParticleConfig {
    static constexpr float kDurationInfinite = -1;    // duration: the emitter never stops
    static constexpr float kSizeEqualToStart = -1;    // finishParticleSize: keep the start size
    static constexpr float kRadiusEqualToStart = -1;  // minRadius: constant radius

    enum EmitterType { kGravity = 0, kRadial = 1 };

    std::string configName;
    int maxParticles = 0;  // alive at once
    float duration = 0;    // seconds, or kDurationInfinite
    int emitterType = kGravity;

    float particleLifespan = 0;  // seconds
    float particleLifespanVariance = 0;
    float startParticleSize = 0;  // full side of the square, points
    float startParticleSizeVariance = 0;
    float finishParticleSize = 0;  // or kSizeEqualToStart
    float finishParticleSizeVariance = 0;
    float angle = 0;  // emission direction, degrees counter-clockwise from +x
    float angleVariance = 0;
    Vec2 sourcePosition;  // the editor's position; games usually override it
    Vec2 sourcePositionVariance;

    // Gravity mode.
    float speed = 0;
    float speedVariance = 0;
    Vec2 gravity;  // points/s^2; positive y pulls up
    float radialAcceleration = 0;
    float radialAccelVariance = 0;
    float tangentialAcceleration = 0;
    float tangentialAccelVariance = 0;

    // Radial mode.
    float maxRadius = 0;  // radius at birth
    float maxRadiusVariance = 0;
    float minRadius = 0;  // radius at death, or kRadiusEqualToStart
    float minRadiusVariance = 0;
    float rotatePerSecond = 0;  // orbit, degrees/s
    float rotatePerSecondVariance = 0;

    // Colours, interpolated over life; all components 0 when the file leaves them out.
    Color4F startColor{0, 0, 0, 0};
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F finishColor{0, 0, 0, 0};
    Color4F finishColorVariance{0, 0, 0, 0};

    float rotationStart = 0;  // sprite spin, degrees, clockwise on screen
    float rotationStartVariance = 0;
    float rotationEnd = 0;
    float rotationEndVariance = 0;

    int blendFuncSource = 0;  // GL enums: 770/771 normal, 770/1 additive, 1/771 premultiplied
    int blendFuncDestination = 0;
    float yCoordFlipped = 1;  // -1 mirrors vertical motion

    // Texture: load texturePath when it is not empty, else decode imageData.
    std::string textureFileName;  // as the file names it
    std::string texturePath;  // textureFileName found next to the plist (or by FileUtils); empty if not found
    std::string imageData;    // the embedded image file's bytes (always PNG), inflated; empty when none
};

class ParticleConfigReader {
public:
    // Null and one logged "particle: FILE: reason" line when the file is missing or malformed, its
    // embedded image cannot be decoded or is not PNG, or it has no usable texture at all.
    static std::unique_ptr<ParticleConfig> read(const std::string& plistFile);
    // `plistPath` is where the text came from: the texture file resolves next to it.
    static std::unique_ptr<ParticleConfig> readFromMemory(const char* data, size_t size,
                                                          const std::string& plistPath);
};

}  // namespace engine
