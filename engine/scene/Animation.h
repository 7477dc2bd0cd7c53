#pragma once
// A frame animation: sprite frames shown one after another, each for the same delay, played a number
// of times; an Animate action plays it on a sprite.

#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    // Null entries (frames a lookup did not find) are left out. `delayPerUnit` in seconds per frame.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }
    // Seconds each frame is shown (default 0).
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // Times the frames are played (default 1).
    void setLoops(unsigned int loops) { _loops = loops; }
    unsigned int getLoops() const { return _loops; }
    // When set, the sprite shows the frame it had before once the animation stops (default off:
    // the last frame stays).
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    // Seconds of one pass over the frames.
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }

    // A new, auto-released animation with the same settings.
    Animation* clone() const;

protected:
    Animation() = default;

private:
    std::vector<SpriteFrame*> _frames;  // retained
    float _delayPerUnit = 0;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
