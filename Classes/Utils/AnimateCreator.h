#pragma once
// Frame animations from sprite-frame names in the sprite-frame cache. Each animation plays once and
// keeps its last frame shown at the end. Names missing from the cache are logged and left out.

#include <string>
#include <vector>

namespace engine {
class Animate;
class Animation;
}  // namespace engine

class AnimateCreator {
public:
    // The frames named by `pattern` (one integer conversion, "main_effect_%d.png") for each index
    // from `from` to `to`, counting down when from > to; `delay` seconds per frame. Null when no
    // frame was found or the pattern is not a single integer conversion.
    static engine::Animation* createAnimation(const std::string& pattern, int from, int to, float delay);
    // The named frames in list order.
    static engine::Animation* createAnimation(const std::vector<std::string>& names, float delay);
    // An animate action playing that animation once; null when the animation is null.
    static engine::Animate* createAnimate(const std::string& pattern, int from, int to, float delay);
    static engine::Animate* createAnimate(const std::vector<std::string>& names, float delay);
};
