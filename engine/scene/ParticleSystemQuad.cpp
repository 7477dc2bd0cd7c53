/*
 * Turns an effect's plist into a particle system and, at each draw, expands the live particles
 * into textured quads for the renderer. Loading runs from readEffect(), which reuses a parsed
 * config while the file's text is unchanged, through finding the texture to initWithConfig(); only
 * then can _quads be sized from _particles. draw() overwrites the first _particleCount entries of
 * _quads and passes their address to _command, so the vector keeps one size after loading.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// GL numbers the factors from GL_SRC_COLOR to GL_SRC_ALPHA_SATURATE consecutively, so a range test
// covers them; zero and one lie apart. The constant-colour factors are outside the range and are
// refused.
bool isBlendFactor(int factor) {
    return factor == GL_ZERO || factor == GL_ONE ||
           (factor >= GL_SRC_COLOR && factor <= GL_SRC_ALPHA_SATURATE);
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
}

// Effect files already parsed, by full path, with the text they were parsed from: a goal's burst comes
// from the same file every time, and parsing it (XML, base64, inflating the image) costs far more than
// reading it again to see that it has not changed.
struct ParsedEffect {
    std::string text;
    ParticleConfig config;
};

// Built on first use. Entries are replaced but not removed here, so the map holds one for each
// distinct full path.
std::unordered_map<std::string, ParsedEffect>& parsedEffects() {
    static std::unordered_map<std::string, ParsedEffect> effects;
    return effects;
}

// The caller gets a config of its own: initWithFile() clears its image bytes while the cached copy
// keeps them for a later restore.
std::unique_ptr<ParticleConfig> readEffect(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plistFile);
    std::string text;
    // A file that cannot be found or read is left to the reader to deal with, and nothing is
    // cached for it.
    if (fullPath.empty() || !files->getContents(fullPath, text))
        return ParticleConfigReader::read(plistFile);
    auto found = parsedEffects().find(fullPath);
    if (found != parsedEffects().end() && found->second.text == text)
        return std::make_unique<ParticleConfig>(found->second.config);
    std::unique_ptr<ParticleConfig> config = ParticleConfigReader::read(plistFile);
    // A failed parse is not remembered, so the next request tries the file again.
    if (config)
        parsedEffects()[fullPath] = ParsedEffect{std::move(text), *config};
    return config;
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    return autoreleaseOrDestroy(system, system->initWithFile(plistFile));
}

ParticleSystemQuad::~ParticleSystemQuad() {
    safeRelease(_texture);
}

bool ParticleSystemQuad::initWithFile(const std::string& plistFile) {
    std::unique_ptr<ParticleConfig> config = readEffect(plistFile);
    if (!config)
        return false;
    // Copied out now because config is moved into initWithConfig() before the blend function is
    // set. Checking them first also means that a file with bad factors loads no texture.
    const int source = config->blendFuncSource;
    const int destination = config->blendFuncDestination;
    if (!isBlendFactor(source) || !isBlendFactor(destination)) {
        ENGINE_LOG_ERROR("particle: %s: blend factors %d/%d are not GL blend factors", plistFile.c_str(),
                         source, destination);
        return false;
    }
    Texture2D* texture = nullptr;
    if (!config->texturePath.empty()) {
        texture = TextureCache::getInstance()->addImage(config->texturePath);
    } else {
        // Keyed by the plist, which no image file path can equal.
        const std::string key = "particle-image:" + FileUtils::getInstance()->fullPathForFilename(plistFile);
        texture = TextureCache::getInstance()->getTextureForKey(key);
        // Only the first system made from this plist decodes the picture. If decoding fails the
        // texture stays null and loading stops below.
        if (!texture) {
            Image image;
            if (image.initWithImageData(reinterpret_cast<const uint8_t*>(config->imageData.data()),
                                        config->imageData.size(), plistFile)) {
                texture = TextureCache::getInstance()->addImage(image, key);
            }
            // After a lost context the picture is decoded again from the effect's file.
            if (texture) {
                // The name is captured by value because the restorer outlives this call.
                texture->setRestorer([plistFile](Texture2D& lost) {
                    std::unique_ptr<ParticleConfig> again = readEffect(plistFile);
                    Image decoded;
                    return again &&
                           decoded.initWithImageData(
                               reinterpret_cast<const uint8_t*>(again->imageData.data()),
                               again->imageData.size(), plistFile) &&
                           lost.initWithData(decoded.getData(), decoded.getWidth(), decoded.getHeight(),
                                             decoded.hasPremultipliedAlpha());
                });
            }
        }
    }
    if (!texture)
        return false;
    // The image bytes are not needed once the texture exists.
    config->imageData.clear();
    // clear() alone would keep the capacity allocated.
    config->imageData.shrink_to_fit();
    if (!initWithConfig(std::move(config), plistFile))
        return false;
    setTexture(texture);
    // Zero for both is taken as no blend function given; used as GL factors, the pair would paint
    // black.
    if (source == 0 && destination == 0) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    } else {
        _blendFunc.src = static_cast<GLenum>(source);
        _blendFunc.dst = static_cast<GLenum>(destination);
        // Premultiplied colours already contain their alpha. A white texel at alpha 0.5 is stored
        // as 0.5, and GL_SRC_ALPHA would halve it again to 0.25.
        if (_blendFunc.src == GL_SRC_ALPHA && texture->hasPremultipliedAlpha())
            _blendFunc.src = GL_ONE;
    }
    // One quad per pool slot, so that draw() can index by particle without allocating.
    _quads.assign(_particles.size(), V3F_C4B_T2F_Quad());
    return true;
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    if (ENGINE_VERIFY(texture != nullptr, "a particle system needs a texture"))
        safeAssign(_texture, texture);
}

void ParticleSystemQuad::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    if (_particleCount == 0 || !_texture)
        return;
    static const std::string kProgramName = GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR;
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(kProgramName);
    if (!program)
        return;
    // The quads are built in node space because the command carries the transform; the inverse is
    // worked out once for all particles.
    const AffineTransform worldToNode = transform.inverse();
    const bool premultiply = _texture->hasPremultipliedAlpha();
    const float opacity = _displayedOpacity / 255.0f;
    const Color4F tint(_displayedColor);
    for (int i = 0; i < _particleCount; ++i) {
        const Particle& p = _particles[static_cast<size_t>(i)];
        const Vec2 centre = drawPosition(p, worldToNode);
        const float half = p.size * 0.5f;
        // Clockwise on screen is negative in y-up maths.
        const float radians = -p.rotation * kDegreesToRadians;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Half-edges of the turned square; up is right turned a quarter counter-clockwise. With
        // size 10 and rotation 90, right is (0, -5) and up is (5, 0), so the top-left corner lands
        // at (5, 5) from the centre: a clockwise turn.
        const Vec2 right(half * c, half * s);
        const Vec2 up(-half * s, half * c);
        // Clamped before the node's opacity is applied, so an alpha of 1.5 at half opacity gives
        // 0.5, not 0.75.
        const float a = std::min(1.0f, std::max(0.0f, p.color.a)) * opacity;
        const float k = premultiply ? a : 1.0f;
        const Color4B color(toByte(p.color.r * tint.r * k), toByte(p.color.g * tint.g * k),
                            toByte(p.color.b * tint.b * k), toByte(a));
        const Vec2 bl = centre - right - up;
        const Vec2 br = centre + right - up;
        const Vec2 tl = centre - right + up;
        const Vec2 tr = centre + right + up;
        V3F_C4B_T2F_Quad& quad = _quads[static_cast<size_t>(i)];
        // Texture rows start at the top of the picture, so the bottom corners take t = 1.
        quad.bl = {{bl.x, bl.y, 0}, color, {0, 1}};
        quad.br = {{br.x, br.y, 0}, color, {1, 1}};
        quad.tl = {{tl.x, tl.y, 0}, color, {0, 0}};
        quad.tr = {{tr.x, tr.y, 0}, color, {1, 0}};
    }
    _command.init(_globalZOrder, _texture, program, _blendFunc, _quads.data(),
                  static_cast<size_t>(_particleCount), transform);
    renderer->addCommand(&_command);
}

}  // namespace engine
