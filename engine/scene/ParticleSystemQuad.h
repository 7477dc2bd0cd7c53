#pragma once
// A particle system drawn as one textured square per particle, all in one quad command. The texture is
// the file's textureFileName, or its embedded image (decoded once and kept in the texture cache).

#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/TextureProtocol.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/ParticleSystem.h"

namespace engine {

class Texture2D;

class ParticleSystemQuad : public ParticleSystem, public TextureProtocol {
public:
    // Null when the plist is missing or malformed or its texture cannot be loaded (one error line).
    static ParticleSystemQuad* create(const std::string& plistFile);
    bool initWithFile(const std::string& plistFile);
    ~ParticleSystemQuad() override;

    Texture2D* getTexture() const override { return _texture; }
    // Must not be null.
    void setTexture(Texture2D* texture) override;
    // From the file's blendFuncSource/Destination, adjusted to the texture's premultiplied colours
    // (SRC_ALPHA becomes ONE); files without them blend normally.
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    ParticleSystemQuad() = default;

private:
    Texture2D* loadTexture(const std::string& plistFile) const;

    Texture2D* _texture = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V3F_C4B_T2F_Quad> _quads;  // one per pool slot, filled for the live ones when drawn
    QuadCommand _command;
};

}  // namespace engine
