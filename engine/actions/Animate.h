#pragma once
// Plays an Animation on the target sprite: over loops × frames × delay seconds, frame i of a pass is
// shown during the i-th delay of that pass. The target must be a Sprite; any other node is left alone.

#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;
class Sprite;

class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation; }

    Animate* clone() const override;
    // The frames in reverse order, same timing.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;
    bool initWithAnimation(Animation* animation);

private:
    Animation* _animation = nullptr;        // retained
    Sprite* _sprite = nullptr;              // the target, when it is a sprite
    SpriteFrame* _originalFrame = nullptr;  // retained while running, when the animation restores it
    int _shownIndex = -1;                   // index into the whole run (all loops), -1 before the first
};

}  // namespace engine
