#pragma once
// Screen metrics for layouts: native screen scale, background scale rate, banner height, orientation,
// the squarer-screen test and re-sizing a TrueType label. The two scales are computed once per
// process and never recomputed, even when the window changes later. Main thread, after the view exists.

#include "engine/base/Vec2.h"

namespace engine {
class Label;
}

class GameViewHelper {
public:
    // Visible size (design units) over frame size (pixels), per axis; cached on first use.
    static engine::Vec2 getNativeScreenScale();
    // Window size over the base 320 x 480 (portrait window) or 480 x 320 (otherwise), per axis; cached.
    static engine::Vec2 getBGScaleRate();
    // Design units the host's advertising banner takes: 50 in both orientations.
    static float getAdHeight();
    // Visible width strictly less than visible height.
    static bool isOrientationPortrait();
    // The frame's short side over its long side is strictly greater than 2/3 (squarer screens).
    static bool isAspectRatioWidePortrait();
    // Pictures, buttons and the field are drawn smaller on squarer screens: 0.9 there, else 1.
    static float squarerScreenScale();
    // The label's TrueType size becomes the integer part of `size`; the rest of its font stays.
    static void changeLabelTTFFontSize(engine::Label* label, float size);
};
