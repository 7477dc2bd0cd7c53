/*
 * Turns a particle emitter property list into a ParticleConfig, or into null when something
 * required is wrong. Both public readers end in parseConfig, which parses the plist and hands its
 * root dictionary to readConfig; that copies the numbers, checks them, then looks for a texture
 * file and an embedded image. The steps below parseConfig report through an error string instead
 * of logging, so that one failure gives one log line. The cheap number checks come before file
 * lookups and image decoding.
 */
#include "engine/formats/ParticleConfigReader.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/FileUtils.h"
#include "engine/formats/internal/Base64.h"
#include "engine/formats/internal/Inflater.h"
#include "engine/formats/internal/PlistReader.h"

namespace engine {

namespace {

// Embedded images are small; a stream inflating beyond this is damaged or hostile.
constexpr size_t kMaxImageBytes = 32 * 1024 * 1024;
// Far more than any effect shows at once; each particle costs a quad of its own.
constexpr int kMaxParticles = 10000;
constexpr char kPngMagic[] = "\x89PNG\r\n\x1a\n";
// Given by hand, since sizeof(kPngMagic) would be 9 with the literal's closing zero.
constexpr size_t kPngMagicSize = 8;

// The size test comes first so that memcmp does not read past the end of short data.
bool startsWith(const std::string& bytes, const char* magic, size_t size) {
    return bytes.size() >= size && memcmp(bytes.data(), magic, size) == 0;
}

// The two byte orders of a TIFF header. Both contain a zero byte, so the length is passed
// explicitly; a C string comparison would stop there.
bool isTiff(const std::string& bytes) {
    return startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4);
}

// A missing key reads as 0, which leaves the caller unable to tell it from a written 0. Fields
// with another default must look for the key first, as yCoordFlipped does.
float number(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0.0f : it->second.asFloat();
}

int integer(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asInt();
}

// Builds the four key names from the prefix: "startColor" reads startColorRed, startColorGreen,
// startColorBlue and startColorAlpha. A component that is left out is 0, alpha included.
Color4F color(const ValueMap& map, const std::string& prefix) {
    return Color4F(number(map, (prefix + "Red").c_str()), number(map, (prefix + "Green").c_str()),
                   number(map, (prefix + "Blue").c_str()), number(map, (prefix + "Alpha").c_str()));
}

// Copies values as they stand, without range checks; readConfig tests maxParticles and emitterType
// afterwards. A key missing from the map overwrites the field with 0, so struct defaults survive
// only where the key is looked up first.
void readNumbers(const ValueMap& m, ParticleConfig& c) {
    c.maxParticles = integer(m, "maxParticles");
    c.duration = number(m, "duration");
    c.emitterType = integer(m, "emitterType");
    c.particleLifespan = number(m, "particleLifespan");
    c.particleLifespanVariance = number(m, "particleLifespanVariance");
    c.startParticleSize = number(m, "startParticleSize");
    c.startParticleSizeVariance = number(m, "startParticleSizeVariance");
    c.finishParticleSize = number(m, "finishParticleSize");
    c.finishParticleSizeVariance = number(m, "finishParticleSizeVariance");
    c.angle = number(m, "angle");
    c.angleVariance = number(m, "angleVariance");
    c.sourcePosition = Vec2(number(m, "sourcePositionx"), number(m, "sourcePositiony"));
    c.sourcePositionVariance =
        Vec2(number(m, "sourcePositionVariancex"), number(m, "sourcePositionVariancey"));
    c.speed = number(m, "speed");
    c.speedVariance = number(m, "speedVariance");
    c.gravity = Vec2(number(m, "gravityx"), number(m, "gravityy"));
    c.radialAcceleration = number(m, "radialAcceleration");
    c.radialAccelVariance = number(m, "radialAccelVariance");
    c.tangentialAcceleration = number(m, "tangentialAcceleration");
    c.tangentialAccelVariance = number(m, "tangentialAccelVariance");
    c.maxRadius = number(m, "maxRadius");
    c.maxRadiusVariance = number(m, "maxRadiusVariance");
    c.minRadius = number(m, "minRadius");
    c.minRadiusVariance = number(m, "minRadiusVariance");
    c.rotatePerSecond = number(m, "rotatePerSecond");
    c.rotatePerSecondVariance = number(m, "rotatePerSecondVariance");
    c.startColor = color(m, "startColor");
    c.startColorVariance = color(m, "startColorVariance");
    c.finishColor = color(m, "finishColor");
    c.finishColorVariance = color(m, "finishColorVariance");
    c.rotationStart = number(m, "rotationStart");
    c.rotationStartVariance = number(m, "rotationStartVariance");
    c.rotationEnd = number(m, "rotationEnd");
    c.rotationEndVariance = number(m, "rotationEndVariance");
    c.blendFuncSource = integer(m, "blendFuncSource");
    c.blendFuncDestination = integer(m, "blendFuncDestination");
    // Looked up first because the default is 1: reading a missing key through number() would set
    // 0.
    if (m.find("yCoordFlipped") != m.end())
        c.yCoordFlipped = number(m, "yCoordFlipped");
    auto name = m.find("configName");
    if (name != m.end())
        c.configName = name->second.asString();
}

// The embedded image: base64 of a gzip or zlib stream (a bare PNG is taken as it is).
bool decodeImage(const std::string& text, std::string& image, std::string& error) {
    std::string bytes;
    if (!Base64::decode(text, bytes)) {
        error = "textureImageData is not valid base64";
        return false;
    }
    // Checked before inflating, since PNG bytes start with neither a zlib nor a gzip header and
    // Inflater would reject them.
    if (startsWith(bytes, kPngMagic, kPngMagicSize)) {
        image = std::move(bytes);
        return true;
    }
    // Kept apart from the caller's error so that the final message can name the key the data came
    // from.
    std::string inflateError;
    if (!Inflater::inflate(bytes, kMaxImageBytes, image, inflateError)) {
        error = "textureImageData: " + inflateError;
        return false;
    }
    // A TIFF would fail the PNG test below as well; testing for it here gives a message that tells
    // the user what to change.
    if (isTiff(image)) {
        error = "textureImageData holds a TIFF image, which is not supported (use PNG)";
        return false;
    }
    if (!startsWith(image, kPngMagic, kPngMagicSize)) {
        error = "textureImageData is not a PNG image";
        return false;
    }
    return true;
}

// Fills config step by step and stops at the first problem, so after a false return it may be half
// filled; parseConfig then discards it.
bool readConfig(const ValueMap& m, const std::string& plistPath, ParticleConfig& config, std::string& error) {
    readNumbers(m, config);
    // This also catches a missing maxParticles, which was read as 0.
    if (config.maxParticles <= 0) {
        error = "maxParticles must be positive";
        return false;
    }
    if (config.maxParticles > kMaxParticles) {
        error = "maxParticles beyond " + std::to_string(kMaxParticles);
        return false;
    }
    // A missing emitterType was read as 0 and so passes as kGravity.
    if (config.emitterType != ParticleConfig::kGravity && config.emitterType != ParticleConfig::kRadial) {
        error = "unknown emitterType " + std::to_string(config.emitterType);
        return false;
    }
    auto fileName = m.find("textureFileName");
    if (fileName != m.end())
        config.textureFileName = fileName->second.asString();
    // The folder of the plist is searched first, then the bare name through FileUtils, so a
    // texture beside the plist wins over one of the same name elsewhere. Finding neither is not
    // yet an error, as an embedded image may stand in.
    if (!config.textureFileName.empty()) {
        std::string besidePlist = FileUtils::pathRelativeTo(plistPath, config.textureFileName);
        FileUtils* files = FileUtils::getInstance();
        config.texturePath = files->fullPathForFilename(besidePlist);
        if (config.texturePath.empty())
            config.texturePath = files->fullPathForFilename(config.textureFileName);
    }
    auto data = m.find("textureImageData");
    // Editors write an empty string when nothing is embedded.
    if (data != m.end() && !data->second.asString().empty()) {
        // Decoded even when a texture file was found, so a damaged embedded image rejects the
        // whole config in that case too.
        if (!decodeImage(data->second.asString(), config.imageData, error))
            return false;
    }
    // One source is enough. The message separates a plist that names no texture from one whose
    // named file was not found.
    if (config.texturePath.empty() && config.imageData.empty()) {
        error = config.textureFileName.empty()
                    ? "has no texture"
                    : "texture " + config.textureFileName + " not found and no image embedded";
        return false;
    }
    return true;
}

// plistPath is used to resolve the texture, label just to name the source in the log; they differ
// when read() was given a short name.
std::unique_ptr<ParticleConfig> parseConfig(const char* data, size_t size, const std::string& plistPath,
                                            const std::string& label) {
    Value root;
    std::string error;
    auto config = std::make_unique<ParticleConfig>();
    // A parse failure has already set error and falls through to the log call, as do the two
    // failures inside the branch.
    if (parsePlist(data, size, root, error)) {
        if (root.getType() != Value::Type::MAP) {
            error = "the root is not a dictionary";
        } else if (readConfig(root.asValueMap(), plistPath, *config, error)) {
            return config;
        }
    }
    ENGINE_LOG_ERROR("particle: %s: %s", label.c_str(), error.c_str());
    return nullptr;
}

}  // namespace

// The full path is resolved here because the texture is looked up relative to it, while messages
// keep the name the caller passed.
std::unique_ptr<ParticleConfig> ParticleConfigReader::read(const std::string& plistFile) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    std::string data;
    if (path.empty() || !FileUtils::getInstance()->getContents(path, data)) {
        ENGINE_LOG_ERROR("particle: %s: cannot read the file", plistFile.c_str());
        return nullptr;
    }
    return parseConfig(data.data(), data.size(), path, plistFile);
}

std::unique_ptr<ParticleConfig> ParticleConfigReader::readFromMemory(const char* data, size_t size,
                                                                     const std::string& plistPath) {
    return parseConfig(data, size, plistPath, plistPath);
}

}  // namespace engine
