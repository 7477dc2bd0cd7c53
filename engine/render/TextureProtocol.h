#pragma once
// Implemented by drawers that show one texture and its blend function.

#include "engine/render/BlendProtocol.h"

namespace engine {

class Texture2D;

class TextureProtocol : public BlendProtocol {
public:
    // Retains the new texture and releases the old one.
    virtual void setTexture(Texture2D* texture) = 0;
    virtual Texture2D* getTexture() const = 0;

protected:
    ~TextureProtocol() = default;
};

}  // namespace engine
