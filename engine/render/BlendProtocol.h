#pragma once
// Implemented by drawers whose blend function callers may set (sprites, particles, filled shapes).

#include "engine/render/BlendFunc.h"

namespace engine {

class BlendProtocol {
public:
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;

protected:
    ~BlendProtocol() = default;
};

}  // namespace engine
