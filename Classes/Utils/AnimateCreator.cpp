/*
 * Turns sprite-frame names into one-shot animations. Both createAnimation overloads look their
 * frames up in the shared cache and hand the list to makeAnimation, and the createAnimate
 * overloads wrap that result in an action, passing a null straight through to the caller.
 */
#include "Utils/AnimateCreator.h"

#include "Utils/CommonFunction.h"
#include "engine/actions/Animate.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Animation.h"

using namespace engine;

namespace {

// Played once; the last frame stays shown at the end.
Animation* makeAnimation(const std::vector<SpriteFrame*>& frames, float delay) {
    Animation* animation = Animation::createWithSpriteFrames(frames, delay, 1);
    // The test is on the animation's own frames, since the list passed in can hold nulls for names
    // the cache did not find.
    if (!animation || animation->getFrames().empty())
        return nullptr;
    animation->setRestoreOriginalFrame(false);
    return animation;
}

}  // namespace

Animation* AnimateCreator::createAnimation(const std::string& pattern, int from, int to, float delay) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    // The wider type lets i step one past a `to` at either end of the int range without
    // overflowing. From 3 to 1 the step is -1 and visits 3, 2, 1.
    const long long step = from <= to ? 1 : -1;
    for (long long i = from; step > 0 ? i <= to : i >= to; i += step) {
        const std::string name = CommonFunction::formatIntPattern(pattern, static_cast<int>(i));
        // An empty name means the pattern was refused, so no index could work.
        if (name.empty())
            return nullptr;
        frames.push_back(cache->getSpriteFrameByName(name));
    }
    return makeAnimation(frames, delay);
}

Animation* AnimateCreator::createAnimation(const std::vector<std::string>& names, float delay) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    frames.reserve(names.size());
    for (const std::string& name : names)
        frames.push_back(cache->getSpriteFrameByName(name));
    return makeAnimation(frames, delay);
}

Animate* AnimateCreator::createAnimate(const std::string& pattern, int from, int to, float delay) {
    Animation* animation = createAnimation(pattern, from, to, delay);
    return animation ? Animate::create(animation) : nullptr;
}

Animate* AnimateCreator::createAnimate(const std::vector<std::string>& names, float delay) {
    Animation* animation = createAnimation(names, delay);
    return animation ? Animate::create(animation) : nullptr;
}
