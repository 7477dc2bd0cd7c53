#pragma once
// A gauge: the empty-gauge picture with a horizontal bar of the full-gauge picture over it, filling
// from the left edge by a percentage.

#include "engine/scene/Sprite.h"

namespace engine {
class ProgressTimer;
}

class MeterSprite : public engine::Sprite {
public:
    // Tag (and z-order) of the progress bar child.
    static constexpr int kProgressTag = 1;

    // Sprite-frame names of the empty and the full gauge, both in the sprite-frame cache. A new meter
    // at 100 %, or null when a name is null or its frame is missing (logged).
    static MeterSprite* create(const char* backFrame, const char* barFrame);
    bool initWithFrameNames(const char* backFrame, const char* barFrame);
    ~MeterSprite() override;

    // The bar (the child with tag 1), or null.
    engine::ProgressTimer* getProgress() const;
    // Clamped to [0, 100].
    void setPercentage(float percentage);
    // 0 when there is no bar.
    float getPercentage() const;

protected:
    MeterSprite() = default;
};
