#include "engine/actions/Animate.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Progress values this close (in frames) below a frame boundary count as reaching it.
constexpr double kFrameEpsilon = 1e-4;

}  // namespace

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate();
    return autoreleaseOrDestroy(action, action->initWithAnimation(animation));
}

Animate::~Animate() {
    safeRelease(_animation);
    safeRelease(_originalFrame);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!ENGINE_VERIFY(animation, "Animate needs an animation"))
        return false;
    if (!ActionInterval::initWithDuration(
            animation->getDuration() * static_cast<float>(animation->getLoops()), "Animate")) {
        return false;
    }
    safeAssign(_animation, animation);
    return true;
}

Animate* Animate::clone() const {
    return create(_animation->clone());
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(_animation->getFrames().rbegin(), _animation->getFrames().rend());
    Animation* reversed =
        Animation::createWithSpriteFrames(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    ENGINE_ASSERT(_sprite, "Animate runs on a Sprite only");
    _shownIndex = -1;
    safeRelease(_originalFrame);
    if (_sprite && _animation->getRestoreOriginalFrame())
        safeAssign(_originalFrame, _sprite->getSpriteFrame());
}

void Animate::stop() {
    if (_sprite && _originalFrame)
        _sprite->setSpriteFrame(_originalFrame);
    safeRelease(_originalFrame);
    _sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const std::vector<SpriteFrame*>& frames = _animation->getFrames();
    const auto total = static_cast<long>(frames.size() * _animation->getLoops());
    if (!_sprite || total == 0)
        return;
    // The frame shown after a step is the one whose delay that step ends in: (i, i + 1] frames of
    // progress show frame i, so every frame gets its whole delay and the last one ends the action.
    long index =
        static_cast<long>(std::ceil(static_cast<double>(t) * static_cast<double>(total) - kFrameEpsilon)) - 1;
    if (index < 0)
        index = 0;
    if (index >= total)
        index = total - 1;
    if (index == _shownIndex)
        return;
    _shownIndex = static_cast<int>(index);
    _sprite->setSpriteFrame(frames[static_cast<size_t>(index) % frames.size()]);
}

}  // namespace engine
