/*
 * Builds and copies an auto-released list of sprite frames with its timing. Each entry in the list
 * holds its own reference, which the destructor gives back, so a frame added twice is retained
 * twice.
 */
#include "engine/scene/Animation.h"

#include "engine/render/SpriteFrame.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    return autoreleaseOrDestroy(animation);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

Animation::~Animation() {
    for (SpriteFrame* frame : _frames)
        frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    frame->retain();
    _frames.push_back(frame);
}

Animation* Animation::clone() const {
    Animation* copy = createWithSpriteFrames(_frames, _delayPerUnit, _loops);
    // The factory does not take this flag, so it is copied separately.
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

}  // namespace engine
