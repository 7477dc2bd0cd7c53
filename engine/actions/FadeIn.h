#pragma once
// Fades the target from its opacity at the start to opaque (255).

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    // Null for a negative duration.
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

}  // namespace engine
